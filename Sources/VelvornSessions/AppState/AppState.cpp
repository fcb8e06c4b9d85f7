/*
 * Rebuilds the device sessions from the stored list when the state is created, and writes the list
 * back when a session's change hook fires. The path runs from restore() through one maker per kind
 * to watch(), whose hook leads to save() and on through gespeicherteListe() to the store. The
 * helpers at the top are templates over the session type, with overloads where a kind differs.
 * While m_isRestoring is set, save() does nothing, so a half-built list cannot replace the stored
 * one. Sessions are children of the state, yet the destructor deletes them itself, while the
 * members still exist.
 */
#include "AppState/AppState.h"

#include "ATEM/ATEMSwitcherClient.h"
#include "AppState/RestoreRules.h"
#include "AppState/AppStateDeviceList.h"
#include "AppState/AppStateGroupStatus.h"
#include "Preferences/PreferencesStore.h"
#include "Simulator/AtemModelle.h"
#include "AppState/SimulatorAblage.h"
#include "Sprache/Localization.h"

#include <algorithm>

namespace velvorn {

namespace {

// A linear search in list order. An id that is not listed gives null, so callers must check the
// result.
template <typename Session>
Session* findById(const std::vector<Session*>& list, const QUuid& id)
{
    const auto found = std::find_if(list.begin(), list.end(), [&id](Session* session) { return session->id() == id; });
    return found == list.end() ? nullptr : *found;
}

// A selection whose id is no longer listed is not an error: the search gives null and control
// falls through to the first entry. The stored selection itself is left as it is.
template <typename Session>
Session* activeOf(const std::vector<Session*>& list, const std::optional<QUuid>& selection)
{
    if (selection) {
        if (Session* selected = findById(list, *selection))
            return selected;
    }
    return list.empty() ? nullptr : list.front();
}

// Overload resolution prefers this plain function to the template below for an ATEMSession, so
// that kind is judged by istSimulator() and the others by whether they carry a simulated model.
bool istSimuliert(const ATEMSession& session)
{
    return session.istSimulator();
}

template <typename Session>
bool istSimuliert(const Session& session)
{
    return session.simuliertesModell().has_value();
}

// The entry fields every kind writes.
template <typename Session>
DeviceStore::Entry grundeintrag(const Session& session)
{
    DeviceStore::Entry entry;
    entry.id = session.id();
    entry.host = session.host();
    entry.name = session.customName();
    entry.discoveredName = session.discoveredName();
    return entry;
}

// Only the flag is stored for a simulator; its equipment comes from its own record in restore().
// For a real switcher the field is left untouched, and restore() reads an unset flag as false.
DeviceStore::Entry eintrag(const ATEMSession& session)
{
    DeviceStore::Entry entry = grundeintrag(session);
    if (session.istSimulator())
        entry.istSimulator = true;
    return entry;
}

// A simulated router is stored by its size: a model with 16 inputs and 8 outputs gives simInputs
// 16 and simOutputs 8. A real one leaves both fields alone. restore() derives the model from this
// entry again.
DeviceStore::Entry eintrag(const VideohubSession& session)
{
    DeviceStore::Entry entry = grundeintrag(session);
    if (const auto& modell = session.simuliertesModell()) {
        entry.simInputs = modell->inputCount;
        entry.simOutputs = modell->outputCount;
    }
    return entry;
}

// Panels share the two size fields with the routers: tastenQuer goes into simInputs and tastenHoch
// into simOutputs, so 8 and 4 are stored as 8 and 4 in that order. RestoreRules::panelModell gets
// the same entry back, so both sides must agree on this mapping.
DeviceStore::Entry eintrag(const PanelSession& session)
{
    DeviceStore::Entry entry = grundeintrag(session);
    if (const auto& modell = session.simuliertesModell()) {
        entry.simInputs = modell->tastenQuer;
        entry.simOutputs = modell->tastenHoch;
    }
    return entry;
}

// The short label is written for real and simulated recorders alike. Of a simulated model only the
// name is kept, so the name has to be enough to find the model again on restore.
DeviceStore::Entry eintrag(const HyperDeckSession& session)
{
    DeviceStore::Entry entry = grundeintrag(session);
    entry.shortLabel = session.shortLabel();
    if (const auto& modell = session.simuliertesModell())
        entry.simModell = modell->name;
    return entry;
}

// The session type picks the matching eintrag overload. Entries keep the order of the list, which
// is how the order of the devices lasts across a restart.
template <typename Session>
std::vector<DeviceStore::Entry> eintraege(const std::vector<Session*>& list)
{
    std::vector<DeviceStore::Entry> entries;
    entries.reserve(list.size());
    for (const Session* session : list)
        entries.push_back(eintrag(*session));
    return entries;
}

// Blank real entries go when their kind has an entry that counts; they were never
// connected and have no simulator records, so nothing is left behind.
template <typename Session>
void blankeEntfernen(std::vector<Session*>& list)
{
    const auto zaehlt = [](const Session* session) {
        return RestoreRules::zaehlt(istSimuliert(*session), session->host());
    };
    // The copy is needed because the rule only takes pointers out of the list and deletes no
    // session. With A, B, C before and A, C after, the search below fails for B alone, and B is
    // deleted.
    std::vector<Session*> vorher = list;
    RestoreRules::blankeEintraegeEntfernen(list, zaehlt);
    for (Session* session : vorher) {
        if (std::find(list.begin(), list.end(), session) == list.end())
            delete session;
    }
}

// The names of the listed simulators whose stored state could not be read.
template <typename Session>
void nichtWiederhergestellteAnfuegen(QStringList& namen, const std::vector<Session*>& list,
                                     const SimulatorAblage& ablage)
{
    for (const Session* session : list) {
        if (ablage.nichtWiederhergestellt(session->id()))
            namen.append(session->displayName());
    }
}

// The first entry that counts wins, even if a blank real one stands before it. The front entry is
// the fallback for a list in which nothing counts, and an empty list gives no selection.
template <typename Session>
std::optional<QUuid> startauswahl(const std::vector<Session*>& list)
{
    for (const Session* session : list) {
        if (RestoreRules::zaehlt(istSimuliert(*session), session->host()))
            return session->id();
    }
    return list.empty() ? std::nullopt : std::optional<QUuid>(list.front()->id());
}

} // namespace

// The later initialisers read m_store and m_wiring, not the parameters, which have been moved from
// by then. This relies on both members being declared ahead of m_ablage and m_hinweise, since
// members are initialised in declaration order.
AppState::AppState(DeviceStore store, AppStateWiring wiring, const Localization& localization, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_wiring(std::move(wiring))
    , m_localization(localization)
    , m_ablage(std::make_shared<SimulatorAblage>(m_wiring.simulatorSpeicher))
    , m_hinweise(new Ablagehinweise(m_store.defaults ? &m_store.defaults->writeStatus() : nullptr, this))
{
    // The list views connect to this object's signals in their constructors, so they must exist
    // before restore() emits changed(); otherwise they would miss the restored devices.
    m_atemList = std::make_unique<AppStateDeviceList>(*this, DeviceGroup::atem);
    m_videohubList = std::make_unique<AppStateDeviceList>(*this, DeviceGroup::videohub);
    m_panelList = std::make_unique<AppStateDeviceList>(*this, DeviceGroup::panel);
    m_hyperDeckList = std::make_unique<AppStateDeviceList>(*this, DeviceGroup::hyperDeck);
    m_groupStatus = std::make_unique<AppStateGroupStatus>(*this);

    // Runs ahead of restore(), so that the load already sees whatever settings this callback has
    // taken over. An unset callback is skipped.
    if (m_wiring.einstellungenUebernehmen)
        m_wiring.einstellungenUebernehmen();
    restore();
}

// Left to the QObject base class, the child sessions would be deleted only after all members of
// this class are gone. Deleting them here also takes them out of the parent's child list, so they
// are not deleted twice.
AppState::~AppState()
{
    // The sessions go before the rest: none of their hooks may reach a half-gone state.
    const auto release = [](auto& list) {
        // The hook is emptied before the delete, because a change reported from a session's
        // destructor would otherwise run save() over a list that still holds deleted pointers.
        for (auto* session : list) {
            session->setOnChange({});
            delete session;
        }
        list.clear();
    };
    // This second hook exists on switchers only, so the generic release does not know it. It is
    // cleared on all of them before the first one is deleted.
    for (ATEMSession* session : m_atems)
        session->setOnZustandGeaendert({});
    release(m_atems);
    release(m_videohubs);
    release(m_panels);
    release(m_hyperDecks);
    m_versteckteKreuzschienen.clear();
}

ATEMSession* AppState::atem(const QUuid& id) const { return findById(m_atems, id); }
VideohubSession* AppState::videohub(const QUuid& id) const { return findById(m_videohubs, id); }
PanelSession* AppState::panel(const QUuid& id) const { return findById(m_panels, id); }
HyperDeckSession* AppState::hyperDeck(const QUuid& id) const { return findById(m_hyperDecks, id); }

ATEMSession* AppState::activeATEM() const { return activeOf(m_atems, m_selectedATEMID); }
VideohubSession* AppState::activeVideohub() const { return activeOf(m_videohubs, m_selectedVideohubID); }
PanelSession* AppState::activePanel() const { return activeOf(m_panels, m_selectedPanelID); }
HyperDeckSession* AppState::activeHyperDeck() const { return activeOf(m_hyperDecks, m_selectedHyperDeckID); }

// Writing the same value again is silent. The id is not checked against the list: an unknown one
// is stored, and the active lookups then fall back to the first entry. Nothing is saved, as
// selections are not part of the stored list.
void AppState::selectionWrite(std::optional<QUuid>& field, std::optional<QUuid> id)
{
    if (field == id)
        return;
    field = id;
    emit changed();
}

void AppState::setSelectedATEMID(std::optional<QUuid> id) { selectionWrite(m_selectedATEMID, id); }
void AppState::setSelectedVideohubID(std::optional<QUuid> id) { selectionWrite(m_selectedVideohubID, id); }
void AppState::setSelectedPanelID(std::optional<QUuid> id) { selectionWrite(m_selectedPanelID, id); }
void AppState::setSelectedHyperDeckID(std::optional<QUuid> id) { selectionWrite(m_selectedHyperDeckID, id); }

void AppState::setHyperDeckOccasion(QString occasion)
{
    // Compared before the move, because the parameter's content can no longer be relied on
    // afterwards.
    const bool anders = occasion != m_hyperDeckOccasion;
    m_hyperDeckOccasion = std::move(occasion);
    if (anders)
        emit changed();
    // Saved on every assignment, also of the same text.
    save();
}

// The last group leaves the switch by break, so each path ends in a return without a default
// label. A compiler can then still warn when a new group is not handled.
DeviceList& AppState::deviceList(DeviceGroup group) const
{
    switch (group) {
    case DeviceGroup::atem:
        return *m_atemList;
    case DeviceGroup::videohub:
        return *m_videohubList;
    case DeviceGroup::panel:
        return *m_panelList;
    case DeviceGroup::hyperDeck:
        break;
    }
    return *m_hyperDeckList;
}

const DeviceGroupStatus& AppState::groupStatus() const
{
    return *m_groupStatus;
}

// --- Sessions ---

template <typename Session>
void AppState::watch(Session& session)
{
    // QPointer turns null once the QObject part of the state is destroyed, so a late call does
    // nothing. While ~AppState runs it is still set, which is why the destructor empties the hooks
    // itself.
    QPointer<AppState> self(this);
    session.setOnChange([self] {
        if (self)
            self->save();
    });
    // Separate from the hook above: this signal is only passed on to listeners such as the list
    // views and does not lead to a save.
    connect(&session, &Session::changed, this, &AppState::entryChanged);
}

// The presence of `ausstattung` decides the kind: with it a simulator is built, without it a real
// switcher, for which `stand` is ignored. The session becomes a child of this object but is not
// listed yet; that is the caller's task.
ATEMSession* AppState::makeATEM(QUuid id, QString host, QString customName, QString discoveredName,
                                std::optional<AtemAusstattung> ausstattung, std::optional<SimulierterAtemStand> stand)
{
    ATEMSession* session = nullptr;
    if (ausstattung) {
        AtemSimulatorWiring simulatoren{.make = {},
                                        .store = SimulatorAblage::schreiber<SimulierterAtemStand>(m_ablage)};
        session = new ATEMSession(id, std::move(host), std::move(customName), std::move(discoveredName),
                                  std::move(*ausstattung), std::move(stand), m_localization, std::move(simulatoren),
                                  this);
    } else {
        std::shared_ptr<SwitcherClient> client;
        // The wiring may supply its own client. If no factory is set, or it returns null, the
        // standard client is created instead.
        if (m_wiring.switcherClient)
            client = m_wiring.switcherClient();
        if (!client) {
            // The lambda captures a pointer to the localization rather than `this`, so a client
            // held elsewhere does not depend on this object. The localization must outlive the
            // client.
            const Localization* texts = &m_localization;
            client = std::make_shared<ATEMSwitcherClient>(
                [texts](const QString& german) { return texts->text(german); });
        }
        session = new ATEMSession(id, std::move(host), std::move(customName), std::move(discoveredName),
                                  std::move(client), m_localization, this);
    }
    watch(*session);
    // Both ends are held weakly, since the hook needs the state and the session alive. It passes
    // the session on by reference, so the check has to come first.
    QPointer<AppState> self(this);
    QPointer<ATEMSession> weak(session);
    session->setOnZustandGeaendert([self, weak] {
        if (self && weak)
            self->atemZustandGeaendert(*weak);
    });
    return session;
}

// The wiring's port replaces the standard one when a callback is set; otherwise `standard` comes
// back unchanged, for example VideohubSession::standardPort for a router.
quint16 AppState::geraetePort(DeviceGroup group, quint16 standard) const
{
    return m_wiring.geraetePort ? m_wiring.geraetePort(group) : standard;
}

// Unlike for switchers, one constructor serves both kinds: an empty `modell` means a real router,
// and the port is passed in either case. Panels and recorders below follow the same pattern.
VideohubSession* AppState::makeVideohub(QUuid id, QString host, QString customName, QString discoveredName,
                                        std::optional<VideohubModell> modell, std::optional<VideohubSnapshot> stand)
{
    VideohubSimulatorWiring simulatoren{.make = {}, .store = SimulatorAblage::schreiber<VideohubSnapshot>(m_ablage)};
    auto* session = new VideohubSession(id, std::move(host), std::move(customName), std::move(discoveredName),
                                        std::move(modell), std::move(stand), m_localization, std::move(simulatoren),
                                        geraetePort(DeviceGroup::videohub, VideohubSession::standardPort), this);
    watch(*session);
    return session;
}

PanelSession* AppState::makePanel(QUuid id, QString host, QString customName, QString discoveredName,
                                  std::optional<PanelModell> modell, std::optional<PanelSnapshot> stand)
{
    PanelSimulatorWiring simulatoren{.make = {}, .store = SimulatorAblage::schreiber<PanelSnapshot>(m_ablage)};
    auto* session = new PanelSession(id, std::move(host), std::move(customName), std::move(discoveredName),
                                     std::move(modell), std::move(stand), m_localization, std::move(simulatoren),
                                     geraetePort(DeviceGroup::panel, PanelSession::standardPort), this);
    watch(*session);
    return session;
}

HyperDeckSession* AppState::makeHyperDeck(QUuid id, QString host, QString customName, QString discoveredName,
                                          QString shortLabel, std::optional<HyperDeckModell> modell,
                                          std::optional<HyperDeckSnapshot> stand)
{
    HyperDeckSimulatorWiring simulatoren{.make = {},
                                         .store = SimulatorAblage::schreiber<HyperDeckSnapshot>(m_ablage)};
    auto* session = new HyperDeckSession(id, std::move(host), std::move(customName), std::move(discoveredName),
                                         std::move(shortLabel), std::move(modell), std::move(stand), m_localization,
                                         std::move(simulatoren),
                                         geraetePort(DeviceGroup::hyperDeck, HyperDeckSession::standardPort), this);
    watch(*session);
    return session;
}

// --- Restore and save ---

void AppState::restore()
{
    // Sessions get their save hook as soon as they are made. If one fired after two of five
    // devices had been rebuilt, an unguarded save would store just those two.
    m_isRestoring = true;
    const DeviceStore::Saved saved = m_store.load();

    for (const DeviceStore::Entry& entry : saved.atems) {
        std::optional<AtemAusstattung> ausstattung;
        std::optional<SimulierterAtemStand> stand;
        if (entry.istSimulator.value_or(false)) {
            stand = m_ablage->atemStand(entry.id);
            // Without a readable record the simulator starts from the catalogue's default
            // equipment: as a real switcher without an address it would be dropped below.
            ausstattung = stand ? stand->ausstattung : AtemModelle::ausstattung(AtemModelle::voreinstellung());
        }
        // Moving `stand` is fine here, because its equipment was copied into `ausstattung`
        // beforehand and the two arguments are separate objects.
        m_atems.push_back(makeATEM(entry.id, entry.host, entry.name, entry.discoveredName.value_or(QString()),
                                   std::move(ausstattung), std::move(stand)));
    }
    for (const DeviceStore::Entry& entry : saved.videohubs) {
        // The model is worked out first because it decides whether a stored state is looked up at
        // all. A real router has no model and gets none.
        const std::optional<VideohubModell> modell = RestoreRules::videohubModell(entry);
        m_videohubs.push_back(makeVideohub(entry.id, entry.host, entry.name, entry.discoveredName.value_or(QString()),
                                           modell, modell ? m_ablage->videohubStand(entry.id) : std::nullopt));
    }
    // A stored list without panels counts as an empty one. value_or returns the vector by value,
    // and the range-for keeps that temporary alive for the whole loop.
    for (const DeviceStore::Entry& entry : saved.panels.value_or(std::vector<DeviceStore::Entry>{})) {
        const std::optional<PanelModell> modell = RestoreRules::panelModell(entry);
        m_panels.push_back(makePanel(entry.id, entry.host, entry.name, entry.discoveredName.value_or(QString()), modell,
                                     modell ? m_ablage->panelStand(entry.id) : std::nullopt));
    }
    for (const DeviceStore::Entry& entry : saved.hyperDecks.value_or(std::vector<DeviceStore::Entry>{})) {
        const std::optional<HyperDeckModell> modell = RestoreRules::hyperDeckModell(entry);
        m_hyperDecks.push_back(makeHyperDeck(entry.id, entry.host, entry.name,
                                             entry.discoveredName.value_or(QString()),
                                             entry.shortLabel.value_or(QString()), modell,
                                             modell ? m_ablage->hyperDeckStand(entry.id) : std::nullopt));
    }
    m_hyperDeckOccasion = saved.hyperDeckOccasion.value_or(QString());

    // Must happen before the selections are chosen below, or one of them could name a session that
    // has just been deleted.
    blankeEntfernen(m_atems);
    blankeEntfernen(m_videohubs);
    blankeEntfernen(m_panels);
    blankeEntfernen(m_hyperDecks);

    // Collected after the blank entries are gone, so the names belong to devices that are still
    // listed. One list gathers all four kinds, in the order of the calls.
    QStringList nichtWiederhergestellt;
    nichtWiederhergestellteAnfuegen(nichtWiederhergestellt, m_atems, *m_ablage);
    nichtWiederhergestellteAnfuegen(nichtWiederhergestellt, m_videohubs, *m_ablage);
    nichtWiederhergestellteAnfuegen(nichtWiederhergestellt, m_panels, *m_ablage);
    nichtWiederhergestellteAnfuegen(nichtWiederhergestellt, m_hyperDecks, *m_ablage);
    m_hinweise->setNichtWiederhergestellt(std::move(nichtWiederhergestellt));

    m_selectedATEMID = startauswahl(m_atems);
    m_selectedVideohubID = startauswahl(m_videohubs);
    m_selectedPanelID = startauswahl(m_panels);
    m_selectedHyperDeckID = startauswahl(m_hyperDecks);

    m_isRestoring = false;
    // The save below replaces the stored list; a list that could not be read is kept aside
    // first, so that one bad value does not cost every device. A list stored just so is not
    // written again: that would flush the settings to disk at every start, before the window
    // can show.
    m_hinweise->setListeUnlesbar(m_store.unlesbareListeSichern());
    // Called directly because this path does not go through save(), which would otherwise
    // reconcile the routers before writing.
    kreuzschienenAbgleichen();
    // Built once, so that the list compared and the list written are the same. If three entries
    // were stored and one blank one was dropped, the encoding of the remaining two differs from
    // the stored bytes and is written.
    const DeviceStore::Saved liste = gespeicherteListe();
    if (m_store.defaults->bytes(m_store.key) != DeviceStore::encode(liste))
        m_store.save(liste);
    emit changed();
}

// Panels, recorders and the occasion are set even when empty, although the stored form allows them
// to be absent; restore() treats both cases alike.
DeviceStore::Saved AppState::gespeicherteListe() const
{
    DeviceStore::Saved saved;
    saved.atems = eintraege(m_atems);
    saved.videohubs = eintraege(m_videohubs);
    saved.panels = eintraege(m_panels);
    saved.hyperDecks = eintraege(m_hyperDecks);
    saved.hyperDeckOccasion = m_hyperDeckOccasion;
    return saved;
}

// Reached from the session hooks and the occasion setter. Unlike restore(), it does not compare
// with the stored bytes first: past the guard, each call hands the complete list to the store.
void AppState::save()
{
    if (m_isRestoring)
        return;
    kreuzschienenAbgleichen();
    m_store.save(gespeicherteListe());
}

} // namespace velvorn
