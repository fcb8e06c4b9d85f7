#include "UI/KitButton.h"

#include "UI/RoundedPanel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velvorn {

namespace {

constexpr int horizontalPadding = 14;
constexpr int verticalPadding = 7;
// Neither style defines a disabled look; a disabled button is dimmed so that it reads as such.
constexpr qreal disabledOpacity = 0.45;

} // namespace

KitButton::KitButton(const QString& title, ButtonStyle style, QWidget* parent)
    : QAbstractButton(parent)
    , m_style(style)
{
    setFont(systemFont(13, QFont::Medium));
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setTitle(title);
}

void KitButton::setTitle(const QString& title)
{
    m_title = title;
    setAccessibleName(title);
    updateGeometry();
    update();
}

QColor KitButton::currentFill() const
{
    if (const auto* primary = std::get_if<PrimaryButtonStyle>(&m_style)) {
        QColor fill = primary->isDestructive ? Theme::danger() : primary->tint;
        fill.setAlphaF(isDown() ? 0.75f : 1.0f);
        return fill;
    }
    QColor fill = Theme::panelRaised();
    fill.setAlphaF(isDown() ? 0.6f : 1.0f);
    return fill;
}

int KitButton::titleWidth() const
{
    return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_title)));
}

QSize KitButton::sizeHint() const
{
    return {titleWidth() + 2 * horizontalPadding, QFontMetrics(font()).height() + 2 * verticalPadding};
}

QSize KitButton::minimumSizeHint() const
{
    // As narrow as its longest word.
    const QFontMetrics metrics(font());
    int longestWord = 0;
    for (const QString& word : m_title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
    return {longestWord + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding};
}

bool KitButton::hasHeightForWidth() const
{
    return true;
}

int KitButton::heightForWidth(int width) const
{
    if (width >= sizeHint().width())
        return sizeHint().height();
    const QRect wrapped = QFontMetrics(font()).boundingRect(titleArea(QRect(0, 0, width, 10000)),
                                                            Qt::AlignCenter | Qt::TextWordWrap, m_title);
    return std::max(wrapped.height(), QFontMetrics(font()).height()) + 2 * verticalPadding;
}

QRect KitButton::titleArea(const QRect& bounds) const
{
    return bounds.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
}

void KitButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);

    const bool primary = std::holds_alternative<PrimaryButtonStyle>(m_style);
    painter.fillPath(roundedPanelPath(rect()), currentFill());
    if (!primary)
        paintRoundedOutline(painter, rect());

    QColor label = primary ? QColor(0, 0, 0) : Theme::textPrimary();
    if (primary)
        label.setAlphaF(0.85f);
    painter.setPen(label);
    painter.setFont(font());
    const QRect area = titleArea(rect());
    const int wrap = area.width() < titleWidth() ? Qt::TextWordWrap : Qt::TextSingleLine;
    painter.drawText(area, Qt::AlignCenter | wrap, m_title);
}

} // namespace velvorn
