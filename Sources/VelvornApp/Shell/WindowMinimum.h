#pragma once

#include <QMargins>
#include <QSize>
#include <QtGlobal>

namespace velvorn {

// The smallest size the window may take on a screen whose free area (without panels and
// docks, in logical pixels) is `available`, with the window manager's frame around it: the
// size the window's content is made for, but never more than fits the screen with its frame,
// so no part of the window lies out of reach. An unknown free area bounds nothing.
//
// At a scale of `scale` device pixels per logical pixel the logical sizes are rounded from
// the device's: 1366 device pixels at 1.5 read as 911, which are 1367 again. The minimum is
// therefore one whose device size fits whatever device size could have read as `available`.
QSize windowMinimumSize(QSize designed, QSize available, QMargins frame, qreal scale = 1);

// `wanted`, but never more than fits the screen with its frame, in the same sense: the size
// a window opens at.
QSize windowSizeWithin(QSize wanted, QSize available, QMargins frame, qreal scale = 1);

} // namespace velvorn
