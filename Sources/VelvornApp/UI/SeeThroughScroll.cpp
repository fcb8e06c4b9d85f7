/*
 * Switches off background filling layer by layer.
 */
#include "UI/SeeThroughScroll.h"

#include <QScrollArea>

namespace velvorn {

void seeThrough(QScrollArea& scroll)
{
    scroll.setAutoFillBackground(false);
    scroll.viewport()->setAutoFillBackground(false);
    // Content set later is not reached, so setWidget comes first.
    if (QWidget* content = scroll.widget())
        content->setAutoFillBackground(false);
}

} // namespace velvorn
