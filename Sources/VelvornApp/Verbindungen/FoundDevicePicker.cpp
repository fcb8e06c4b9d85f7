/*
 * A button that names a row's device and opens a menu of the devices found on the network. The
 * menu is filled anew from the `m_items` callback each time it opens, and a pick goes out through
 * `m_onPick`. Picking does not change the label: the owner has to report the new state with
 * setCurrent(). The button paints itself completely, so the size hints and paintEvent() depend on
 * the same constants.
 */
#include "Verbindungen/FoundDevicePicker.h"

#include "Sprache/Localization.h"
#include "UI/LanguageFollow.h"
#include "UI/MenuText.h"
#include "UI/PopupPlacement.h"
#include "UI/RoundedPanel.h"
#include "UI/Symbol.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QMenu>
#include <QPainter>

namespace velvorn {

namespace {

constexpr int pickerWidth = 280;
// Room for the antenna, a few letters of the label and the chevron.
constexpr int pickerMinimumWidth = 150;
constexpr int horizontalPadding = 8;
constexpr int verticalPadding = 6;
constexpr int gap = 6;
constexpr int antennaSize = 12;
constexpr int chevronSize = 9;

} // namespace

FoundDevicePicker::FoundDevicePicker(Items items, Pick onPick, const Localization& localization, QWidget* parent)
    : QToolButton(parent)
    , m_items(std::move(items))
    , m_onPick(std::move(onPick))
    , m_localization(localization)
    , m_menu(new QMenu(this))
{
    setFont(systemFont(12));
    // The menu opens on press, and the button has no click action of its own.
    setPopupMode(QToolButton::InstantPopup);
    setMenu(m_menu);
    keepInsideWindow(*m_menu);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    followLanguage(localization, this, [this] {
        setToolTip(m_localization.text(QStringLiteral("Im Netzwerk gefundene Geräte")));
    });
    // Filling the menu just before it shows keeps it current without following each change of the
    // search.
    connect(m_menu, &QMenu::aboutToShow, this, &FoundDevicePicker::rebuildMenu);
    // Gives the button its prompt and accessible name before the owner has reported anything.
    setCurrent(false, QString());
}

void FoundDevicePicker::setCurrent(bool hasDevice, const QString& currentName)
{
    const QString label =
        ConnectionRules::pickerLabel(hasDevice, currentName, [this](const QString& german) {
            return m_localization.text(german);
        });
    // Both values count: the same text can need a different colour once `hasDevice` changes.
    if (label == m_label && hasDevice == m_hasDevice)
        return;
    m_label = label;
    m_hasDevice = hasDevice;
    setAccessibleName(label);
    update();
}

QColor FoundDevicePicker::labelColor() const
{
    return m_hasDevice ? Theme::textPrimary() : Theme::textSecondary();
}

void FoundDevicePicker::rebuildMenu()
{
    // Clearing also deletes the actions the menu owns, and their connections with them.
    m_menu->clear();
    for (const ConnectionRules::MenuItem& item : m_items()) {
        QAction* action = m_menu->addAction(menuText(item.text));
        action->setEnabled(item.enabled);
        // Message lines and devices without an address get no handler. The device is copied into
        // the lambda because `item` is gone by the time the user chooses.
        if (item.enabled && item.device) {
            connect(action, &QAction::triggered, this, [this, device = *item.device] {
                if (m_onPick)
                    m_onPick(device);
            });
        }
    }
}

QSize FoundDevicePicker::sizeHint() const
{
    // The taller of text and antenna decides: a 15 pixel font gives 15 + 2 * 6 = 27.
    const int height = std::max(fontMetrics().height(), antennaSize) + 2 * verticalPadding;
    return {pickerWidth, height};
}

QSize FoundDevicePicker::minimumSizeHint() const
{
    return {pickerMinimumWidth, sizeHint().height()};
}

void FoundDevicePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that a one pixel outline falls on whole pixels and stays inside the
    // widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    paintRoundedPanel(painter, bounds, isDown() ? Theme::panelRaised() : Theme::background());

    const QColor color = labelColor();
    const qreal ratio = devicePixelRatioF();
    const auto drawSymbol = [&](const QString& name, int size, int x) {
        // Rendered in device pixels and then marked with the ratio: at ratio 2 the 12 pixel
        // antenna is a 24 pixel image drawn 12 wide, which keeps it sharp.
        QImage image = Symbol::render(name, QSize(size, size) * ratio, color);
        image.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(x, (height() - size) / 2.0), image);
    };
    int x = horizontalPadding;
    drawSymbol(QStringLiteral("antenna.radiowaves.left.and.right"), antennaSize, x);
    x += antennaSize + gap;
    const int chevronX = width() - horizontalPadding - chevronSize;
    drawSymbol(QStringLiteral("chevron.down"), chevronSize, chevronX);

    // At the preferred width of 280 the chevron starts at 263 and the text at 26, which leaves 263
    // - 4 - 26 = 233 pixels; at the minimum of 150 it is 103. The 4 keeps the text off the
    // chevron, and the lower bound prevents a negative width in a narrower button.
    const int textWidth = std::max(0, chevronX - 4 - x);
    painter.setFont(font());
    painter.setPen(color);
    painter.drawText(QRect(x, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     fontMetrics().elidedText(m_label, Qt::ElideRight, textWidth));
}

} // namespace velvorn
