// Adding and removing entries: the only way the lists change after the restore.
#include "AppState.h"

#include "SimulatorAblage.h"

#include <QTimer>

namespace velvorn {

// The shared end of every add. The session is in the list and selected before changed() goes out,
// so a listener that reads both finds them in agreement, and save() runs with the new entry in
// place.
template <typename Session>
void AppState::appendAndSelect(std::vector<Session*>& list, Session* session, std::optional<QUuid>& selection)
{
    list.push_back(session);
    selection = session->id();
    emit changed();
    save();
}

// The shared end of every removal. It works by id, not by session, because the session may already
// be gone after the wait for its connection. If another removal of the same entry came first,
// nothing matches and no session is deleted twice.
template <typename Session>
void AppState::takeOut(std::vector<Session*>& list, const QUuid& id, bool simulator, std::optional<QUuid>& selection)
{
    if (simulator)
        m_ablage->entfernen(id);
    // erase_if only drops the pointers from the list, so they are collected here for the detaching
    // and deletion below.
    std::vector<Session*> removed;
    std::erase_if(list, [&id, &removed](Session* session) {
        if (session->id() != id)
            return false;
        removed.push_back(session);
        return true;
    });
    // Only a removed selection moves, and it goes to the first entry left: with A, B, C and B
    // selected, removing B selects A, while removing C leaves B. An emptied list leaves no
    // selection.
    if (selection == id)
        selection = list.empty() ? std::nullopt : std::optional<QUuid>(list.front()->id());
    // The session lives on until its timer fires, so its callback and its signals to this object
    // are cut first; nothing it still does can then reach the lists.
    for (Session* session : removed) {
        session->setOnChange({});
        disconnect(session, nullptr, this, nullptr);
        // Deleted on a later turn: whoever showed it learns of the removal first.
        QTimer::singleShot(0, this, [gone = QPointer<Session>(session)] { delete gone.data(); });
    }
    emit changed();
    save();
}

ATEMSession* AppState::addATEM(QString host, QString customName, QString discoveredName)
{
    // The first nullopt is the place of the simulated equipment: an entry added by host has none,
    // while addATEMSimulator fills it.
    ATEMSession* session = makeATEM(QUuid::createUuid(), std::move(host), std::move(customName),
                                    std::move(discoveredName), std::nullopt, std::nullopt);
    appendAndSelect(m_atems, session, m_selectedATEMID);
    return session;
}

VideohubSession* AppState::addVideohub(QString host, QString customName, QString discoveredName)
{
    VideohubSession* session = makeVideohub(QUuid::createUuid(), std::move(host), std::move(customName),
                                            std::move(discoveredName), std::nullopt, std::nullopt);
    appendAndSelect(m_videohubs, session, m_selectedVideohubID);
    return session;
}

PanelSession* AppState::addPanel(QString host, QString customName, QString discoveredName)
{
    PanelSession* session = makePanel(QUuid::createUuid(), std::move(host), std::move(customName),
                                      std::move(discoveredName), std::nullopt, std::nullopt);
    appendAndSelect(m_panels, session, m_selectedPanelID);
    return session;
}

HyperDeckSession* AppState::addHyperDeck(QString host, QString customName, QString discoveredName,
                                         QString shortLabel)
{
    // Unlike the other make calls, this one takes the short label between the discovered name and
    // the simulated model.
    HyperDeckSession* session = makeHyperDeck(QUuid::createUuid(), std::move(host), std::move(customName),
                                              std::move(discoveredName), std::move(shortLabel), std::nullopt,
                                              std::nullopt);
    appendAndSelect(m_hyperDecks, session, m_selectedHyperDeckID);
    return session;
}

ATEMSession* AppState::addATEMSimulator(AtemAusstattung ausstattung, QString customName)
{
    // A simulator has no network address, so host and discovered name stay empty and the equipment
    // takes their part.
    ATEMSession* session = makeATEM(QUuid::createUuid(), QString(), std::move(customName), QString(),
                                    std::move(ausstattung), std::nullopt);
    appendAndSelect(m_atems, session, m_selectedATEMID);
    return session;
}

VideohubSession* AppState::addVideohubSimulator(VideohubModell modell, QString customName)
{
    VideohubSession* session = makeVideohub(QUuid::createUuid(), QString(), std::move(customName), QString(),
                                            std::move(modell), std::nullopt);
    appendAndSelect(m_videohubs, session, m_selectedVideohubID);
    return session;
}

PanelSession* AppState::addPanelSimulator(PanelModell modell, QString customName)
{
    PanelSession* session = makePanel(QUuid::createUuid(), QString(), std::move(customName), QString(),
                                      std::move(modell), std::nullopt);
    appendAndSelect(m_panels, session, m_selectedPanelID);
    return session;
}

HyperDeckSession* AppState::addHyperDeckSimulator(HyperDeckModell modell, QString customName, QString shortLabel)
{
    HyperDeckSession* session = makeHyperDeck(QUuid::createUuid(), QString(), std::move(customName), QString(),
                                              std::move(shortLabel), std::move(modell), std::nullopt);
    appendAndSelect(m_hyperDecks, session, m_selectedHyperDeckID);
    return session;
}

namespace {

// How a router or panel connection ends: the client, then the session's state. The
// session may go meanwhile (another removal of the same entry).
template <typename Session>
QCoro::Task<void> clientTrennen(Session& session)
{
    // The reference may dangle once the coroutine resumes, so after the wait the session is
    // reached only through this pointer.
    QPointer<Session> weak(&session);
    try {
        // A failed disconnect is swallowed, so the state below becomes disconnected whether or not
        // the client ended cleanly.
        co_await session.client().disconnect();
    } catch (const std::exception&) {
    }
    if (weak)
        weak->setState(SwitcherConnectionState::disconnected());
}

// Waits for a session's own disconnect and swallows its exceptions, so that a failure cannot keep
// the entry from being removed. The task is taken by value and so lives in this coroutine's frame
// until it has finished.
template <typename Task>
QCoro::Task<void> ohneFehler(Task task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception&) {
        // Ending a connection reports nothing; a session gone meanwhile is no error here.
    }
}

} // namespace

QCoro::Task<void> AppState::removeATEM(ATEMSession& session)
{
    // The token tells after the wait whether this AppState still exists; without that check the
    // code below could touch freed members.
    const auto alive = m_lifetime.token();
    // Whatever is needed later is copied before the wait, since the session may be deleted during
    // it. The reference is not used again afterwards.
    const QUuid id = session.id();
    const bool simulator = session.istSimulator();
    co_await ohneFehler(session.disconnect());
    if (!alive.alive())
        co_return;
    kreuzschieneSchliessen(id);
    takeOut(m_atems, id, simulator, m_selectedATEMID);
}

QCoro::Task<void> AppState::removeVideohub(VideohubSession& session)
{
    const auto alive = m_lifetime.token();
    const QUuid id = session.id();
    const bool simulator = session.simuliertesModell().has_value();
    // Taken in comparable form before the wait, because the host cannot be read from a session
    // that may be gone.
    const QString adresse = vergleichbareAdresse(session.host());
    co_await clientTrennen(session);
    if (!alive.alive())
        co_return;
    // The router leaves the list before the switchers are looked at, so none of them still finds
    // it there.
    takeOut(m_videohubs, id, simulator, m_selectedVideohubID);
    // A connected switcher at this address gets its hidden router back.
    if (simulator || adresse.isEmpty())
        co_return;
    // The copy keeps the loop valid should a call change m_atems, and the QPointers turn null for
    // switchers deleted on the way.
    const std::vector<QPointer<ATEMSession>> kopie(m_atems.begin(), m_atems.end());
    for (const QPointer<ATEMSession>& atem : kopie) {
        if (atem && !atem->istSimulator() && vergleichbareAdresse(atem->host()) == adresse)
            atemZustandGeaendert(*atem);
    }
}

QCoro::Task<void> AppState::removePanel(PanelSession& session)
{
    // The same pattern as the other removals: token and copies first, then the wait, then only the
    // id.
    const auto alive = m_lifetime.token();
    const QUuid id = session.id();
    const bool simulator = session.simuliertesModell().has_value();
    co_await clientTrennen(session);
    if (!alive.alive())
        co_return;
    takeOut(m_panels, id, simulator, m_selectedPanelID);
}

QCoro::Task<void> AppState::removeHyperDeck(HyperDeckSession& session)
{
    const auto alive = m_lifetime.token();
    const QUuid id = session.id();
    const bool simulator = session.istSimulator();
    // The session's own disconnect is used here, as for switchers, so clientTrennen with its
    // explicit state change is not needed.
    co_await ohneFehler(session.disconnect());
    if (!alive.alive())
        co_return;
    takeOut(m_hyperDecks, id, simulator, m_selectedHyperDeckID);
}

} // namespace velvorn
