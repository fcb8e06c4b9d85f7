#pragma once

#include <QKeyEvent>

namespace velvorn {

// On a closed list box an arrow key opens the list: left to the box's base class it would
// move the focus on, or choose the neighbouring entry at once.
inline bool isArrowKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

// Opens the list with `open` when `event` is an arrow key, and takes the key; false for any
// other key, which the box's base class then handles.
template <typename Open>
bool openedByArrowKey(QKeyEvent& event, Open open)
{
    if (!isArrowKey(event.key()))
        return false;
    event.accept();
    open();
    return true;
}

} // namespace velvorn
