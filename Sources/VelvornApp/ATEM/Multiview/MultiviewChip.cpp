/*
 * Draws a small two-state button and works out its size from the same look values the painting
 * uses. The state is held in m_on, apart from the checked state of QAbstractButton, and a click
 * does not change it here: the owner calls setOn().
 */
#include "ATEM/Multiview/MultiviewChip.h"

#include "ATEM/Multiview/OutlinedBox.h"
#include "UI/Symbol.h"
#include "UI/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace velvorn {

namespace {

constexpr int boxWidth = 19;
constexpr int boxHeight = 17;
constexpr int sidePadding = 4;
constexpr int contentSpacing = 2;
constexpr qreal cornerRadius = 4;
constexpr qreal onFillOpacity = 0.28;
constexpr qreal disabledOpacity = 0.4;

} // namespace

MultiviewChip::MultiviewChip(Look look, bool on, QWidget* parent)
    : QAbstractButton(parent)
    , m_look(std::move(look))
    , m_on(on)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MultiviewChip::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    update();
}

void MultiviewChip::setText(const QString& text)
{
    if (text == m_look.text)
        return;
    m_look.text = text;
    // The size policy is fixed, so a chip as wide as its content gets room for longer words only
    // when the layout reads sizeHint() again.
    updateGeometry();
    update();
}

QSize MultiviewChip::sizeHint() const
{
    if (m_look.fixedBox)
        return {boxWidth, boxHeight};
    // A 9-point symbol with a text 20 wide gives 8 + 9 + 2 + 20 = 39. The symbol alone gives 17,
    // which is raised to the box width of 19.
    int width = 2 * sidePadding;
    if (!m_look.symbol.isEmpty())
        width += m_look.symbolSize;
    if (!m_look.text.isEmpty())
        width += (m_look.symbol.isEmpty() ? 0 : contentSpacing) + QFontMetrics(m_look.font).horizontalAdvance(m_look.text);
    return {std::max(width, boxWidth), boxHeight};
}

void MultiviewChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);

    QColor fill = Theme::background();
    if (m_on) {
        fill = Theme::accent();
        fill.setAlphaF(float(onFillOpacity));
    }
    paintOutlinedBox(painter, rect(), fill, cornerRadius);

    const QColor ink = m_on ? Theme::textPrimary() : Theme::textSecondary();
    const QFontMetrics metrics(m_look.font);
    const int textWidth = m_look.text.isEmpty() ? 0 : metrics.horizontalAdvance(m_look.text);
    const int symbolWidth = m_look.symbol.isEmpty() ? 0 : m_look.symbolSize;
    const int spacing = (textWidth > 0 && symbolWidth > 0) ? contentSpacing : 0;
    // Centres symbol, gap and text as one run: 31 of content in a chip 39 wide starts at 4, the
    // side padding.
    int x = (width() - (symbolWidth + spacing + textWidth)) / 2;
    if (symbolWidth > 0) {
        const qreal ratio = devicePixelRatioF();
        // Rendered in device pixels and then marked with the ratio, so that it stays sharp at its
        // logical size: at ratio 2 an 18-pixel image covers 9 points.
        const int pixels = qRound(m_look.symbolSize * ratio);
        QImage image = Symbol::render(m_look.symbol, QSize(pixels, pixels), ink);
        image.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(x, (height() - m_look.symbolSize) / 2.0), image);
        x += symbolWidth + spacing;
    }
    if (textWidth > 0) {
        painter.setFont(m_look.font);
        painter.setPen(ink);
        painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_look.text);
    }
}

} // namespace velvorn
