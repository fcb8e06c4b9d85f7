#pragma once

#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace velvorn {

// A menu that pops up below `anchor`, belongs to it and deletes itself once closed.
QMenu* makeAnchoredMenu(QWidget* anchor);
void popUpBelow(QMenu* menu, QWidget* anchor);

// An entry shown literally; the current one carries the check mark symbol.
void addMenuEntry(QMenu* menu, const QString& text, bool current, std::function<void()> choose);

} // namespace velvorn
