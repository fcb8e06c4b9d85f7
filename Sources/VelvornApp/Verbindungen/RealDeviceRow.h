#pragma once

#include "UI/PanelBackground.h"

#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace velvorn {

class BoundField;
class DeviceDiscovery;
class ElidedLabel;
class FoundDevicePicker;
class KitButton;
class Localization;
class MessageLine;
class RowSession;
class StatusDot;

// The row of a device reached over the network: found-device picker, name (and a
// recorder's short label), state, address, connect or disconnect, what the device says it
// is, and its last error. Everything it shows is read from the session on each change.
// Its columns keep their places whatever its state and names say.
class RealDeviceRow final : public PanelBackground {
    Q_OBJECT

public:
    struct Removal {
        // Whether the kind lets this entry go (a lone switcher or router stays).
        std::function<bool()> offered;
        std::function<void()> remove;
    };

    RealDeviceRow(std::shared_ptr<RowSession> session, DeviceDiscovery& discovery, const Localization& localization,
                  Removal removal, QWidget* parent = nullptr);

    void refresh();

    FoundDevicePicker* picker() const { return m_picker; }
    BoundField* nameField() const { return m_name; }
    BoundField* shortLabelField() const { return m_shortLabel; }
    BoundField* addressField() const { return m_address; }
    KitButton* connectButton() const { return m_connect; }
    KitButton* disconnectButton() const { return m_disconnect; }
    QToolButton* removeButton() const { return m_remove; }
    // One line in a width of its own: a longer state is cut short, whole on a click.
    ElidedLabel* stateLabel() const { return m_stateText; }
    MessageLine* identityLabel() const { return m_identity; }
    MessageLine* errorLabel() const { return m_error; }
    StatusDot* statusDot() const { return m_dot; }

private:
    void returnPressed();
    // The row's words in the current language, in place.
    void retranslate();
    QString text(const QString& german) const;

    std::shared_ptr<RowSession> m_session;
    DeviceDiscovery& m_discovery;
    const Localization& m_localization;
    Removal m_removal;
    FoundDevicePicker* m_picker;
    BoundField* m_name;
    BoundField* m_shortLabel = nullptr;
    StatusDot* m_dot;
    ElidedLabel* m_stateText;
    QToolButton* m_remove;
    BoundField* m_address;
    KitButton* m_connect;
    KitButton* m_disconnect;
    MessageLine* m_identity;
    MessageLine* m_error;
};

} // namespace velvorn
