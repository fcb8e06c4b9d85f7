/*
 * Works out the texts, enabled states and choices that the connections widgets show, without any
 * state of its own: what a function needs comes in as arguments, and a plain value goes back.
 * Texts with placeholders are looked up first and filled afterwards, so device names and numbers
 * never pass through `lookUp`. The model pickers for router, panel and recorder share the two
 * templates at the top, which keep an entry's place in the picker apart from its row in the model
 * table. The switcher picker builds its own list, because an entry without a row can stand in
 * front there.
 */
#include "Verbindungen/ConnectionRules.h"

#include "HyperDeck/HyperDeckModels.h"
#include "Panel/PanelModels.h"
#include "Simulator/AtemAusstattung.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/AusstattungZaehlung.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/VideohubModelle.h"
#include "Text/FormatString.h"
#include "Videohub/VideohubModels.h"

namespace velvorn::ConnectionRules {

namespace {

// Deliberately narrower than QChar::isSpace(), which would also take line breaks and non-breaking
// spaces for blank.
bool isSpaceOrTab(QChar character)
{
    return character == QLatin1Char(' ') || character == QLatin1Char('\t');
}

// QString::number() writes no group separators whatever the locale, so 1000 becomes "1000".
QString number(std::int64_t value)
{
    return QString::number(value);
}

// The entries of a table whose rows show `text`, with the row equal to `current` chosen.
template <typename Model, typename Text>
ModelChoice catalogue(const std::vector<Model>& rows, const std::optional<Model>& current, Text text)
{
    // Entries follow the table's order, so here an entry's position equals its `row`. The first
    // row equal to `current` is chosen and a later duplicate does not move the choice; without
    // `current` nothing is chosen.
    ModelChoice choice;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        choice.entries.push_back({text(rows[index]), index});
        if (current && !choice.chosen && rows[index] == *current)
            choice.chosen = index;
    }
    return choice;
}

// A model of free counts or a free grid is in no row: it stands last, as chosen, so the
// picker names what the simulator is. Its `row` is past the end of the table.
template <typename Model, typename Text>
ModelChoice withCurrentLast(const std::vector<Model>& rows, const std::optional<Model>& current, Text text)
{
    ModelChoice choice = catalogue(rows, current, text);
    if (current && !choice.chosen) {
        // The size is read before the entry is added, so it is the index the new entry gets. With
        // a table of 5 rows, `chosen` and the entry's `row` both become 5, and whoever handles the
        // pick must compare `row` with the table size before indexing.
        choice.chosen = choice.entries.size();
        choice.entries.push_back({text(*current), rows.size()});
    }
    return choice;
}

} // namespace

// An empty text never enters the loop and is blank, as is a space followed by a tab; a space
// followed by a line break is not.
bool isBlank(const QString& text)
{
    for (QChar character : text) {
        if (!isSpaceOrTab(character))
            return false;
    }
    return true;
}

ConnectButton connectButton(const SwitcherConnectionState& state, const QString& host)
{
    using Kind = SwitcherConnectionState::Kind;
    // A running attempt counts like a connection, so it can be broken off. The address is not
    // looked at here: emptying the field meanwhile does not lock the button.
    if (state.kind == Kind::connecting || state.kind == Kind::connected)
        return {ConnectButton::Action::disconnect, true};
    return {ConnectButton::Action::connect, !isBlank(host)};
}

bool returnConnects(const SwitcherConnectionState& state)
{
    // This differs from connectButton() while connecting: Return still connects, although the
    // button already offers to disconnect.
    return !state.isConnected();
}

QString foundDeviceText(const DeviceDiscovery::Found& device, bool alsoSwitcher)
{
    QString text = device.name;
    // The parts are appended in a fixed order and either may be absent: a switcher's router named
    // "Studio" without an address reads "Studio (ATEM)".
    if (alsoSwitcher)
        text += QStringLiteral(" (ATEM)");
    if (device.host)
        text += QStringLiteral(" — ") + *device.host;
    return text;
}

std::vector<MenuItem> pickerItems(const std::vector<DeviceDiscovery::Found>& devices, bool isSearching,
                                  const std::function<bool(const DeviceDiscovery::Found&)>& alsoSwitcher,
                                  const LookUp& lookUp)
{
    // An empty list still gives one item, so the menu is never empty. It is disabled and carries
    // no device, so it cannot be picked.
    if (devices.empty()) {
        const QString text = isSearching ? lookUp(QStringLiteral("Suche im Netzwerk …"))
                                         : QStringLiteral("Keine Geräte gefunden");
        return {{text, false, std::nullopt}};
    }
    std::vector<MenuItem> items;
    for (const DeviceDiscovery::Found& device : devices) {
        // A device whose address is not known yet stays visible but disabled, since there is
        // nothing to connect to. It still carries its device, so callers must test `enabled` and
        // not only `device`.
        if (device.host)
            items.push_back({foundDeviceText(device, alsoSwitcher(device)), true, device});
        else
            items.push_back({formatted(lookUp(QStringLiteral("%@ — Adresse wird ermittelt …")), {device.name}),
                             false, device});
    }
    return items;
}

QString pickerLabel(bool hasDevice, const QString& currentName, const LookUp& lookUp)
{
    return hasDevice ? currentName : lookUp(QStringLiteral("Gerät wählen …"));
}

std::vector<MenuItem> addMenuDeviceItems(const std::vector<DeviceDiscovery::Found>& offered,
                                         const std::function<bool(const DeviceDiscovery::Found&)>& alsoSwitcher,
                                         const LookUp& lookUp)
{
    // The devices below are all enabled without the address check of pickerItems(), so `offered`
    // must hold only devices with an address, as ConnectionGroup::offered() promises.
    if (offered.empty())
        return {{lookUp(QStringLiteral("Nichts Neues im Netzwerk gefunden")), false, std::nullopt}};
    std::vector<MenuItem> items;
    for (const DeviceDiscovery::Found& device : offered)
        items.push_back({foundDeviceText(device, alsoSwitcher(device)), true, device});
    return items;
}

bool showsSearching(bool isSearching, std::size_t offeredCount, Suchzustand zustand)
{
    // Any hint silences the searching text, so the page never says that it is searching and that
    // the search failed at the same time.
    return isSearching && offeredCount == 0 && !hint(zustand);
}

std::optional<Hint> hint(Suchzustand zustand)
{
    // There is no default branch, so a compiler can warn when a new state is added without
    // deciding on its hint. The two states without a hint leave the switch and reach the empty
    // result.
    switch (zustand) {
    case Suchzustand::freigabeVerweigert:
        return Hint {QStringLiteral("macOS blockiert die Suche im Netzwerk. Velvorn braucht die Freigabe unter "
                                    "Systemeinstellungen › Datenschutz & Sicherheit › Lokales Netzwerk — ohne sie "
                                    "können auch eingetippte Adressen von ATEM und Videohub nicht erreicht werden."),
                     true};
    case Suchzustand::nichtsGefunden:
        return Hint {QStringLiteral("Im Netzwerk wurde nichts gefunden. Entweder fehlt Velvorn die Freigabe unter "
                                    "Systemeinstellungen › Datenschutz & Sicherheit › Lokales Netzwerk, oder die "
                                    "Geräte sind ausgeschaltet oder in einem anderen Netz."),
                     false};
    case Suchzustand::dienstFehlt:
        // The second `false` switches off `offersSettings`; the other two hints leave it at its
        // default of true.
        return Hint {QStringLiteral("Die Suche im Netzwerk braucht den Suchdienst Avahi (avahi-daemon), und der läuft "
                                    "auf diesem Rechner nicht. Eingetippte Adressen lassen sich trotzdem verbinden."),
                     false, false};
    case Suchzustand::sucht:
    case Suchzustand::gefunden:
        break;
    }
    return std::nullopt;
}

std::optional<Hint> hintPlace(Suchzustand zustand)
{
    // Only `sucht` is replaced. `gefunden` reserves no place, and the remaining states reserve
    // exactly the hint they show.
    return zustand == Suchzustand::sucht ? hint(Suchzustand::nichtsGefunden) : hint(zustand);
}

std::optional<QString> switcherIdentity(const QString& productName)
{
    // The name is the device's own and is therefore not looked up; an empty one means that the
    // device has not named itself.
    if (productName.isEmpty())
        return std::nullopt;
    return productName;
}

std::optional<QString> routerIdentity(const std::optional<VideohubDevice>& device, const LookUp& lookUp)
{
    if (!device)
        return std::nullopt;
    // The numbered placeholders let a translation change the order of the parts without touching
    // the argument list, which must stay name, inputs, outputs.
    return formatted(lookUp(QStringLiteral("%1$@ · %2$@ Eingänge · %3$@ Ausgänge")),
                     {device->modelName, number(device->inputCount), number(device->outputCount)});
}

std::optional<QString> panelIdentity(const std::optional<PanelDevice>& device, const LookUp& lookUp)
{
    if (!device)
        return std::nullopt;
    // The model and the mode go in as the device gives them; only the words around them are
    // translated.
    return formatted(lookUp(QStringLiteral("%1$@ · %2$@ Tasten · Modus „%3$@“")),
                     {device->model, number(device->inputCount), device->operationMode});
}

std::optional<QString> recorderIdentity(const std::optional<HyperDeckDevice>& device, const LookUp& lookUp)
{
    // A recorder can be present without a model. It counts as unidentified, since the line would
    // otherwise start with a bare separator.
    if (!device || device->model.isEmpty())
        return std::nullopt;
    return formatted(lookUp(QStringLiteral("%1$@ · Software %2$@ · %3$@ Einschübe")),
                     {device->model, device->softwareVersion, number(device->slotCount)});
}

QString switcherSummary(const AtemAusstattung& ausstattung, const LookUp& lookUp)
{
    const QString origin = ausstattung.vonGeraetAbgenommen ? lookUp(QStringLiteral("vom Gerät abgenommen"))
                                                           : lookUp(QStringLiteral("nachgebaut"));
    const QString separator = QStringLiteral(" · ");
    // Four parts joined by three separators, with the origin last. The container sizes are
    // unsigned and are converted to the signed type that is also used for counts elsewhere here.
    return countText(std::int64_t(ausstattung.externeEingaenge().size()), AusstattungZaehlung::eingaenge(), lookUp)
        + separator + countText(std::int64_t(ausstattung.auxOutputs.size()), AusstattungZaehlung::auxAusgaenge(), lookUp)
        + separator + countText(ausstattung.multiviewCount, AusstattungZaehlung::multiviews(), lookUp) + separator
        + origin;
}

QString routerSummary(const LookUp& lookUp)
{
    // This sentence holds for every router simulator, so no model is taken; its size appears in
    // the picker text of routerModels().
    return lookUp(QStringLiteral("Kein Gerät im Netz — der Stand bleibt in der App und lässt sich später übertragen."));
}

QString panelSummary(const PanelModell& modell, const LookUp& lookUp)
{
    return formatted(lookUp(QStringLiteral("%1$@ Tasten (%2$@×%3$@) · Beschriftung kommt vom Router")),
                     {number(modell.tastenZahl()), number(modell.tastenQuer), number(modell.tastenHoch)});
}

QString recorderSummary(const HyperDeckModell& modell, const LookUp& lookUp)
{
    return formatted(lookUp(QStringLiteral("%1$@ Einschübe · %2$@")), {number(modell.einschuebe()), modell.maximal});
}

// A set-up taken from a device gets entry 0, without a row, and stays chosen even if the table has
// a model of the same name. Otherwise the choice is found by name alone, and a name in no row
// leaves nothing chosen.
ModelChoice switcherModels(const std::optional<AtemAusstattung>& ausstattung, const LookUp& lookUp)
{
    ModelChoice choice;
    const bool fromDevice = ausstattung && ausstattung->vonGeraetAbgenommen;
    if (fromDevice) {
        choice.entries.push_back({formatted(lookUp(QStringLiteral("%@ (vom Gerät)")), {ausstattung->modellName}),
                                  std::nullopt});
        choice.chosen = 0;
    }
    const std::vector<AtemModell>& rows = AtemModelle::alle();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // The position is taken from `entries` before the push, not from `index`, because `chosen`
        // counts entries. With a device entry in front, table row 0 is entry 1, while its `row`
        // stays 0.
        if (ausstattung && !fromDevice && !choice.chosen && rows[index].name == ausstattung->modellName)
            choice.chosen = choice.entries.size();
        choice.entries.push_back({rows[index].name, index});
    }
    return choice;
}

ModelChoice routerModels(const std::optional<VideohubModell>& modell, const LookUp& lookUp)
{
    const QString format = lookUp(QStringLiteral("%1$@ · %2$@×%3$@"));
    // Without a model the default one stands in, so `current` is always set and something is
    // always chosen: a table row, or the entry added at the end.
    return withCurrentLast(VideohubModelle::alle(), std::optional(modell.value_or(VideohubModelle::voreinstellung())),
                           [&format](const VideohubModell& row) {
                               return formatted(format, {row.name, number(row.inputCount), number(row.outputCount)});
                           });
}

ModelChoice panelModels(const std::optional<PanelModell>& modell)
{
    // Without a model nothing is chosen and nothing is added; a grid outside the table is added
    // last under its own name.
    return withCurrentLast(PanelModelle::alle(), modell, [](const PanelModell& row) { return row.name; });
}

ModelChoice recorderModels(const std::optional<HyperDeckModell>& modell)
{
    // Uses catalogue() directly, so a recorder outside the table gets no extra entry and the
    // picker shows no choice.
    return catalogue(HyperDeckModelle::alle(), modell, [](const HyperDeckModell& row) { return row.name; });
}

bool showsUsbC(const std::optional<HyperDeckModell>& modell)
{
    // An unknown model hides the toggle just like a model without the port.
    return modell && modell->hatUsbC;
}

bool usbCAttached(const std::optional<HyperDeckModell>& modell, std::size_t slotCount)
{
    // With 2 built-in slots, 3 listed slots mean attached and 2 do not. Without a model there is
    // nothing to compare with, so the answer is no.
    return modell && std::int64_t(slotCount) > modell->einschuebe();
}

} // namespace velvorn::ConnectionRules
