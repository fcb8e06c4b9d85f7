// Construction, state hand-over, equipment change and connection of the simulated switcher.
#include "Simulator/SimulierterAtem.h"

#include "Simulator/SimulierterMultiview.h"
#include "Simulator/SimulierterSuperSource.h"
#include "Switcher/SwitcherClientError.h"

#include <algorithm>
#include <set>

namespace velvorn {

namespace {

constexpr std::size_t fensterProMultiview = 10;
// Windows 0 and 1 show program and preview; the others show the external inputs in order.
constexpr std::size_t ersteFreieFenster = 2;

MultiviewLayout leererMultiview(std::int64_t multiviewIndex, const std::vector<SwitcherInput>& externe)
{
    std::vector<std::int64_t> quellen(fensterProMultiview, 0);
    for (std::size_t k = ersteFreieFenster; k < quellen.size() && k - ersteFreieFenster < externe.size(); ++k)
        quellen[k] = externe[k - ersteFreieFenster].id;
    return simulierterMultiview(multiviewIndex, quellen);
}

template <typename T, typename Key>
const T* ersterMit(const std::vector<T>& list, Key key, std::int64_t value)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const T& item) { return item.*key == value; });
    return found == list.end() ? nullptr : &*found;
}

} // namespace

SimulierterAtem::SimulierterAtem(const AtemAusstattung& ausstattung)
    : m_inhalt(leererStand(ausstattung))
{
}

SimulierterAtem::Stand SimulierterAtem::leererStand(const AtemAusstattung& ausstattung)
{
    const std::vector<SwitcherInput> externe = ausstattung.externeEingaenge();
    Stand stand{.ausstattung = ausstattung,
                .multiviews = {},
                .superSources = {},
                .streaming = StreamingSettings::startingValue(),
                .recording = RecordingSettings::startingValue()};
    for (std::int64_t m = 0; m < ausstattung.nutzbareMultiviewAnzahl(); ++m)
        stand.multiviews.push_back(leererMultiview(m, externe));
    // The boxes show the external inputs in order, by their long names.
    std::vector<QString> boxQuellen;
    for (const SwitcherInput& input : externe)
        boxQuellen.push_back(input.longName);
    const auto& ids = ausstattung.superSourceInputIds;
    for (std::size_t i = 0; i < ids.size(); ++i)
        stand.superSources.push_back(simulierterSuperSource(std::int64_t(i), ids[i], boxQuellen));
    return stand;
}

SimulierterAtem::Stand SimulierterAtem::stand() const
{
    return m_inhalt;
}

void SimulierterAtem::uebernehmen(Stand stand)
{
    m_inhalt = std::move(stand);
    m_updates.yield(SwitcherClientEvent::inputsChanged());
    for (const MultiviewLayout& layout : m_inhalt.multiviews)
        m_updates.yield(SwitcherClientEvent::multiviewChanged(layout.multiviewIndex));
}

void SimulierterAtem::beobachten(Beobachter beiAenderung)
{
    m_beiAenderung = std::move(beiAenderung);
}

void SimulierterAtem::ausstattungWechseln(const AtemAusstattung& ausstattung)
{
    const Stand& alt = m_inhalt;
    Stand neu = leererStand(ausstattung);

    for (SwitcherInput& input : neu.ausstattung.inputs) {
        if (const SwitcherInput* vorher = ersterMit(alt.ausstattung.inputs, &SwitcherInput::id, input.id)) {
            input.longName = vorher->longName;
            input.shortName = vorher->shortName;
        }
    }
    // The routed source is kept even when the new equipment has no such input.
    for (SwitcherAuxOutput& aux : neu.ausstattung.auxOutputs) {
        if (const SwitcherAuxOutput* vorher = ersterMit(alt.ausstattung.auxOutputs, &SwitcherAuxOutput::id, aux.id)) {
            aux.longName = vorher->longName;
            aux.shortName = vorher->shortName;
            aux.sourceId = vorher->sourceId;
        }
    }
    std::set<std::int64_t> eingaenge;
    for (const SwitcherInput& input : neu.ausstattung.inputs)
        eingaenge.insert(input.id);

    // Opacity, capabilities and safe-area types start afresh; the rest carries over.
    for (MultiviewLayout& layout : neu.multiviews) {
        const MultiviewLayout* vorher = ersterMit(alt.multiviews, &MultiviewLayout::multiviewIndex, layout.multiviewIndex);
        if (!vorher)
            continue;
        layout.style = vorher->style;
        layout.programPreviewSwapped = vorher->programPreviewSwapped;
        layout.borderColor = vorher->borderColor;
        for (MultiviewWindow& window : layout.windows) {
            const MultiviewWindow* altesFenster = ersterMit(vorher->windows, &MultiviewWindow::index, window.index);
            if (!altesFenster)
                continue;
            window.showsSafeArea = altesFenster->showsSafeArea;
            window.showsAudioMeter = altesFenster->showsAudioMeter;
            window.labelVisible = altesFenster->labelVisible;
            window.borderVisible = altesFenster->borderVisible;
            if (!window.isProgramOrPreview && eingaenge.contains(altesFenster->assignedInputId))
                window.assignedInputId = altesFenster->assignedInputId;
        }
    }
    for (SuperSourceState& superSource : neu.superSources) {
        const SuperSourceState* vorher = ersterMit(alt.superSources, &SuperSourceState::index, superSource.index);
        if (!vorher)
            continue;
        superSource.boxes = vorher->boxes;
        superSource.artIsForeground = vorher->artIsForeground;
        superSource.artPreMultiplied = vorher->artPreMultiplied;
        if (eingaenge.contains(vorher->fillInputId))
            superSource.fillInputId = vorher->fillInputId;
        if (eingaenge.contains(vorher->cutInputId))
            superSource.cutInputId = vorher->cutInputId;
    }
    neu.streaming = alt.streaming;
    neu.recording = alt.recording;

    m_inhalt = std::move(neu);
    m_updates.yield(SwitcherClientEvent::inputsChanged());
    for (const MultiviewLayout& layout : m_inhalt.multiviews)
        m_updates.yield(SwitcherClientEvent::multiviewChanged(layout.multiviewIndex));
    meldeAenderung();
}

// The connection state is returned as an explicit copy: co_return moves from a member.
QCoro::Task<SwitcherConnectionState> SimulierterAtem::connectionState()
{
    co_return SwitcherConnectionState(m_state);
}

QCoro::Task<QString> SimulierterAtem::connect(QString)
{
    setState(SwitcherConnectionState::connected());
    m_updates.yield(SwitcherClientEvent::inputsChanged());
    co_return QString(m_inhalt.ausstattung.modellName);
}

QCoro::Task<void> SimulierterAtem::disconnect()
{
    setState(SwitcherConnectionState::disconnected());
    co_return;
}

SimulierterAtem::Stelle SimulierterAtem::stelleFinden(std::int64_t multiviewIndex, std::int64_t windowIndex) const
{
    const std::size_t multiview = multiviewFinden(multiviewIndex);
    const auto& windows = m_inhalt.multiviews[multiview].windows;
    const auto window = std::find_if(windows.begin(), windows.end(),
                                     [&](const MultiviewWindow& w) { return w.index == windowIndex; });
    if (window == windows.end())
        throw SwitcherClientError::operationFailed(QStringLiteral("Dieses Fenster gibt es hier nicht."));
    return {multiview, std::size_t(window - windows.begin())};
}

std::size_t SimulierterAtem::multiviewFinden(std::int64_t multiviewIndex) const
{
    const auto& multiviews = m_inhalt.multiviews;
    const auto found = std::find_if(multiviews.begin(), multiviews.end(),
                                    [&](const MultiviewLayout& layout) { return layout.multiviewIndex == multiviewIndex; });
    if (found == multiviews.end())
        throw SwitcherClientError::operationFailed(QStringLiteral("Diesen Multiview gibt es hier nicht."));
    return std::size_t(found - multiviews.begin());
}

std::size_t SimulierterAtem::superSourceFinden(std::int64_t superSourceIndex) const
{
    const auto& superSources = m_inhalt.superSources;
    const auto found = std::find_if(superSources.begin(), superSources.end(),
                                    [&](const SuperSourceState& state) { return state.index == superSourceIndex; });
    if (found == superSources.end())
        throw SwitcherClientError::operationFailed(QStringLiteral("Diesen SuperSource gibt es an diesem Mischer nicht."));
    return std::size_t(found - superSources.begin());
}

SwitcherInput& SimulierterAtem::eingangFinden(std::int64_t inputId)
{
    auto& inputs = m_inhalt.ausstattung.inputs;
    const auto found = std::find_if(inputs.begin(), inputs.end(),
                                    [&](const SwitcherInput& input) { return input.id == inputId; });
    if (found == inputs.end())
        throw SwitcherClientError::unknownInput(inputId);
    return *found;
}

bool SimulierterAtem::hatEingang(std::int64_t inputId) const
{
    return ersterMit(m_inhalt.ausstattung.inputs, &SwitcherInput::id, inputId) != nullptr;
}

void SimulierterAtem::requireConnected() const
{
    if (!m_state.isConnected())
        throw SwitcherClientError::notConnected();
}

void SimulierterAtem::setState(SwitcherConnectionState state)
{
    m_state = std::move(state);
    m_updates.yield(SwitcherClientEvent::connectionStateChanged(m_state));
}

void SimulierterAtem::eingaengeGeaendert()
{
    m_updates.yield(SwitcherClientEvent::inputsChanged());
    meldeAenderung();
}

void SimulierterAtem::multiviewGeaendert(std::int64_t multiviewIndex)
{
    m_updates.yield(SwitcherClientEvent::multiviewChanged(multiviewIndex));
    meldeAenderung();
}

void SimulierterAtem::meldeAenderung() const
{
    // A copy of the callback: it may install another one while it runs.
    if (const Beobachter callback = m_beiAenderung)
        callback(m_inhalt);
}

} // namespace velvorn
