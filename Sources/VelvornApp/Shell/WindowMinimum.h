#pragma once

#include <QMargins>
#include <QSize>

namespace velvorn {

// The smallest size the window may take on a screen whose free area (without panels and
// docks, in logical pixels) is `available`, with the window manager's frame around it: the
// size the window's content is made for, but never more than fits the screen with its frame,
// so no part of the window lies out of reach. An unknown free area bounds nothing.
QSize windowMinimumSize(QSize designed, QSize available, QMargins frame);

} // namespace velvorn
