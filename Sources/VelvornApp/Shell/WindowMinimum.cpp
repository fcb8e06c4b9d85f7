#include "Shell/WindowMinimum.h"

namespace velvorn {

QSize windowMinimumSize(QSize designed, QSize available, QMargins frame)
{
    if (available.isEmpty())
        return designed;
    const QSize inside(available.width() - frame.left() - frame.right(),
                       available.height() - frame.top() - frame.bottom());
    return designed.boundedTo(inside).expandedTo(QSize(0, 0));
}

} // namespace velvorn
