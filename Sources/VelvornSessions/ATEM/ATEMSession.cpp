#include "ATEM/ATEMSession.h"

#include "Simulator/SimulierterAtem.h"
#include "Sprache/Localization.h"
#include "Text/Whitespace.h"

#include <QMetaObject>

#include <algorithm>

namespace velvorn {

namespace {

std::shared_ptr<AtemSimulatorControl> simulatorFor(const AtemAusstattung& ausstattung,
                                                   const AtemSimulatorWiring& simulators)
{
    std::shared_ptr<AtemSimulatorControl> made =
        simulators.make ? simulators.make(ausstattung) : std::make_unique<SimulierterAtem>(ausstattung);
    if (!made)
        throw std::logic_error("a simulated switcher needs its simulator");
    return made;
}

} // namespace

ATEMSession::ATEMSession(QUuid id, QString host, QString customName, QString discoveredName,
                         std::shared_ptr<SwitcherClient> client, const Localization& texts, QObject* parent)
    : ATEMSession(id, std::move(host), std::move(customName), std::move(discoveredName), std::move(client), nullptr,
                  std::nullopt, texts, parent)
{
    Q_ASSERT(m_client);
    QMetaObject::invokeMethod(this, [this] { listen(); }, Qt::QueuedConnection);
}

ATEMSession::ATEMSession(QUuid id, QString host, QString customName, QString discoveredName,
                         AtemAusstattung simulierteAusstattung, std::optional<SimulierterAtemStand> gespeicherterStand,
                         const Localization& texts, AtemSimulatorWiring simulators, QObject* parent)
    : ATEMSession(id, std::move(host), std::move(customName), std::move(discoveredName), nullptr,
                  simulatorFor(simulierteAusstattung, simulators), simulierteAusstattung, texts, parent)
{
    // Both tasks start once the creating code is back in the event loop, so the owner can
    // set its callbacks first; the start task goes first.
    QMetaObject::invokeMethod(
        this,
        [this, saved = std::move(gespeicherterStand), store = std::move(simulators.store)]() mutable {
            startSimulator(std::move(saved), std::move(store));
        },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, [this] { listen(); }, Qt::QueuedConnection);
}

ATEMSession::ATEMSession(QUuid id, QString host, QString customName, QString discoveredName,
                         std::shared_ptr<SwitcherClient> client, std::shared_ptr<AtemSimulatorControl> simulator,
                         std::optional<AtemAusstattung> simulierteAusstattung, const Localization& texts,
                         QObject* parent)
    : QObject(parent)
    , m_id(id)
    , m_host(std::move(host))
    , m_customName(std::move(customName))
    , m_discoveredName(std::move(discoveredName))
    , m_simulierteAusstattung(std::move(simulierteAusstattung))
    , m_client(simulator ? std::shared_ptr<SwitcherClient>(simulator) : std::move(client))
    , m_simulator(simulator.get())
    , m_texts(texts)
{
}

void ATEMSession::setHost(QString host)
{
    publish(m_host, std::move(host));
    notifyChange();
}

void ATEMSession::setCustomName(QString customName)
{
    publish(m_customName, std::move(customName));
    notifyChange();
}

void ATEMSession::setDiscoveredName(QString discoveredName)
{
    publish(m_discoveredName, std::move(discoveredName));
    notifyChange();
}

void ATEMSession::setErrorMessage(std::optional<Message> message)
{
    publish(m_errorMessage, std::move(message));
}

void ATEMSession::setSelectedMultiviewIndex(std::int64_t index)
{
    publish(m_selectedMultiviewIndex, index);
}

void ATEMSession::setSelectedSuperSourceIndex(std::int64_t index)
{
    publish(m_selectedSuperSourceIndex, index);
}

QString ATEMSession::displayName() const
{
    if (const QString trimmed = trimmingWhitespaceAndNewlines(m_customName); !trimmed.isEmpty())
        return trimmed;
    if (m_simulierteAusstattung)
        return m_simulierteAusstattung->modellName;
    if (!m_productName.isEmpty())
        return m_productName;
    if (!m_discoveredName.isEmpty())
        return m_discoveredName;
    // Line breaks count as content here: only blanks make an address empty.
    if (!trimmingWhitespace(m_host).isEmpty())
        return m_host;
    return m_texts.text(QStringLiteral("Neuer Switcher"));
}

std::optional<MultiviewLayout> ATEMSession::multiview() const
{
    if (m_multiviews.empty())
        return std::nullopt;
    const auto selected = std::find_if(m_multiviews.begin(), m_multiviews.end(), [&](const MultiviewLayout& layout) {
        return layout.multiviewIndex == m_selectedMultiviewIndex;
    });
    return selected != m_multiviews.end() ? *selected : m_multiviews.front();
}

std::optional<TallyState> ATEMSession::tallyState(std::int64_t inputId) const
{
    const auto found =
        std::find_if(m_tally.begin(), m_tally.end(), [&](const TallyState& tally) { return tally.inputId == inputId; });
    if (found == m_tally.end())
        return std::nullopt;
    return *found;
}

void ATEMSession::writeState(SwitcherConnectionState state)
{
    const bool differs = !(state == m_state);
    publish(m_state, std::move(state));
    if (differs && m_onZustandGeaendert)
        m_onZustandGeaendert();
}

void ATEMSession::writeEquipment(AtemAusstattung ausstattung)
{
    publish(m_simulierteAusstattung, std::optional(std::move(ausstattung)));
    notifyChange();
}

void ATEMSession::notifyChange() const
{
    if (m_onChange)
        m_onChange();
}

QCoro::Task<void> ATEMSession::startSimulator(std::optional<SimulierterAtemStand> gespeicherterStand,
                                              std::function<void(const QUuid&, const SimulierterAtemStand&)> store)
{
    const auto alive = m_lifetime.token();
    const bool restored = gespeicherterStand.has_value();
    if (restored)
        m_simulator->uebernehmen(std::move(*gespeicherterStand));
    if (store) {
        // Only a living session's simulator writes to the store: the client may outlive the
        // session (a page holds it), and once the entry is removed (and its stored state
        // deleted), a change still under way must not bring it back.
        m_simulator->beobachten([alive, id = m_id, store](const SimulierterAtemStand& stand) {
            if (alive.alive())
                store(id, stand);
        });
        // A simulator made just now is in the store from its creation on.
        if (!restored)
            store(m_id, m_simulator->stand());
    }

    const auto generation = ++m_connectionGeneration;
    try {
        // The product name is not kept: the equipment names a simulated switcher.
        co_await alive(m_client->connect(QString()));
    } catch (const CancellationError&) {
        alive.ensureAlive();
        co_return;
    } catch (const Error&) {
        // A simulator does not fail to connect; if it did, the session stays disconnected.
        co_return;
    }
    // Reading everything now publishes the simulator's own streaming, recording, aux and
    // macro state instead of the starting values, which a transfer would otherwise copy.
    if (isCurrent(generation))
        co_await alive(refreshAll(generation));
}

QCoro::Task<void> ATEMSession::listen()
{
    const auto alive = m_lifetime.token();
    // The session keeps the client, so the stream lives as long as the session does; a
    // session gone meanwhile ends the loop before the stream is touched again.
    auto& updates = m_client->updates();
    try {
        for (;;) {
            auto event = co_await alive(updates.next());
            if (!event)
                co_return;
            co_await alive(handle(std::move(*event)));
        }
    } catch (const CancellationError&) {
        // The session is gone.
    }
}

QCoro::Task<void> ATEMSession::handle(SwitcherClientEvent event)
{
    const auto alive = m_lifetime.token();
    switch (event.kind()) {
    case SwitcherClientEvent::Kind::connectionStateChanged:
        writeState(event.connectionState());
        break;
    case SwitcherClientEvent::Kind::macroPlaybackChanged:
        publish(m_macroPlayback, event.macroPlayback());
        break;
    case SwitcherClientEvent::Kind::multiviewChanged:
        // Every multiview is read again, whichever one changed.
        co_await alive(refreshMultiview());
        break;
    case SwitcherClientEvent::Kind::streamingStatusChanged:
        publish(m_streamingStatus, event.streamingStatus());
        break;
    case SwitcherClientEvent::Kind::recordingStatusChanged:
        publish(m_recordingStatus, event.recordingStatus());
        break;
    case SwitcherClientEvent::Kind::inputsChanged:
        co_await alive(refreshInputs());
        break;
    case SwitcherClientEvent::Kind::macrosChanged:
        co_await alive(refreshMacros());
        break;
    case SwitcherClientEvent::Kind::tallyChanged:
        co_await alive(refreshTally());
        break;
    }
}

} // namespace velvorn
