// Adding and removing entries: the only way the lists change after the restore.
#include "AppState/AppState.h"

#include "AppState/SimulatorAblage.h"

#include <QTimer>

#include <type_traits>

namespace velvorn {

// The entry is listed and selected before changed() goes out, so a listener that reads the state
// from that signal finds both in place. The new entry takes the selection even when another one
// held it.
template <typename Session>
Session* AppState::appendAndSelect(std::vector<Session*>& list, Session* session, std::optional<QUuid>& selection)
{
    list.push_back(session);
    selection = session->id();
    emit changed();
    save();
    return session;
}

// Works by id, not by pointer, so a second overlapping removal of the same entry finds nothing
// left to erase and merely announces and saves again.
template <typename Session>
void AppState::takeOut(std::vector<Session*>& list, const QUuid& id, bool simulator, std::optional<QUuid>& selection)
{
    // Comes first because it makes the simulator's writers refuse this id: a state change arriving
    // during the steps below cannot bring the deleted records back.
    if (simulator)
        m_ablage->entfernen(id);
    std::vector<Session*> removed;
    // Erasing drops the pointers from the list, so the predicate gathers them on the way; the
    // sessions themselves live on until entfernungEndet has them deleted.
    std::erase_if(list, [&id, &removed](Session* session) {
        if (session->id() != id)
            return false;
        removed.push_back(session);
        return true;
    });
    // Runs after the erase, so front() is a remaining entry. With A, B, C listed and B selected,
    // removing B selects A; removing C instead leaves B selected.
    if (selection == id)
        selection = list.empty() ? std::nullopt : std::optional<QUuid>(list.front()->id());
    // A removed session still exists for at least one more turn, so both its callback and its
    // signals to this object are cut before anyone hears of the removal.
    for (Session* session : removed) {
        session->setOnChange({});
        disconnect(session, nullptr, this, nullptr);
    }
    emit changed();
    save();
}

void AppState::entfernungBeginnt(const QUuid& id)
{
    // A missing id starts at 0, so the first removal makes it 1 and a second one begun during the
    // disconnect makes it 2.
    ++m_laufendeEntfernungen[id];
}

void AppState::entfernungEndet(const QUuid& id, QPointer<QObject> session)
{
    const auto found = m_laufendeEntfernungen.find(id);
    // Only the last removal under way goes on to the deletion. With two running, the first to end
    // lowers the count from 2 to 1 and returns; the second reaches 0, so neither loses the session
    // while still working on it.
    if (found == m_laufendeEntfernungen.end() || --found->second > 0)
        return;
    m_laufendeEntfernungen.erase(found);
    // Deleted on a later turn: whoever showed it learns of the removal first, and the
    // removal's own call into it has returned.
    QTimer::singleShot(0, this, [this, session] {
        // The pointer is null if the session was destroyed before this turn, and the parent check
        // leaves alone a session that this object does not own.
        if (session && session->parent() == this)
            delete session.data();
    });
}

// Passing no equipment makes this a real switcher; addATEMSimulator fills that same argument and
// leaves the address and discovered name empty.
ATEMSession* AppState::addATEM(QString host, QString customName, QString discoveredName)
{
    return appendAndSelect(m_atems,
                           makeATEM(QUuid::createUuid(), std::move(host), std::move(customName),
                                    std::move(discoveredName), std::nullopt, std::nullopt),
                           m_selectedATEMID);
}

VideohubSession* AppState::addVideohub(QString host, QString customName, QString discoveredName)
{
    return appendAndSelect(m_videohubs,
                           makeVideohub(QUuid::createUuid(), std::move(host), std::move(customName),
                                        std::move(discoveredName), std::nullopt, std::nullopt),
                           m_selectedVideohubID);
}

PanelSession* AppState::addPanel(QString host, QString customName, QString discoveredName)
{
    return appendAndSelect(m_panels,
                           makePanel(QUuid::createUuid(), std::move(host), std::move(customName),
                                     std::move(discoveredName), std::nullopt, std::nullopt),
                           m_selectedPanelID);
}

HyperDeckSession* AppState::addHyperDeck(QString host, QString customName, QString discoveredName,
                                         QString shortLabel)
{
    return appendAndSelect(m_hyperDecks,
                           makeHyperDeck(QUuid::createUuid(), std::move(host), std::move(customName),
                                         std::move(discoveredName), std::move(shortLabel), std::nullopt, std::nullopt),
                           m_selectedHyperDeckID);
}

ATEMSession* AppState::addATEMSimulator(AtemAusstattung ausstattung, QString customName)
{
    return appendAndSelect(m_atems,
                           makeATEM(QUuid::createUuid(), QString(), std::move(customName), QString(),
                                    std::move(ausstattung), std::nullopt),
                           m_selectedATEMID);
}

VideohubSession* AppState::addVideohubSimulator(VideohubModell modell, QString customName)
{
    return appendAndSelect(m_videohubs,
                           makeVideohub(QUuid::createUuid(), QString(), std::move(customName), QString(),
                                        std::move(modell), std::nullopt),
                           m_selectedVideohubID);
}

PanelSession* AppState::addPanelSimulator(PanelModell modell, QString customName)
{
    return appendAndSelect(m_panels,
                           makePanel(QUuid::createUuid(), QString(), std::move(customName), QString(),
                                     std::move(modell), std::nullopt),
                           m_selectedPanelID);
}

// The short label comes before the model in makeHyperDeck, so the model is the sixth argument
// here, not the fifth as for the other kinds.
HyperDeckSession* AppState::addHyperDeckSimulator(HyperDeckModell modell, QString customName, QString shortLabel)
{
    return appendAndSelect(m_hyperDecks,
                           makeHyperDeck(QUuid::createUuid(), QString(), std::move(customName), QString(),
                                         std::move(shortLabel), std::move(modell), std::nullopt),
                           m_selectedHyperDeckID);
}

namespace {

// How a router or panel connection ends: the client, then the session's state. The
// session may go meanwhile (another removal of the same entry).
template <typename Session>
QCoro::Task<void> clientTrennen(Session& session)
{
    QPointer<Session> weak(&session);
    // A failed disconnect is swallowed so that the session still ends up disconnected and the
    // removal awaiting it carries on.
    try {
        co_await session.client().disconnect();
    } catch (const std::exception&) {
    }
    if (weak)
        weak->setState(SwitcherConnectionState::disconnected());
}

// Takes the task by value so that it lives in this coroutine's frame: the callers pass a temporary
// that is gone once their lambda returns.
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

// Disconnects first and takes the entry out afterwards, so it stays listed while its connection
// closes. The trennen step must not let an exception through, which would skip takeOut and leave
// the removal counted as running. The result is true once the entry is out, false if this object
// went away during the wait.
template <typename Session, typename Trennen>
QCoro::Task<bool> AppState::entfernen(Session& session, bool simulator, Trennen trennen, std::vector<Session*>& list,
                                      std::optional<QUuid>& selection)
{
    const auto alive = m_lifetime.token();
    // Id and weak pointer are taken before the first suspension, because the session reference is
    // not to be relied on afterwards.
    const QUuid id = session.id();
    const QPointer<QObject> weak(&session);
    entfernungBeginnt(id);
    co_await trennen(session);
    // The list, the selection and the counters are members of this object, so nothing below may
    // run once it is gone.
    if (!alive.alive())
        co_return false;
    // The router session a switcher keeps hidden is closed with it.
    if constexpr (std::is_same_v<Session, ATEMSession>)
        kreuzschieneSchliessen(id);
    takeOut(list, id, simulator, selection);
    entfernungEndet(id, weak);
    co_return true;
}

QCoro::Task<void> AppState::removeATEM(ATEMSession& session)
{
    co_await entfernen(
        session, session.istSimulator(), [](ATEMSession& s) { return ohneFehler(s.disconnect()); }, m_atems,
        m_selectedATEMID);
}

QCoro::Task<void> AppState::removeVideohub(VideohubSession& session)
{
    // Both values are read before the wait, since the session may already be deleted when
    // entfernen returns.
    const bool simulator = session.simuliertesModell().has_value();
    const QString adresse = vergleichbareAdresse(session.host());
    if (!co_await entfernen(session, simulator, &clientTrennen<VideohubSession>, m_videohubs, m_selectedVideohubID))
        co_return;
    // A connected switcher at this address gets its hidden router back.
    if (simulator || adresse.isEmpty())
        co_return;
    // atemZustandGeaendert can emit changed(), and a listener may then alter the list, so the loop
    // walks a copy whose pointers turn null if a session goes.
    const std::vector<QPointer<ATEMSession>> kopie(m_atems.begin(), m_atems.end());
    for (const QPointer<ATEMSession>& atem : kopie) {
        // Addresses are compared trimmed and in lower case, so "Studio.local " matches
        // "studio.local". The call opens a hidden router only if the switcher is connected and no
        // other visible router uses the address.
        if (atem && !atem->istSimulator() && vergleichbareAdresse(atem->host()) == adresse)
            atemZustandGeaendert(*atem);
    }
}

QCoro::Task<void> AppState::removePanel(PanelSession& session)
{
    co_await entfernen(session, session.simuliertesModell().has_value(), &clientTrennen<PanelSession>, m_panels,
                       m_selectedPanelID);
}

QCoro::Task<void> AppState::removeHyperDeck(HyperDeckSession& session)
{
    co_await entfernen(
        session, session.istSimulator(), [](HyperDeckSession& s) { return ohneFehler(s.disconnect()); },
        m_hyperDecks, m_selectedHyperDeckID);
}

} // namespace velvorn
