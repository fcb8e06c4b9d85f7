#include "UI/DarkStyle.h"

#include "UI/FocusRing.h"
#include "UI/Symbol.h"
#include "UI/Theme.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <utility>

namespace velvorn {

namespace {

// Palettes beyond this many are drawn with as they are: the look has only a few.
constexpr std::size_t sharedPaletteLimit = 32;

bool isCheckBoxPart(QStyle::SubElement element)
{
    switch (element) {
    case QStyle::SE_CheckBoxIndicator:
    case QStyle::SE_CheckBoxContents:
    case QStyle::SE_CheckBoxFocusRect:
    case QStyle::SE_CheckBoxClickRect:
        return true;
    default:
        return false;
    }
}

// A check box's option with its rectangle inside the focus ring's band.
template <typename Option>
Option insideFocusRing(const Option& option)
{
    Option inner(option);
    inner.rect = option.rect.adjusted(FocusRing::room, FocusRing::room, -FocusRing::room, -FocusRing::room);
    return inner;
}

// The tick of a checked box, with the painter's pen, inside `box`.
void drawTick(QPainter& painter, const QRectF& box)
{
    const qreal w = box.width();
    const qreal h = box.height();
    const QPointF points[] {{box.left() + w * 0.24, box.top() + h * 0.52},
                            {box.left() + w * 0.43, box.top() + h * 0.72},
                            {box.left() + w * 0.78, box.top() + h * 0.3}};
    painter.drawPolyline(points, 3);
}

// Fusion marks the chosen entry of a single choice with a dot; the look has a tick there, as
// beside a checked box. The square stands where Fusion puts its check column.
void drawChoiceTick(QPainter& painter, const QStyleOptionMenuItem& item)
{
    const qreal column = std::max({item.rect.height() * 0.79, qreal(item.maxIconWidth), 21.0});
    const qreal side = column - 7;
    QRectF box(item.rect.left() + 7.5, item.rect.center().y() - side / 2 + 1, side, side);
    if (item.direction == Qt::RightToLeft)
        box.moveRight(item.rect.right() - 7.5);
    const bool selected = (item.state & QStyle::State_Selected) && (item.state & QStyle::State_Enabled);
    const QColor colour = item.palette.color(!(item.state & QStyle::State_Enabled) ? QPalette::Text
                                             : selected                            ? QPalette::HighlightedText
                                                                                   : QPalette::ButtonText);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    drawTick(painter, box);
    painter.restore();
}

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
    // Equality and being a copy ignore the colour group a palette is drawn in: a disabled
    // control given the active group's palette would be drawn as enabled.
    for (const QPalette& known : m_palettes) {
        if (known.currentColorGroup() == palette.currentColorGroup() && (known.isCopyOf(palette) || known == palette))
            return known;
    }
    if (m_palettes.size() < sharedPaletteLimit)
        m_palettes.push_back(palette);
    return palette;
}

QIcon DarkStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    // Fusion's own warning is one small picture, blurred on a scaled screen.
    const bool warning = standardIcon == SP_MessageBoxWarning;
    // Without an option the icon depends only on the application's direction.
    if (option && !warning)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    const auto key = std::pair(standardIcon, QGuiApplication::layoutDirection());
    auto known = m_standardIcons.find(key);
    if (known == m_standardIcons.end()) {
        QIcon icon = warning ? Symbol::scalableIcon(QStringLiteral("exclamationmark.triangle"), Theme::accent())
                             : QProxyStyle::standardIcon(standardIcon, nullptr, widget);
        known = m_standardIcons.emplace(key, std::move(icon)).first;
    }
    return known->second;
}

void DarkStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // Fusion's raised controls light their top edge: the ring stands inside it, on the fill.
    const auto* box = qobject_cast<QComboBox*>(widget);
    if ((qobject_cast<QPushButton*>(widget) || (box && !box->isEditable())) && widget->styleSheet().isEmpty())
        FocusRing::setSurface(*widget, Theme::panelRaised());
}

template <typename Option, typename Draw>
bool DarkStyle::drawWithSharedPalette(const QStyleOption* option, Draw draw) const
{
    const auto* typed = qstyleoption_cast<const Option*>(option);
    if (!typed)
        return false;
    Option shared(*typed);
    shared.palette = sharedPalette(typed->palette);
    // The look's ring shows the focus; Fusion's own highlighted outline under it would
    // only blur it.
    shared.state &= ~State_HasFocus;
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
    // A name wider than its box ends in an ellipsis instead of being cut off at the arrow.
    const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (element == CE_ComboBoxLabel && box && !box->editable) {
        QStyleOptionComboBox shown(*box);
        shown.currentText = comboBoxLabelText(*box, widget);
        QProxyStyle::drawControl(element, &shown, painter, widget);
        return;
    }
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item && item->checkType == QStyleOptionMenuItem::Exclusive && item->checked) {
        QStyleOptionMenuItem unchecked(*item);
        unchecked.checked = false;
        unchecked.state &= ~State_Sunken;
        QProxyStyle::drawControl(element, &unchecked, painter, widget);
        drawChoiceTick(*painter, *item);
        return;
    }
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == CE_CheckBox && button) {
        const QStyleOptionButton inner = insideFocusRing(*button);
        QProxyStyle::drawControl(element, &inner, painter, widget);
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
    if (const auto* spinBox = qstyleoption_cast<const QStyleOptionSpinBox*>(option)) {
        // Fusion lights the top of the arrow buttons. On the raised colour that edge is too
        // bright for the focus ring to stand out, so enabled buttons take the panel colour.
        QStyleOptionSpinBox darker(*spinBox);
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            darker.palette.setColor(group, QPalette::Button, Theme::panel());
        drawWithSharedPalette<QStyleOptionSpinBox>(&darker, draw);
        return;
    }
    if (drawWithSharedPalette<QStyleOptionSlider>(option, draw) || drawWithSharedPalette<QStyleOptionComboBox>(option, draw)
        || drawWithSharedPalette<QStyleOptionToolButton>(option, draw))
        return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QString DarkStyle::comboBoxLabelText(const QStyleOptionComboBox& option, const QWidget* widget) const
{
    // The label stands one pixel in from either side of the edit field, after the icon.
    int room = subControlRect(CC_ComboBox, &option, SC_ComboBoxEditField, widget).width() - 2;
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    return option.fontMetrics.elidedText(option.currentText, Qt::ElideRight, std::max(room, 0));
}

int DarkStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const
{
    switch (hint) {
    // In an open menu only Return or a click chooses: Space does not, and a typed letter or
    // digit marks the entry it is found in, never chooses one it is the shortcut of.
    case SH_Menu_SpaceActivatesItem:
        return 0;
    case SH_Menu_KeyboardSearch:
        return 1;
    // A menu of hundreds of ports scrolls instead of spreading into columns past the screen.
    case SH_Menu_Scrollable:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QRect DarkStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (isCheckBoxPart(element) && button) {
        const QStyleOptionButton inner = insideFocusRing(*button);
        return QProxyStyle::subElementRect(element, &inner, widget);
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

QSize DarkStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const
{
    const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_CheckBox)
        return base + QSize(2 * FocusRing::room, 2 * FocusRing::room);
    // The ring stands inside a push button's and a combo box's edge: the text keeps clear of it.
    if (type == CT_PushButton)
        return base + QSize(2 * FocusRing::room, 0);
    if (type == CT_ComboBox)
        return base + QSize(2 * FocusRing::room, 2 * FocusRing::room);
    return base;
}

void DarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    if (element == PE_FrameFocusRect)
        return; // the look's ring shows the focus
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
        if (partly) {
            const qreal w = box.width();
            painter->drawLine(QPointF(box.left() + w * 0.25, box.center().y()),
                              QPointF(box.right() - w * 0.25, box.center().y()));
        } else {
            drawTick(*painter, box);
        }
    } else {
        painter->fillPath(shape, Theme::background());
        painter->setPen(QPen(checkBoxOutline(), 1.5));
        painter->drawPath(shape);
    }
    painter->restore();
}

} // namespace velvorn
