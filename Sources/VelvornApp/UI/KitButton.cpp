/*
 * Paints a button whose title wraps when space is short and whose colours follow its style and its
 * enabled and pressed states. Measuring and painting share the paddings and titleArea(), so the
 * text is drawn in the same width its height was computed for. Changes of title or symbol ask for
 * a new layout and a repaint, while a change of style needs only the repaint and word to the focus
 * ring. The title's width is cached, with -1 meaning that it must be measured again.
 */
#include "UI/KitButton.h"

#include "UI/FocusRing.h"
#include "UI/RoundedPanel.h"
#include "UI/Symbol.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velvorn {

namespace {

constexpr int horizontalPadding = 14;
constexpr int verticalPadding = 7;
constexpr int symbolSize = 13;
constexpr int symbolGap = 6;

} // namespace

KitButton::KitButton(const QString& title, ButtonStyle style, QWidget* parent)
    : QAbstractButton(parent)
    , m_style(style)
{
    setFont(systemFont(13, QFont::Medium));
    // With Tab focus only, a click does not by itself move the keyboard focus here.
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setTitle(title);
    showStyleToFocusRing();
}

void KitButton::showStyleToFocusRing()
{
    const auto* primary = std::get_if<PrimaryButtonStyle>(&m_style);
    // An invalid colour tells the ring there is no fill. The choice between danger colour and tint
    // must match the one in currentFill(), or the ring's contrast is judged against the wrong
    // colour.
    FocusRing::setSurface(*this, !primary ? QColor() : primary->isDestructive ? Theme::danger() : primary->tint);
}

void KitButton::setTitle(const QString& title)
{
    m_title = title;
    m_titleWidth = -1;
    // The title is kept outside QAbstractButton's text, so the accessible name is what names the
    // button to screen readers and to focusName() when a rebuilt part looks for it.
    setAccessibleName(title);
    updateGeometry();
    update();
}

void KitButton::setStyle(const ButtonStyle& style)
{
    m_style = style;
    // The ring keeps standing out: on the new fill, or on none.
    showStyleToFocusRing();
    // No updateGeometry() here: size and padding do not depend on the style.
    update();
}

void KitButton::setSymbol(const QString& name)
{
    m_symbol = name;
    updateGeometry();
    update();
}

int KitButton::symbolWidth() const
{
    if (m_symbol.isEmpty())
        return 0;
    // The gap belongs to the symbol only when a title follows: 13 alone, 13 + 6 = 19 with one.
    return m_title.isEmpty() ? symbolSize : symbolSize + symbolGap;
}

QColor KitButton::currentFill() const
{
    // Disabled, both styles look alike: a neutral raised button with a dimmed label that
    // stays readable (a dimmed tint would leave the dark label on a muddy fill).
    if (!isEnabled())
        return Theme::panelRaised();
    if (const auto* primary = std::get_if<PrimaryButtonStyle>(&m_style)) {
        QColor fill = primary->isDestructive ? Theme::danger() : primary->tint;
        fill.setAlphaF(isDown() ? 0.75f : 1.0f);
        return fill;
    }
    QColor fill = Theme::panelRaised();
    fill.setAlphaF(isDown() ? 0.6f : 1.0f);
    return fill;
}

QColor KitButton::currentLabel() const
{
    if (!isEnabled())
        return Theme::textSecondary();
    if (std::holds_alternative<PrimaryButtonStyle>(m_style)) {
        QColor label(0, 0, 0);
        label.setAlphaF(0.85f);
        return label;
    }
    return Theme::textPrimary();
}

int KitButton::titleWidth() const
{
    // Rounded up, so that a fraction of a pixel does not make a title that fits count as too wide.
    if (m_titleWidth < 0)
        m_titleWidth = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_title)));
    return m_titleWidth;
}

void KitButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        m_titleWidth = -1;
    QAbstractButton::changeEvent(event);
}

QSize KitButton::sizeHint() const
{
    // A title 60 wide with a symbol gives 19 + 60 + 2 * 14 = 107.
    return {symbolWidth() + titleWidth() + 2 * horizontalPadding, QFontMetrics(font()).height() + 2 * verticalPadding};
}

QSize KitButton::minimumSizeHint() const
{
    // As narrow as its longest word.
    const QFontMetrics metrics(font());
    int longestWord = 0;
    for (const QString& word : m_title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
    return {symbolWidth() + longestWord + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding};
}

bool KitButton::hasHeightForWidth() const
{
    return true;
}

int KitButton::heightForWidth(int width) const
{
    if (width >= sizeHint().width())
        return sizeHint().height();
    // The height of 10000 is only ample room for wrapping; what counts is the width left after
    // padding and symbol.
    const QRect wrapped = QFontMetrics(font()).boundingRect(titleArea(QRect(0, 0, width, 10000)),
                                                            Qt::AlignCenter | Qt::TextWordWrap, m_title);
    // An empty title has no text height, so at least one line is kept.
    return std::max(wrapped.height(), QFontMetrics(font()).height()) + 2 * verticalPadding;
}

QRect KitButton::titleArea(const QRect& bounds) const
{
    return bounds.adjusted(horizontalPadding + symbolWidth(), verticalPadding, -horizontalPadding, -verticalPadding);
}

void KitButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // A disabled primary button counts as unfilled, since currentFill() gives it the neutral
    // colour, and so it gets the outline too.
    const bool filled = std::holds_alternative<PrimaryButtonStyle>(m_style) && isEnabled();
    painter.fillPath(roundedPanelPath(rect()), currentFill());
    if (!filled)
        paintRoundedOutline(painter, rect());

    const QColor label = currentLabel();
    painter.setPen(label);
    painter.setFont(font());
    QRect area = titleArea(rect());
    const int wrap = area.width() < titleWidth() ? Qt::TextWordWrap : Qt::TextSingleLine;
    if (!m_symbol.isEmpty()) {
        // Symbol and title stay together in the middle of the button.
        const int shown = std::min(area.width(), titleWidth());
        // In a button 200 wide with a title of 60, the title area starts at 33 and is 153 wide, so
        // the symbol starts at 33 + 46 - 19 = 60 and the title at 79.
        const int left = area.left() + (area.width() - shown) / 2 - symbolWidth();
        const qreal ratio = devicePixelRatioF();
        // Rendered in device pixels to stay sharp: at a ratio of 1.5 the 13 become 20. Setting the
        // ratio on the image brings it back to its logical size when drawn.
        const int pixels = int(std::lround(symbolSize * ratio));
        QImage image = Symbol::render(m_symbol, QSize(pixels, pixels), label);
        image.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(left, rect().center().y() + 1 - symbolSize / 2.0), image);
        // setLeft() keeps the right edge and so changes the width; setWidth() has to come after
        // it. For a wrapped title both leave the area as it was.
        area.setLeft(left + symbolWidth());
        area.setWidth(shown);
    }
    painter.drawText(area, Qt::AlignCenter | wrap, m_title);
}

} // namespace velvorn
