#pragma once

#include "ATEM/ATEMSession.h"
#include "AppState/Ablagehinweise.h"
#include "AppState/DeviceStore.h"
#include "AppState/AppStateWiring.h"
#include "AppState/DeviceGroupStatus.h"
#include "HyperDeck/HyperDeckSession.h"
#include "AppState/DeviceList.h"
#include "Panel/PanelSession.h"
#include "Videohub/VideohubSession.h"

#include "Concurrency/LifetimeGuard.h"
#include "Concurrency/Waiter.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace velvorn {

class AppStateDeviceList;
class AppStateGroupStatus;
class DeviceList;
class Localization;
class SimulatorAblage;

// The one application-wide model: the four ordered lists of device sessions, the selected
// entry of each kind, the recording occasion of all recorders and the hidden routers of
// connected switchers. Lives on the main thread.
//
// At creation it rebuilds one session per stored entry (nothing real is connected);
// afterwards it writes the device list after every change. The lists change only through
// the add and remove operations. The sessions are owned here (children of this object);
// pages hold them by pointer and must let go when `changed()` shows them gone.
class AppState final : public QObject {
    Q_OBJECT

public:
    // Takes over the predecessor's settings (once), then restores the stored devices.
    AppState(DeviceStore store, AppStateWiring wiring, const Localization& localization, QObject* parent = nullptr);
    ~AppState() override;

    // --- The four lists, in stored order ---
    const std::vector<ATEMSession*>& atems() const { return m_atems; }
    const std::vector<VideohubSession*>& videohubs() const { return m_videohubs; }
    const std::vector<PanelSession*>& panels() const { return m_panels; }
    const std::vector<HyperDeckSession*>& hyperDecks() const { return m_hyperDecks; }

    // The listed entry with that id, or none.
    ATEMSession* atem(const QUuid& id) const;
    VideohubSession* videohub(const QUuid& id) const;
    PanelSession* panel(const QUuid& id) const;
    HyperDeckSession* hyperDeck(const QUuid& id) const;

    // --- Selections (never stored) ---
    const std::optional<QUuid>& selectedATEMID() const { return m_selectedATEMID; }
    const std::optional<QUuid>& selectedVideohubID() const { return m_selectedVideohubID; }
    const std::optional<QUuid>& selectedPanelID() const { return m_selectedPanelID; }
    const std::optional<QUuid>& selectedHyperDeckID() const { return m_selectedHyperDeckID; }
    void setSelectedATEMID(std::optional<QUuid> id);
    void setSelectedVideohubID(std::optional<QUuid> id);
    void setSelectedPanelID(std::optional<QUuid> id);
    void setSelectedHyperDeckID(std::optional<QUuid> id);

    // The selected entry when it is listed, else the first, else none.
    ATEMSession* activeATEM() const;
    VideohubSession* activeVideohub() const;
    PanelSession* activePanel() const;
    HyperDeckSession* activeHyperDeck() const;

    // --- Recording occasion of all recorders; every assignment saves ---
    const QString& hyperDeckOccasion() const { return m_hyperDeckOccasion; }
    void setHyperDeckOccasion(QString occasion);

    // --- Adding: the new entry is appended, selected and saved; a real one stays
    // disconnected, a simulator connects itself. Texts are kept as given. ---
    ATEMSession* addATEM(QString host, QString customName, QString discoveredName);
    VideohubSession* addVideohub(QString host, QString customName, QString discoveredName);
    PanelSession* addPanel(QString host, QString customName, QString discoveredName);
    HyperDeckSession* addHyperDeck(QString host, QString customName, QString discoveredName, QString shortLabel);
    ATEMSession* addATEMSimulator(AtemAusstattung ausstattung, QString customName);
    VideohubSession* addVideohubSimulator(VideohubModell modell, QString customName);
    PanelSession* addPanelSimulator(PanelModell modell, QString customName);
    HyperDeckSession* addHyperDeckSimulator(HyperDeckModell modell, QString customName, QString shortLabel);

    // --- Removing: waits for the connection to end, deletes a simulator's records, takes
    // the entry out of its list (the session is deleted later), moves a selection that
    // named it to the first entry and saves. Start them as tasks; nothing is reported. ---
    QCoro::Task<void> removeATEM(ATEMSession& session);
    QCoro::Task<void> removeVideohub(VideohubSession& session);
    QCoro::Task<void> removePanel(PanelSession& session);
    QCoro::Task<void> removeHyperDeck(HyperDeckSession& session);

    // --- Hidden routers ---
    // The router of a switcher: the first visible (listed, real) router at its address, else
    // its hidden router; none for a simulator or an empty address. In any connection state.
    VideohubSession* kreuzschiene(const ATEMSession& atem) const;
    // The hidden router sessions by switcher id; never listed, stored or selected.
    std::map<QUuid, VideohubSession*> versteckteKreuzschienen() const;
    // The form in which a switcher's and a router's address are compared: trimmed of
    // whitespace and line breaks, then lower-cased.
    static QString vergleichbareAdresse(const QString& address);

    // --- Recording on all recorders: over a copy of the list, one after the other, only
    // the connected ones; the occasion is read at each recorder's turn. ---
    QCoro::Task<void> startAllHyperDeckRecordings();
    QCoro::Task<void> stopAllHyperDeckRecordings();

    // Writes the device list (after reconciling the hidden routers). Does nothing while the
    // stored list is being restored.
    void save();

    // --- What the shell reads: one list per device kind for the page containers, and the
    // sidebar's group lights. Owned here. ---
    DeviceList& deviceList(DeviceGroup group) const;
    const DeviceGroupStatus& groupStatus() const;
    // What the window says about the stored settings and the simulators not restored.
    const Ablagehinweise& hinweise() const { return *m_hinweise; }

signals:
    // After a change of a list, a selection, the occasion or the hidden routers.
    void changed();
    // After any listed session announced a change of its own (forwarded).
    void entryChanged();

private:
    // A hidden router session and the end of the task that connects it.
    struct VersteckteKreuzschiene {
        std::shared_ptr<VideohubSession> sitzung;
        Waiter<void> verbindenEnde;
    };

    void restore();
    DeviceStore::Saved gespeicherteListe() const;

    // The session makers shared by the restore and the adds.
    ATEMSession* makeATEM(QUuid id, QString host, QString customName, QString discoveredName,
                          std::optional<AtemAusstattung> ausstattung, std::optional<SimulierterAtemStand> stand);
    VideohubSession* makeVideohub(QUuid id, QString host, QString customName, QString discoveredName,
                                  std::optional<VideohubModell> modell, std::optional<VideohubSnapshot> stand);
    PanelSession* makePanel(QUuid id, QString host, QString customName, QString discoveredName,
                            std::optional<PanelModell> modell, std::optional<PanelSnapshot> stand);
    HyperDeckSession* makeHyperDeck(QUuid id, QString host, QString customName, QString discoveredName,
                                    QString shortLabel, std::optional<HyperDeckModell> modell,
                                    std::optional<HyperDeckSnapshot> stand);
    // Where a real device of the group listens.
    quint16 geraetePort(DeviceGroup group, quint16 standard) const;
    // Installs the hooks every listed session gets.
    template <typename Session>
    void watch(Session& session);

    // Lists a new entry, selects it, saves, and hands it back.
    template <typename Session>
    Session* appendAndSelect(std::vector<Session*>& list, Session* session, std::optional<QUuid>& selection);
    // Deletes a simulator's records (its writers detached first), takes the entry with `id`
    // out of `list`, moves a selection that named it, and saves.
    template <typename Session>
    void takeOut(std::vector<Session*>& list, const QUuid& id, bool simulator, std::optional<QUuid>& selection);
    // What every removal shares: counted while under way, the connection ended by
    // `trennen(session)`, then the entry taken out. False when the state went meanwhile.
    template <typename Session, typename Trennen>
    QCoro::Task<bool> entfernen(Session& session, bool simulator, Trennen trennen, std::vector<Session*>& list,
                                std::optional<QUuid>& selection);
    // Counts removals of one entry under way: a removed session is deleted only once the
    // last of them has ended, so none still waits on its connection.
    void entfernungBeginnt(const QUuid& id);
    void entfernungEndet(const QUuid& id, QPointer<QObject> session);
    // Runs `step` on each connected recorder in turn. Entries added meanwhile are not
    // visited; one removed meanwhile is skipped.
    QCoro::Task<void> eachConnectedHyperDeck(std::function<QCoro::Task<void>(HyperDeckSession&)> step);
    // Hidden routers.
    VideohubSession* sichtbareKreuzschiene(const QString& vergleichbar) const;
    void atemZustandGeaendert(ATEMSession& atem);
    void kreuzschienenAbgleichen();
    void kreuzschieneSchliessen(const QUuid& atemId);

    void selectionWrite(std::optional<QUuid>& field, std::optional<QUuid> id);

    DeviceStore m_store;
    AppStateWiring m_wiring;
    const Localization& m_localization;
    // Shared with the simulators' writers, which may outlive this object.
    std::shared_ptr<SimulatorAblage> m_ablage;
    Ablagehinweise* m_hinweise; // a child

    std::vector<ATEMSession*> m_atems;
    std::vector<VideohubSession*> m_videohubs;
    std::vector<PanelSession*> m_panels;
    std::vector<HyperDeckSession*> m_hyperDecks;
    std::optional<QUuid> m_selectedATEMID;
    std::optional<QUuid> m_selectedVideohubID;
    std::optional<QUuid> m_selectedPanelID;
    std::optional<QUuid> m_selectedHyperDeckID;
    QString m_hyperDeckOccasion;
    std::map<QUuid, VersteckteKreuzschiene> m_versteckteKreuzschienen;
    bool m_isRestoring = false;
    std::map<QUuid, int> m_laufendeEntfernungen;

    std::unique_ptr<AppStateDeviceList> m_atemList;
    std::unique_ptr<AppStateDeviceList> m_videohubList;
    std::unique_ptr<AppStateDeviceList> m_panelList;
    std::unique_ptr<AppStateDeviceList> m_hyperDeckList;
    std::unique_ptr<AppStateGroupStatus> m_groupStatus;

    // Last: coroutines still waiting find the state gone before anything else goes.
    LifetimeGuard m_lifetime;
};

} // namespace velvorn
