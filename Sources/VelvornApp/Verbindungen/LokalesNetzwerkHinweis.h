#pragma once

#include "UI/PanelBackground.h"

#include <functional>

class QLabel;

namespace velvorn {

class DeviceDiscovery;
class KitButton;
class Localization;

// Explains a refused or empty search below the page heading, with a way to the network
// settings and a fresh search. Shows nothing while the search runs or has found something.
class LokalesNetzwerkHinweis final : public PanelBackground {
    Q_OBJECT

public:
    // `einstellungenOeffnen` opens the network settings, true when it could; empty where
    // this desktop has none (then no button is offered).
    LokalesNetzwerkHinweis(DeviceDiscovery& discovery, const Localization& localization,
                           std::function<bool()> einstellungenOeffnen, QWidget* parent = nullptr);

    void refresh();

    QLabel* textLabel() const { return m_text; }
    KitButton* settingsButton() const { return m_settings; }
    KitButton* searchAgainButton() const { return m_searchAgain; }

private:
    DeviceDiscovery& m_discovery;
    const Localization& m_localization;
    std::function<bool()> m_einstellungenOeffnen;
    QLabel* m_text;
    KitButton* m_settings;
    KitButton* m_searchAgain;
};

} // namespace velvorn
