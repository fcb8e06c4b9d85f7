#include "ATEM/ATEMSession.h"

#include "Sprache/Localization.h"
#include "SuperSource/Maskenwerk.h"
#include "SuperSource/SuperSourceRules.h"
#include "Switcher/SwitcherClientError.h"

#include <algorithm>
#include <limits>

// The SuperSource designer's operations. Like every command they report failures only as
// the published error text; unlike most they also tell their caller whether they worked,
// so that a page can confirm only what actually reached the switcher.

namespace velvorn {

namespace {

// One switcher macro to be recorded from a preset.
struct PresetRecording {
    QString name;
    std::vector<SuperSourceRecordingStep> steps;
};

std::vector<PresetRecording> recordingsOf(const PresetLayout& preset, const PresetSourceAssignment& assignment)
{
    if (!preset.isAnimated())
        return {{preset.id, {SuperSourceRules::staticRecordingStep(preset, assignment)}}};
    std::vector<PresetRecording> recordings;
    for (const SuperSourceMacro& macro : *preset.macros) {
        auto steps = SuperSourceRules::recordingSteps(macro);
        // Only the first movement sets the sources; the others move the boxes only.
        if (recordings.empty())
            steps = SuperSourceRules::withSources(std::move(steps), assignment);
        recordings.push_back({preset.id + QLatin1Char(' ') + macro.name, std::move(steps)});
    }
    return recordings;
}

} // namespace

std::optional<SuperSourceState> ATEMSession::activeSuperSource() const
{
    const auto selected = std::find_if(m_superSources.begin(), m_superSources.end(),
                                       [&](const SuperSourceState& s) { return s.index == m_selectedSuperSourceIndex; });
    if (selected != m_superSources.end())
        return *selected;
    if (!m_superSources.empty())
        return m_superSources.front();
    return std::nullopt;
}

std::map<std::int64_t, std::int64_t> ATEMSession::sourceIds(const PresetLayout& preset) const
{
    return SuperSourceRules::suggestedSourceIds(preset, m_inputs);
}

QCoro::Task<bool> ATEMSession::applyPreset(PresetLayout preset, PresetSourceAssignment assignment)
{
    const auto alive = m_lifetime.token();
    publish(m_errorMessage, std::nullopt);
    // The assigned boxes get their inputs; the others keep theirs on the switcher.
    const bool applied = co_await alive(command(m_client->applySuperSourceLayout(
        m_selectedSuperSourceIndex, preset.boxes, false, assignment.boxes, assignment.background)));
    if (applied)
        co_await alive(refreshSuperSources());
    co_return applied;
}

QCoro::Task<bool> ATEMSession::applyBoxes(std::vector<SuperSourceBox> boxes, bool setSources)
{
    const auto alive = m_lifetime.token();
    publish(m_errorMessage, std::nullopt);
    // Sent live while the user drags: no read-back, the builder keeps its own boxes.
    co_return co_await alive(command(m_client->applySuperSourceLayout(m_selectedSuperSourceIndex, std::move(boxes),
                                                                      setSources, {}, std::nullopt)));
}

QCoro::Task<std::int64_t> ATEMSession::recordPreset(PresetLayout preset, std::int64_t startingAtMacroIndex,
                                                    PresetSourceAssignment assignment)
{
    const auto alive = m_lifetime.token();
    publish(m_errorMessage, std::nullopt);
    const std::vector<PresetRecording> recordings = recordingsOf(preset, assignment);
    const auto count = std::int64_t(recordings.size());
    if (startingAtMacroIndex > std::numeric_limits<std::int64_t>::max() - (count - 1)) {
        publish(m_errorMessage, SwitcherClientError::unknownMacro(startingAtMacroIndex).messageValue());
        co_return 0;
    }
    const QString description = QStringLiteral("Brunvik Layouts — ") + preset.id;
    for (std::int64_t i = 0; i < count; ++i) {
        const PresetRecording& recording = recordings[std::size_t(i)];
        // The selection is read per macro: a change meanwhile applies to the macros still to come.
        const bool recorded = co_await alive(command(m_client->recordSuperSourceMacro(
            startingAtMacroIndex + i, recording.name, description, m_selectedSuperSourceIndex, recording.steps)));
        if (!recorded)
            co_return 0;
    }
    co_await alive(refreshMacros());
    co_return count;
}

QCoro::Task<bool> ATEMSession::setSuperSourceArt(std::int64_t fillInputId, bool foreground)
{
    const auto alive = m_lifetime.token();
    const std::int64_t key = SuperSourceRules::keySourceFor(fillInputId, m_inputs);
    const bool set = co_await alive(
        command(m_client->setSuperSourceArt(m_selectedSuperSourceIndex, fillInputId, key, foreground, true)));
    if (set)
        co_await alive(refreshSuperSources());
    co_return set;
}

QCoro::Task<bool> ATEMSession::maskeLaden(Maskenentwurf entwurf, std::int64_t aufPlatz, std::int64_t mediaPlayer)
{
    const auto alive = m_lifetime.token();
    // Looked up before anything reaches the switcher: a still for a player that does not
    // exist would only be left behind in the media pool.
    const std::optional<std::int64_t> fill = SuperSourceRules::mediaPlayerFill(mediaPlayer, m_inputs);
    if (!fill) {
        publish(m_errorMessage, Message(QStringLiteral("Diesen Media Player gibt es an diesem Mischer nicht.")));
        co_return false;
    }

    const auto pool = co_await alive(attempt(m_client->fetchMediaPool(), &ATEMSession::m_errorMessage));
    if (!pool)
        co_return false;
    std::optional<StillImage> still = Maskenwerk::zeichne(entwurf, pool->frameWidth, pool->frameHeight);
    if (!still) {
        publish(m_errorMessage, Message(QStringLiteral("Die Maske ließ sich nicht zeichnen.")));
        co_return false;
    }

    const QString name = m_texts.text(deutscherName(entwurf.form));
    if (!co_await alive(command(m_client->uploadStill(aufPlatz, name, std::move(*still)))))
        co_return false;
    if (!co_await alive(command(m_client->setMediaPlayer(mediaPlayer, aufPlatz))))
        co_return false;
    const bool artSet = co_await alive(setSuperSourceArt(*fill, true));
    // The still is in the pool either way.
    co_await alive(refreshMediaPool());
    co_return artSet;
}

} // namespace velvorn
