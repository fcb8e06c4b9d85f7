#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace velvorn {

// A menu that pops up below `anchor` inside the window and belongs to it; the anchor keeps it
// for all its openings, so that an opening leaves nothing behind.
QMenu* makeAnchoredMenu(QWidget* anchor);
// Empties `menu` for a new filling, or makes it when there is none yet.
QMenu* refilledMenu(QMenu*& menu, QWidget* anchor);
// Opens `menu` below `anchor` on its current entry.
void popUpBelow(QMenu* menu, QWidget* anchor);

// An entry shown literally; the current one carries the check mark symbol.
QAction* addMenuEntry(QMenu* menu, const QString& text, bool current, std::function<void()> choose);
// The entry that carries the check mark, or none.
QAction* currentEntry(const QMenu& menu);

} // namespace velvorn
