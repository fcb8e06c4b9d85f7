#pragma once

#include "AppState/DeviceGroupStatus.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace velvorn {

class PreferencesStore;
class SimulatorSpeicher;
class SwitcherClient;

// What the application state builds its sessions with. The application's own wiring is
// `anwendung`; tests put stand-ins in.
struct AppStateWiring {
    // Keeps the simulators' states between runs; none keeps nothing.
    std::shared_ptr<SimulatorSpeicher> simulatorSpeicher;
    // The client of a real switcher entry; left empty: the switcher client over the bridge.
    std::function<std::shared_ptr<SwitcherClient>()> switcherClient;
    // Where a real router, panel or recorder of the group listens (hidden routers
    // included); left empty: the device's own port.
    std::function<quint16(DeviceGroup group)> geraetePort;
    // The one-time takeover of the predecessor's settings; runs before the list is read.
    std::function<void()> einstellungenUebernehmen;

    // The user's preferences store for the simulator states, the desktop keychain for their
    // secrets, and the takeover of the predecessor's settings.
    static AppStateWiring anwendung(std::shared_ptr<PreferencesStore> einstellungen);
};

} // namespace velvorn
