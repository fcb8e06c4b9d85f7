/*
 * Draws a small colour button and runs the colour dialog when it is clicked. A chosen colour goes
 * to the callback only; the swatch changes when setColor() is called from outside.
 */
#include "ATEM/Multiview/BorderColorWell.h"

#include "ATEM/Multiview/OutlinedBox.h"
#include "UI/Theme.h"

#include <QColorDialog>
#include <QPainter>
#include <QPainterPath>

namespace velvorn {

namespace {

constexpr int wellWidth = 38;
constexpr int wellHeight = 22;
constexpr int inset = 3;
constexpr qreal radius = 4;

} // namespace

BorderColorWell::BorderColorWell(const QColor& color, Choose choose, QWidget* parent)
    : QAbstractButton(parent)
    , m_color(color)
    , m_choose(std::move(choose))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &BorderColorWell::pick);
}

void BorderColorWell::setColor(const QColor& color)
{
    // Repeated reports of the same colour cause no repaint.
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QSize BorderColorWell::sizeHint() const
{
    return {wellWidth, wellHeight};
}

void BorderColorWell::choose(const QColor& chosen) const
{
    if (m_choose)
        m_choose(chosen);
}

void BorderColorWell::pick()
{
    // The page may be rebuilt while the picker is open; the colour still goes out then.
    const Choose choose = m_choose;
    // Runs its own event loop, in which this widget may be deleted; from here on only locals are
    // used.
    const QColor chosen = QColorDialog::getColor(m_color, window(), QString(), QColorDialog::DontUseNativeDialog);
    // A cancelled dialog returns an invalid colour, which is not passed on.
    if (chosen.isValid() && choose)
        choose(chosen);
}

void BorderColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.4);
    paintOutlinedBox(painter, rect(), isDown() ? Theme::panelRaised().lighter(130) : Theme::panelRaised(), radius);
    QPainterPath swatch;
    // In a 38 by 22 well, the inset of 3 on each side leaves a 32 by 16 swatch.
    swatch.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius - 1, radius - 1);
    painter.fillPath(swatch, m_color);
}

} // namespace velvorn
