#pragma once

#include <QProxyStyle>

namespace velvorn {

// Fusion with the look's own check box: Fusion draws the box in shades of the window
// colour, which on the dark background leaves an unchecked box all but invisible. Here an
// unchecked box has an outline in the secondary text colour, a checked one the accent
// fill with a dark tick.
class DarkStyle final : public QProxyStyle {
    Q_OBJECT

public:
    DarkStyle();

    // The outline of an unchecked box, and the fill and tick of a checked one.
    static QColor checkBoxOutline();
    static QColor checkBoxFill();
    static QColor checkBoxTick();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace velvorn
