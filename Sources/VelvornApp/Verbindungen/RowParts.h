#pragma once

#include <QColor>
#include <QCoroTask>
#include <QIcon>
#include <QString>

class QToolButton;
class QVBoxLayout;
class QWidget;

namespace velvorn {

// What the real and the simulator rows share.
namespace RowParts {

// Lets an operation run to its end without anyone waiting for it; the operation guards
// itself against its session going away.
inline void start(QCoro::Task<void> task)
{
    (void)task;
}

// The column of a row's lines, 12 apart, inset by 16 (the row is a panel, not raised).
QVBoxLayout* lines(QWidget* row);

// One of the application's symbols as an icon of `size`, sharp at `widget`'s pixel density.
QIcon symbolIcon(const QString& name, int size, const QColor& color, const QWidget* widget);

// The plain trash button at the end of a row's first line.
QToolButton* removeButton(const QString& toolTip, QWidget* parent);

} // namespace RowParts

} // namespace velvorn
