/*
 * Connects and disconnects the client and fills the published fields from its reads. connect() and
 * disconnect() each take a new generation number and publish their outcome only while that number
 * is still the newest. A successful connect, a full refresh and a change of simulated equipment
 * all run the same chain of reads. The reads go through attempt(), which turns a client error into
 * a published text or into nothing, so one failed read does not keep the next from running. The
 * media pool is outside the chain and has its own call.
 */
#include "ATEM/ATEMSession.h"
#include "Sprache/Localization.h"

#include <algorithm>

namespace velvorn {

QCoro::Task<void> ATEMSession::connect()
{
    const auto alive = m_lifetime.token();
    const auto client = m_client;
    // Counted before the wait. If this call gets 5 and a disconnect during the wait makes it 6,
    // isCurrent(5) is false and nothing more is published here.
    const auto generation = ++m_connectionGeneration;
    setErrorMessage(std::nullopt);
    writeState(SwitcherConnectionState::connecting());
    QString productName;
    // CancellationError has two sources here: the session going away, which ensureAlive() passes
    // on, and a newer call overtaking this one, which ends quietly.
    try {
        productName = co_await alive(client->connect(m_host));
    } catch (const CancellationError&) {
        // Overtaken by a newer connect or disconnect, which publishes its own outcome.
        alive.ensureAlive();
        co_return;
    } catch (const Error& error) {
        // An overtaken connect must not show its error or mark as disconnected a switcher that a
        // newer connect is still reaching.
        if (isCurrent(generation)) {
            // The text goes first, so whoever hears of the state change already finds the reason.
            setErrorMessage(error.messageValue());
            writeState(SwitcherConnectionState::disconnected());
        }
        co_return;
    }
    // Success needs the same check, because the client may answer after a newer call has begun.
    if (!isCurrent(generation))
        co_return;
    // The session never writes connected itself: that comes with the client's event.
    publish(m_productName, std::move(productName));
    // Comes after the product name is stored, so the owner saves the new one.
    notifyChange();
    co_await alive(refreshAll(generation));
}

QCoro::Task<void> ATEMSession::disconnect()
{
    const auto alive = m_lifetime.token();
    const auto client = m_client;
    // Counting before the wait makes a pending connect stale at once, and a connect begun during
    // the wait keeps its own state from being overwritten below.
    const auto generation = ++m_connectionGeneration;
    co_await alive(client->disconnect());
    if (!isCurrent(generation))
        co_return;
    // Everything read so far stays on display.
    publish(m_productName, QString());
    writeState(SwitcherConnectionState::disconnected());
}

QCoro::Task<void> ATEMSession::fullRefresh()
{
    const auto alive = m_lifetime.token();
    // Without a generation the chain runs to its end, even if a connect begins meanwhile.
    co_await alive(refreshAll(std::nullopt));
}

QCoro::Task<void> ATEMSession::refreshAll(std::optional<std::uint64_t> connectGeneration)
{
    using Step = QCoro::Task<void> (ATEMSession::*)();
    static constexpr Step steps[] = {
        &ATEMSession::refreshInputs,    &ATEMSession::refreshMacros,       &ATEMSession::refreshAuxOutputs,
        &ATEMSession::refreshMacroPlayback, &ATEMSession::refreshMultiview, &ATEMSession::refreshSuperSources,
        &ATEMSession::refreshTally,     &ATEMSession::refreshStreaming,    &ATEMSession::refreshRecording,
    };
    const auto alive = m_lifetime.token();
    for (const Step step : steps) {
        // Checked between reads, not during one. If a newer connect begins during the third read,
        // that read still publishes its result, and the fourth is not started.
        if (connectGeneration && !isCurrent(*connectGeneration))
            co_return;
        co_await alive((this->*step)());
    }
}

// On failure the field keeps its old value and only the error text changes. Success leaves an
// older error text standing, since only commands and new operations clear it.
template <typename T>
QCoro::Task<void> ATEMSession::refreshField(QCoro::Task<T> (SwitcherClient::*read)(), T ATEMSession::*field)
{
    const auto alive = m_lifetime.token();
    auto result = co_await alive(attempt(((*m_client).*read)(), &ATEMSession::m_errorMessage));
    if (result)
        publish(this->*field, std::move(*result));
}

QCoro::Task<void> ATEMSession::refreshInputs()
{
    return refreshField(&SwitcherClient::fetchInputs, &ATEMSession::m_inputs);
}

QCoro::Task<void> ATEMSession::refreshMacros()
{
    return refreshField(&SwitcherClient::fetchMacros, &ATEMSession::m_macros);
}

QCoro::Task<void> ATEMSession::refreshAuxOutputs()
{
    return refreshField(&SwitcherClient::fetchAuxOutputs, &ATEMSession::m_auxOutputs);
}

QCoro::Task<void> ATEMSession::refreshMacroPlayback()
{
    return refreshField(&SwitcherClient::macroPlaybackState, &ATEMSession::m_macroPlayback);
}

QCoro::Task<void> ATEMSession::refreshTally()
{
    return refreshField(&SwitcherClient::fetchTallyStates, &ATEMSession::m_tally);
}

QCoro::Task<void> ATEMSession::refreshMultiview()
{
    const auto alive = m_lifetime.token();
    auto layouts = co_await alive(attempt(m_client->fetchMultiviews(), &ATEMSession::m_errorMessage));
    if (!layouts)
        co_return;
    // The list is published before the selection is corrected. In between, the old index may match
    // nothing, and multiview() then falls back to the first entry.
    publish(m_multiviews, std::move(*layouts));
    const bool selectionExists = std::any_of(m_multiviews.begin(), m_multiviews.end(), [&](const MultiviewLayout& m) {
        return m.multiviewIndex == m_selectedMultiviewIndex;
    });
    // With 2 selected and only 0 and 1 read, the selection moves to 0. An empty list also gives 0.
    if (!selectionExists)
        setSelectedMultiviewIndex(m_multiviews.empty() ? 0 : m_multiviews.front().multiviewIndex);
}

QCoro::Task<void> ATEMSession::refreshSuperSources()
{
    const auto alive = m_lifetime.token();
    auto superSources = co_await alive(attempt(m_client->fetchSuperSources(), nullptr));
    if (!superSources) {
        // Nothing to show, and nothing to say: the designer simply has no SuperSource.
        publish(m_superSources, {});
        // Returns before the selection check, so the chosen index survives a failed read and
        // applies again once that SuperSource is back.
        co_return;
    }
    publish(m_superSources, std::move(*superSources));
    const bool selectionExists = std::any_of(m_superSources.begin(), m_superSources.end(),
                                             [&](const SuperSourceState& s) { return s.index == m_selectedSuperSourceIndex; });
    if (!selectionExists)
        setSelectedSuperSourceIndex(m_superSources.empty() ? 0 : m_superSources.front().index);
}

// If the settings cannot be read, the status is not asked for and keeps its old value.
template <typename Settings, typename Status>
QCoro::Task<void> ATEMSession::refreshTransport(QCoro::Task<Settings> (SwitcherClient::*readSettings)(),
                                                Settings ATEMSession::*settings,
                                                QCoro::Task<Status> (SwitcherClient::*readStatus)(),
                                                Status ATEMSession::*status, Report notice)
{
    const auto alive = m_lifetime.token();
    auto newSettings = co_await alive(attempt(((*m_client).*readSettings)(), notice));
    if (!newSettings)
        co_return;
    publish(this->*settings, std::move(*newSettings));
    // A failed status read keeps the settings just written.
    auto newStatus = co_await alive(attempt(((*m_client).*readStatus)(), notice));
    if (!newStatus)
        co_return;
    publish(this->*status, std::move(*newStatus));
    // Cleared only after both reads succeeded, so a notice from either one stays until a complete
    // pass.
    publish(this->*notice, std::nullopt);
}

QCoro::Task<void> ATEMSession::refreshStreaming()
{
    return refreshTransport(&SwitcherClient::fetchStreamingSettings, &ATEMSession::m_streamingSettings,
                            &SwitcherClient::fetchStreamingStatus, &ATEMSession::m_streamingStatus,
                            &ATEMSession::m_streamingNotice);
}

QCoro::Task<void> ATEMSession::refreshRecording()
{
    return refreshTransport(&SwitcherClient::fetchRecordingSettings, &ATEMSession::m_recordingSettings,
                            &SwitcherClient::fetchRecordingStatus, &ATEMSession::m_recordingStatus,
                            &ATEMSession::m_recordingNotice);
}

QCoro::Task<void> ATEMSession::refreshMediaPool()
{
    const auto alive = m_lifetime.token();
    auto mediaPool = co_await alive(attempt(m_client->fetchMediaPool(), nullptr));
    // A failed attempt() gives an empty optional, which replaces the field as it is, so an
    // outdated pool does not stay on display.
    publish(m_mediaPool, std::move(mediaPool));
}

QCoro::Task<void> ATEMSession::ausstattungWechseln(AtemAusstattung ausstattung)
{
    if (!m_simulator)
        co_return;
    const auto alive = m_lifetime.token();
    // The simulator stores its new state itself before the owner hears of the equipment.
    m_simulator->ausstattungWechseln(ausstattung);
    // Copied now because the next line moves the equipment away, and its name could no longer be
    // relied on.
    const QString modellName = ausstattung.modellName;
    writeEquipment(std::move(ausstattung));
    publish(m_productName, modellName);
    co_await alive(refreshAll(std::nullopt));
}

std::optional<AtemAusstattung> ATEMSession::ausstattungAbnehmen() const
{
    if (!m_state.isConnected() || istSimulator())
        return std::nullopt;
    std::vector<std::int64_t> superSourceInputIds;
    for (const auto& superSource : m_superSources)
        superSourceInputIds.push_back(superSource.inputId);
    // The product name can still be empty while connected: the state comes with the client's
    // event, the name only when connect() gets its answer. The entry's display name stands in
    // then. The media pool is empty unless refreshMediaPool() has read one.
    return AtemAusstattung::von(m_productName.isEmpty() ? displayName() : m_productName, m_inputs, m_auxOutputs,
                                superSourceInputIds, std::int64_t(m_multiviews.size()), m_mediaPool);
}

} // namespace velvorn
