// The hidden routers: while a real switcher is connected, one router session to its own
// address, unless a visible router entry already uses that address.
#include "AppState/AppState.h"

#include "Session/LaterTurn.h"

namespace velvorn {

namespace {

QCoro::Task<void> verbinden(std::shared_ptr<VideohubSession> sitzung, Waiter<void> ende)
{
    // A failure stays on the session as its error text.
    co_await sitzung->connect();
    ende.resume();
    // The session is not released inside the connection's own call.
    co_await LaterTurn();
}

// Waits for the connect to end first, so that no connect under way is left with an open
// connection after the close.
QCoro::Task<void> schliessen(std::shared_ptr<VideohubSession> sitzung, Waiter<void> ende)
{
    co_await ende;
    try {
        co_await sitzung->client().disconnect();
    } catch (const std::exception&) {
    }
    sitzung->setState(SwitcherConnectionState::disconnected());
    co_await LaterTurn();
}

} // namespace

QString AppState::vergleichbareAdresse(const QString& address)
{
    return address.trimmed().toLower();
}

VideohubSession* AppState::sichtbareKreuzschiene(const QString& vergleichbar) const
{
    for (VideohubSession* router : m_videohubs) {
        if (!router->simuliertesModell() && vergleichbareAdresse(router->host()) == vergleichbar)
            return router;
    }
    return nullptr;
}

VideohubSession* AppState::kreuzschiene(const ATEMSession& atem) const
{
    if (atem.istSimulator())
        return nullptr;
    const QString adresse = vergleichbareAdresse(atem.host());
    if (adresse.isEmpty())
        return nullptr;
    if (VideohubSession* sichtbar = sichtbareKreuzschiene(adresse))
        return sichtbar;
    const auto found = m_versteckteKreuzschienen.find(atem.id());
    if (found != m_versteckteKreuzschienen.end() && vergleichbareAdresse(found->second.sitzung->host()) == adresse)
        return found->second.sitzung.get();
    return nullptr;
}

std::map<QUuid, VideohubSession*> AppState::versteckteKreuzschienen() const
{
    std::map<QUuid, VideohubSession*> sessions;
    for (const auto& [id, eintrag] : m_versteckteKreuzschienen)
        sessions.emplace(id, eintrag.sitzung.get());
    return sessions;
}

void AppState::atemZustandGeaendert(ATEMSession& atem)
{
    kreuzschienenAbgleichen();
    if (!atem.state().isConnected() || atem.istSimulator())
        return;
    const QString adresse = vergleichbareAdresse(atem.host());
    if (adresse.isEmpty() || m_versteckteKreuzschienen.contains(atem.id()) || sichtbareKreuzschiene(adresse))
        return;
    // The address as typed, only trimmed: the letters keep their case.
    auto sitzung = std::make_shared<VideohubSession>(
        QUuid::createUuid(), atem.host().trimmed(), QString(), QString(), std::nullopt, std::nullopt, m_localization,
        VideohubSimulatorWiring{}, geraetePort(DeviceGroup::videohub, VideohubSession::standardPort));
    VersteckteKreuzschiene eintrag{sitzung, Waiter<void>()};
    verbinden(sitzung, eintrag.verbindenEnde);
    m_versteckteKreuzschienen.emplace(atem.id(), std::move(eintrag));
    emit changed();
}

void AppState::kreuzschienenAbgleichen()
{
    std::vector<QUuid> schliessen;
    for (const auto& [id, eintrag] : m_versteckteKreuzschienen) {
        const QString adresse = vergleichbareAdresse(eintrag.sitzung->host());
        const ATEMSession* atem = this->atem(id);
        const bool behalten = atem && !atem->istSimulator() && atem->state().isConnected()
            && vergleichbareAdresse(atem->host()) == adresse && !sichtbareKreuzschiene(adresse);
        if (!behalten)
            schliessen.push_back(id);
    }
    for (const QUuid& id : schliessen)
        kreuzschieneSchliessen(id);
}

void AppState::kreuzschieneSchliessen(const QUuid& atemId)
{
    const auto found = m_versteckteKreuzschienen.find(atemId);
    if (found == m_versteckteKreuzschienen.end())
        return;
    VersteckteKreuzschiene eintrag = std::move(found->second);
    m_versteckteKreuzschienen.erase(found);
    schliessen(std::move(eintrag.sitzung), std::move(eintrag.verbindenEnde));
    emit changed();
}

} // namespace velvorn
