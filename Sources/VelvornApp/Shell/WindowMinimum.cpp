#include "Shell/WindowMinimum.h"

#include <algorithm>
#include <cmath>

namespace velvorn {

namespace {

// Device lengths round to logical ones as Qt scales sizes: to the nearest whole pixel.
int deviceLength(int logical, qreal scale)
{
    return qRound(logical * scale);
}

// The fewest device pixels that read as `logical`, and the most that read as `logical`.
int fewestDevicePixels(int logical, qreal scale)
{
    return int(std::ceil((logical - 0.5) * scale - 1e-9));
}

int mostDevicePixels(int logical, qreal scale)
{
    return logical <= 0 ? 0 : int(std::ceil((logical + 0.5) * scale - 1e-9)) - 1;
}

// The longest logical length whose device length is at most `room`.
int longestWithin(int room, qreal scale)
{
    int length = std::max(int(std::floor(room / scale)), 0);
    while (length > 0 && deviceLength(length, scale) > room)
        --length;
    while (deviceLength(length + 1, scale) <= room)
        ++length;
    return length;
}

int fittingLength(int available, int frame, qreal scale)
{
    const int room = fewestDevicePixels(available, scale) - mostDevicePixels(frame, scale);
    return room <= 0 ? 0 : longestWithin(room, scale);
}

} // namespace

QSize windowSizeWithin(QSize wanted, QSize available, QMargins frame, qreal scale)
{
    if (available.isEmpty())
        return wanted;
    if (!(scale > 0))
        scale = 1;
    const QSize inside(fittingLength(available.width(), frame.left() + frame.right(), scale),
                       fittingLength(available.height(), frame.top() + frame.bottom(), scale));
    return wanted.boundedTo(inside);
}

QSize windowMinimumSize(QSize designed, QSize available, QMargins frame, qreal scale)
{
    return windowSizeWithin(designed, available, frame, scale);
}

} // namespace velvorn
