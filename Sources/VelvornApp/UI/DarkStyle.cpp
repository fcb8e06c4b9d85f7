#include "UI/DarkStyle.h"

#include "UI/Theme.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

namespace velvorn {

namespace {

// Palettes beyond this many are drawn with as they are: the look has only a few.
constexpr std::size_t sharedPaletteLimit = 32;

} // namespace

DarkStyle::DarkStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

QColor DarkStyle::checkBoxOutline()
{
    return Theme::textSecondary();
}

QColor DarkStyle::checkBoxFill()
{
    return Theme::accent();
}

QColor DarkStyle::checkBoxTick()
{
    return QColor(0, 0, 0);
}

QPalette DarkStyle::sharedPalette(const QPalette& palette) const
{
    for (const QPalette& known : m_palettes) {
        if (known.isCopyOf(palette) || known == palette)
            return known;
    }
    if (m_palettes.size() < sharedPaletteLimit)
        m_palettes.push_back(palette);
    return palette;
}

QIcon DarkStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    // Without an option the icon depends only on the application's direction.
    if (option)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    const auto key = std::pair(standardIcon, QGuiApplication::layoutDirection());
    auto known = m_standardIcons.find(key);
    if (known == m_standardIcons.end())
        known = m_standardIcons.emplace(key, QProxyStyle::standardIcon(standardIcon, nullptr, widget)).first;
    return known->second;
}

template <typename Option, typename Draw>
bool DarkStyle::drawWithSharedPalette(const QStyleOption* option, Draw draw) const
{
    const auto* typed = qstyleoption_cast<const Option*>(option);
    if (!typed)
        return false;
    Option shared(*typed);
    shared.palette = sharedPalette(typed->palette);
    draw(&shared);
    return true;
}

void DarkStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    // The whole header too: its sort arrow is kept as a picture, drawn with a copy of the option.
    if (element == CE_Header || element == CE_HeaderSection) {
        const auto draw = [&](const QStyleOption* shared) {
            QProxyStyle::drawControl(element, shared, painter, widget);
        };
        // A header view hands over the second version; a copy as the first would lose its part.
        if (drawWithSharedPalette<QStyleOptionHeaderV2>(option, draw)
            || drawWithSharedPalette<QStyleOptionHeader>(option, draw))
            return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void DarkStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const
{
    const auto draw = [&](const QStyleOptionComplex* shared) {
        QProxyStyle::drawComplexControl(control, shared, painter, widget);
    };
    if (drawWithSharedPalette<QStyleOptionSlider>(option, draw) || drawWithSharedPalette<QStyleOptionComboBox>(option, draw)
        || drawWithSharedPalette<QStyleOptionSpinBox>(option, draw)
        || drawWithSharedPalette<QStyleOptionToolButton>(option, draw))
        return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void DarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorItemViewItemCheck) {
        const auto draw = [&](const QStyleOption* shared) {
            QProxyStyle::drawPrimitive(element, shared, painter, widget);
        };
        if (!drawWithSharedPalette<QStyleOptionButton>(option, draw))
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const bool checked = option->state & State_On;
    const bool partly = option->state & State_NoChange;
    const bool enabled = option->state & State_Enabled;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!enabled)
        painter->setOpacity(0.5);
    const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(box, 3, 3);
    if (checked || partly) {
        painter->fillPath(shape, checkBoxFill());
        QPen tick(checkBoxTick(), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(tick);
        const qreal w = box.width();
        const qreal h = box.height();
        if (partly) {
            painter->drawLine(QPointF(box.left() + w * 0.25, box.center().y()),
                              QPointF(box.right() - w * 0.25, box.center().y()));
        } else {
            const QPointF points[] {{box.left() + w * 0.24, box.top() + h * 0.52},
                                    {box.left() + w * 0.43, box.top() + h * 0.72},
                                    {box.left() + w * 0.78, box.top() + h * 0.3}};
            painter->drawPolyline(points, 3);
        }
    } else {
        painter->fillPath(shape, Theme::background());
        painter->setPen(QPen(checkBoxOutline(), 1.5));
        painter->drawPath(shape);
    }
    painter->restore();
}

} // namespace velvorn
