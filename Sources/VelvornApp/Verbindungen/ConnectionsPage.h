#pragma once

#include "Discovery/DeviceDiscovery.h"

#include <QGuiApplication>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QVBoxLayout;

namespace velvorn {

class ConnectionsModel;
class ConnectionGroup;
class Localization;
class MessageLine;
class LokalesNetzwerkHinweis;
class ServiceBrowserBackend;

// The start page: where devices of the four kinds are added (found on the network, empty,
// or as simulators), named, addressed, connected and removed. It owns the network search:
// it runs while the page is on screen, starts again when the application becomes active
// after a refused or empty search, and ends with the page.
class ConnectionsPage final : public QWidget {
    Q_OBJECT

public:
    using Kind = DeviceDiscovery::Kind;

    struct Services {
        // The browser of the network search the page creates.
        std::unique_ptr<ServiceBrowserBackend> browser;
        // Opens the simulator sheet of a kind; gives the sheet, or none.
        std::function<QDialog*(Kind kind)> simulatorAnlegen;
        // Opens the desktop's network settings; true when it could.
        std::function<bool()> netzwerkEinstellungenOeffnen;
        std::chrono::milliseconds suchWartezeit = DeviceDiscovery::standardWartezeit;
    };

    ConnectionsPage(ConnectionsModel& model, const Localization& localization, Services services,
                    QWidget* parent = nullptr);
    ~ConnectionsPage() override;

    DeviceDiscovery& discovery() const { return *m_discovery; }
    MessageLine* searchErrorLabel() const { return m_searchError; }
    LokalesNetzwerkHinweis* hint() const { return m_hint; }
    // In the page's order: ATEM, Videohub, HyperDeck, Smart Control.
    const std::array<ConnectionGroup*, 4>& groups() const { return m_groups; }
    ConnectionGroup* group(Kind kind) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void refresh();
    void applicationStateChanged(Qt::ApplicationState state);

    ConnectionsModel& m_model;
    const Localization& m_localization;
    Services m_services;
    std::unique_ptr<DeviceDiscovery> m_discovery;
    QWidget* m_content = nullptr;
    MessageLine* m_searchError = nullptr;
    LokalesNetzwerkHinweis* m_hint = nullptr;
    std::array<ConnectionGroup*, 4> m_groups {};
};

} // namespace velvorn
