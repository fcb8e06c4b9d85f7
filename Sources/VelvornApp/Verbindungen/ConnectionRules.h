#pragma once

#include "Discovery/DeviceDiscovery.h"
#include "Discovery/Suchzustand.h"
#include "Models/SwitcherConnectionState.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace velvorn {

struct AtemAusstattung;
struct HyperDeckDevice;
struct HyperDeckModell;
struct PanelDevice;
struct PanelModell;
struct VideohubDevice;
struct VideohubModell;

// What the connections page decides, apart from its widgets. Texts handed in or out are
// German keys only where a function says "looked up" is the caller's job; `lookUp`
// arguments turn German texts into the user's language.
namespace ConnectionRules {

using LookUp = std::function<QString(const QString& german)>;

// Empty once spaces and tabs are taken off both ends (line breaks count as text).
bool isBlank(const QString& text);

// The button beside the address field: "Verbinden" (connects, only with an address) or,
// while connecting or connected, "Trennen" (disconnects, always possible).
struct ConnectButton {
    enum class Action { connect, disconnect };
    Action action = Action::connect;
    bool enabled = true;
};
ConnectButton connectButton(const SwitcherConnectionState& state, const QString& host);

// Return in the address field connects in every state but `connected`, blank address or not.
bool returnConnects(const SwitcherConnectionState& state);

// The text of a found device in a menu: name, " (ATEM)" for a switcher's own router, then
// " — " and the address when there is one. Never looked up.
QString foundDeviceText(const DeviceDiscovery::Found& device, bool alsoSwitcher);

// One entry of a menu of found devices.
struct MenuItem {
    QString text;
    bool enabled = false;
    std::optional<DeviceDiscovery::Found> device; // what choosing the item hands over
};

// The items of a row's found-device picker.
std::vector<MenuItem> pickerItems(const std::vector<DeviceDiscovery::Found>& devices, bool isSearching,
                                  const std::function<bool(const DeviceDiscovery::Found&)>& alsoSwitcher,
                                  const LookUp& lookUp);
// The picker's label: the entry's name once it has an address, else "Gerät wählen …".
QString pickerLabel(bool hasDevice, const QString& currentName, const LookUp& lookUp);

// The found-device items of a group's add menu; "Nichts Neues im Netzwerk gefunden"
// (disabled) when there are none. The page adds "Leeren Eintrag anlegen" after them.
std::vector<MenuItem> addMenuDeviceItems(const std::vector<DeviceDiscovery::Found>& offered,
                                         const std::function<bool(const DeviceDiscovery::Found&)>& alsoSwitcher,
                                         const LookUp& lookUp);

// "Suche im Netzwerk …" beside a group's title: while searching and nothing is offered,
// unless the search state has a hint of its own (then that hint speaks for the search).
bool showsSearching(bool isSearching, std::size_t offeredCount, Suchzustand zustand);

// The local-network hint: its German text and whether it is in the danger colour; none
// while the search runs or has found something.
struct Hint {
    QString text;
    bool danger = false;
    // Whether the network settings can help (wrong network, cable); not for a missing
    // search service.
    bool offersSettings = true;
};
std::optional<Hint> hint(Suchzustand zustand);

// The hint whose place the page keeps below its heading: while the search runs and has
// found nothing yet, the one an empty search will show, so that its appearing after the
// waiting time moves nothing on the page; otherwise the hint itself (none once found).
std::optional<Hint> hintPlace(Suchzustand zustand);

// The identity line of a real entry, looked up and filled; none while the device said nothing.
std::optional<QString> switcherIdentity(const QString& productName);
std::optional<QString> routerIdentity(const std::optional<VideohubDevice>& device, const LookUp& lookUp);
std::optional<QString> panelIdentity(const std::optional<PanelDevice>& device, const LookUp& lookUp);
std::optional<QString> recorderIdentity(const std::optional<HyperDeckDevice>& device, const LookUp& lookUp);

// The second line of a simulator row, looked up and filled.
QString switcherSummary(const AtemAusstattung& ausstattung, const LookUp& lookUp);
QString routerSummary(const LookUp& lookUp);
QString panelSummary(const PanelModell& modell, const LookUp& lookUp);
QString recorderSummary(const HyperDeckModell& modell, const LookUp& lookUp);

// A simulator's model picker: its entries and the one that shows as chosen.
struct ModelChoice {
    struct Entry {
        QString text;
        // The catalogue row (index into the kind's table) the entry stands for; none for
        // an entry that stands for no model (choosing it changes nothing).
        std::optional<std::size_t> row;
    };
    std::vector<Entry> entries;
    std::optional<std::size_t> chosen;
};
ModelChoice switcherModels(const std::optional<AtemAusstattung>& ausstattung, const LookUp& lookUp);
// Free counts or a grid that is no catalogue row stand last; their `row` is past the end of
// the table.
ModelChoice routerModels(const std::optional<VideohubModell>& modell, const LookUp& lookUp);
ModelChoice panelModels(const std::optional<PanelModell>& modell);
ModelChoice recorderModels(const std::optional<HyperDeckModell>& modell);

// The USB-C toggle: shown only for a model with the port; on once the recorder lists a
// slot beyond the built-in ones.
bool showsUsbC(const std::optional<HyperDeckModell>& modell);
bool usbCAttached(const std::optional<HyperDeckModell>& modell, std::size_t slotCount);

} // namespace ConnectionRules

} // namespace velvorn
