#pragma once

#include "Shell/PageFactory.h"

#include <functional>
#include <memory>

namespace velvorn {

class DeviceGroupStatus;
class Localization;
class MainWindow;
class ScrollWheelGuard;
class UpdateService;

// The process-wide services the application starts with, in the order it needs them.
struct AppServices {
    // Creates and starts the update check; none when this build has no update service.
    std::function<UpdateService*()> aktualisierung;
    // The one-time takeover of the predecessor application's settings.
    std::function<void()> einstellungenUebernehmen;
    // Makes the application state with its stored device list (asked once, at the first
    // build of the window content) and gives what the sidebar reads of it.
    std::function<const DeviceGroupStatus*()> appState;
    // Registers the pages that act on the application state; runs once, right after
    // `appState` made it.
    std::function<void(PageFactory& seiten)> seitenEintragen;
    // The text lookup, made at its first use.
    std::function<Localization&()> localization;
    PageFactory seiten;
};

// The application: decides the order in which the process-wide objects come into being.
// The update check first, then the settings takeover, so that everything it copies is in
// place before the language and the device list are first read; the application state and
// the text lookup are only made when the window is built.
class VelvornApp {
public:
    explicit VelvornApp(AppServices services);
    ~VelvornApp();

    UpdateService* aktualisierungsdienst() const { return m_aktualisierung; }

    // The single window, built on first use.
    MainWindow& window();
    // Shows the window (again, if minimised) and brings the application to the front.
    void show();

private:
    const DeviceGroupStatus* appState();

    AppServices m_services;
    UpdateService* m_aktualisierung = nullptr;
    bool m_appStateMade = false;
    const DeviceGroupStatus* m_appState = nullptr;
    std::unique_ptr<ScrollWheelGuard> m_wheelGuard;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace velvorn
