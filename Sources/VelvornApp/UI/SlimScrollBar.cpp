/*
 * Gives a horizontal scroll bar its slim look through a style sheet set on that bar alone.
 */
#include "UI/SlimScrollBar.h"

#include "UI/Theme.h"

#include <QScrollBar>

namespace velvorn {

void makeSlimHorizontal(QScrollBar& bar)
{
    // The outline colour is written into the text at the time of the call; the minimum width keeps
    // the handle from shrinking further on long strips.
    bar.setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { height: 6px; margin-top: 4px; background: transparent; border: none; }"
                       "QScrollBar::handle:horizontal { background: %1; border-radius: 3px; min-width: 24px; }"
                       "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0px; border: none; }"
                       "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }")
            .arg(Theme::border().name()));
}

} // namespace velvorn
