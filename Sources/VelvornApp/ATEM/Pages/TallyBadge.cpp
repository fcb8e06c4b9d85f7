/*
 * Draws small rounded tally badges and pairs two of them for an input row. TallyMarks turns a
 * tally state into setLit calls, a badge asks for a repaint only when that value changes, and the
 * paint code then picks the filled or the outlined look.
 */
#include "ATEM/Pages/TallyBadge.h"

#include "Models/TallyState.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace velvorn {

namespace {

QFont badgeFont()
{
    return systemFont(10, QFont::Bold);
}

// Scales the alpha the colour already has: 0.5 at opacity 0.18 gives 0.09.
QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

} // namespace

TallyBadge::TallyBadge(const QString& text, const QColor& litColor, std::optional<QSize> fixedSize, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_litColor(litColor)
    , m_fixedSize(fixedSize)
{
    setFont(badgeFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TallyBadge::setLit(bool lit)
{
    if (lit == m_lit)
        return;
    m_lit = lit;
    update();
}

QSize TallyBadge::sizeHint() const
{
    if (m_fixedSize)
        return *m_fixedSize;
    // Without a fixed size, text 24 wide and 12 high gives 40 by 18.
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text) + 16, metrics.height() + 6};
}

void TallyBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen of width 1 is centred on its path, so the inset of a half keeps the outline inside the
    // widget: 38 by 18 is drawn from 0.5 to 37.5 and from 0.5 to 17.5.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(bounds, 4, 4);
    if (m_lit) {
        painter.fillPath(shape, m_litColor);
        painter.setPen(Qt::black);
    } else {
        painter.setPen(QPen(withOpacity(Theme::textSecondary(), 0.18), 1));
        painter.drawPath(shape);
        painter.setPen(withOpacity(Theme::textSecondary(), 0.35));
    }
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

TallyMarks::TallyMarks(QWidget* parent)
    : QWidget(parent)
    , m_program(new TallyBadge(QStringLiteral("PGM"), Theme::program(), QSize(38, 18), this))
    , m_preview(new TallyBadge(QStringLiteral("PVW"), Theme::preview(), QSize(38, 18), this))
{
    // Two badges of 38 and the gap of 4 take 80; the stretch in front takes the other 4.
    setFixedWidth(84);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch(1);
    row->addWidget(m_program);
    row->addWidget(m_preview);
    // Badges start lit, so both must be put out until a state arrives.
    setState(std::nullopt);
}

void TallyMarks::setState(const std::optional<TallyState>& state)
{
    m_program->setLit(state && state->isProgram);
    m_preview->setLit(state && state->isPreview);
}

} // namespace velvorn
