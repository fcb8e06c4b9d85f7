/*
 * Paints a name and a chevron in an outlined box and behaves as an ordinary button. The size hints
 * and the painting use the same paddings, so the name is whole at the hinted width and elided
 * below it. No menu is opened here; the owner does that on the button's click.
 */
#include "ATEM/Multiview/SourceMenuButton.h"

#include "ATEM/Multiview/OutlinedBox.h"
#include "UI/ArrowKey.h"
#include "UI/Symbol.h"
#include "UI/Theme.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace velvorn {

namespace {

constexpr int horizontalPadding = 6;
constexpr int verticalPadding = 3;
constexpr int spacing = 4;
constexpr int chevronSize = 8;
constexpr qreal cornerRadius = 4;

} // namespace

SourceMenuButton::SourceMenuButton(const QString& name, const QFont& font, QWidget* parent)
    : QAbstractButton(parent)
    , m_name(name)
{
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SourceMenuButton::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    // The hint depends on the width of the name, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize SourceMenuButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {2 * horizontalPadding + metrics.horizontalAdvance(m_name) + spacing + chevronSize,
            2 * verticalPadding + metrics.height()};
}

QSize SourceMenuButton::minimumSizeHint() const
{
    // Leaves the name out, so a layout may shrink the button to 12 + 4 + 8 = 24 and the name is
    // elided.
    return {2 * horizontalPadding + spacing + chevronSize, sizeHint().height()};
}

void SourceMenuButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintOutlinedBox(painter, rect(), isDown() ? Theme::panelRaised() : Theme::background(), cornerRadius);

    const QRect inner = rect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    const QRect textArea = inner.adjusted(0, 0, -(spacing + chevronSize), 0);
    painter.setPen(Theme::textPrimary());
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font()).elidedText(m_name, Qt::ElideRight, textArea.width()));

    const qreal ratio = devicePixelRatioF();
    // Rendered in device pixels to stay sharp: at a ratio of 2 the image is 16 pixels wide and
    // still drawn 8 wide.
    const int pixels = qRound(chevronSize * ratio);
    QImage chevron = Symbol::render(QStringLiteral("chevron.down"), QSize(pixels, pixels), Theme::textPrimary());
    chevron.setDevicePixelRatio(ratio);
    // QRect::right() is the last column inside the rect, hence the + 1 to reach its edge.
    painter.drawImage(QPointF(inner.right() + 1 - chevronSize, inner.center().y() - chevronSize / 2.0 + 0.5), chevron);
}

void SourceMenuButton::keyPressEvent(QKeyEvent* event)
{
    // Keys not taken here must reach the base class, which handles Space.
    if (!openedByArrowKey(*event, [this] { click(); }))
        QAbstractButton::keyPressEvent(event);
}

} // namespace velvorn
