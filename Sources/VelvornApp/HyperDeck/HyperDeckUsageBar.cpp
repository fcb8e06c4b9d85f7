/*
 * Paints a thin usage bar from one stored share. setUsedFraction limits the share and requests a
 * repaint, and both the width and the colour of the fill derive from it.
 */
#include "HyperDeck/HyperDeckUsageBar.h"

#include "HyperDeck/HyperDeckPresentation.h"
#include "UI/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velvorn {

namespace {

void fillBar(QPainter& painter, const QRectF& rect, const QColor& color)
{
    QPainterPath path;
    path.addRoundedRect(rect, 2, 2);
    painter.fillPath(path, color);
}

} // namespace

HyperDeckUsageBar::HyperDeckUsageBar(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HyperDeckUsageBar::setUsedFraction(double used)
{
    // Values outside the range are cut, so 1.2 is kept as 1 and the fill never runs past the bar.
    m_used = std::clamp(used, 0.0, 1.0);
    update();
}

QColor HyperDeckUsageBar::fillColor() const
{
    return HyperDeckPresentation::usageColor(m_used);
}

void HyperDeckUsageBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = rect();
    // The full-width track comes first, as the used part is drawn over it. At a width of 200 and a
    // share of 0.25 the fill is 50 wide.
    fillBar(painter, bar, Theme::background());
    if (m_used > 0)
        fillBar(painter, QRectF(bar.left(), bar.top(), bar.width() * m_used, bar.height()), fillColor());
}

} // namespace velvorn
