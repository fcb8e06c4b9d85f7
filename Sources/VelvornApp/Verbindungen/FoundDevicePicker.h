#pragma once

#include "Verbindungen/ConnectionRules.h"

#include <QColor>
#include <QToolButton>

#include <functional>
#include <vector>

class QMenu;

namespace velvorn {

class Localization;

// The menu button at the start of a real row: shows which device the entry stands for
// and offers the found devices of its kind. It keeps nothing of its own: the items come
// from `items` each time the menu opens, and a choice goes to `onPick`.
class FoundDevicePicker final : public QToolButton {
    Q_OBJECT

public:
    using Items = std::function<std::vector<ConnectionRules::MenuItem>()>;
    using Pick = std::function<void(const DeviceDiscovery::Found&)>;

    FoundDevicePicker(Items items, Pick onPick, const Localization& localization, QWidget* parent = nullptr);

    // The label: the entry's name while it has an address, else "Gerät wählen …".
    void setCurrent(bool hasDevice, const QString& currentName);
    QString labelText() const { return m_label; }
    QColor labelColor() const;

    // Fills the menu with the current items (also done whenever it opens).
    void rebuildMenu();
    QMenu* itemMenu() const { return m_menu; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Items m_items;
    Pick m_onPick;
    const Localization& m_localization;
    QMenu* m_menu;
    QString m_label;
    bool m_hasDevice = false;
};

} // namespace velvorn
