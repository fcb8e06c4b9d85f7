#pragma once

#include <Qt>

namespace velvorn {

// On a closed list box an arrow key opens the list: left to the box's base class it would
// move the focus on, or choose the neighbouring entry at once.
inline bool isArrowKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

} // namespace velvorn
