// Construction, state hand-over, equipment change and connection of the simulated switcher.
#include "Simulator/SimulierterAtem.h"

#include "Simulator/SimulierterMultiview.h"
#include "Simulator/SimulierterSuperSource.h"
#include "Switcher/SwitcherClientError.h"

#include <algorithm>
#include <set>

namespace velvorn {

namespace {

// Builds the simulated switcher's state from an equipment, rebuilds it when the equipment changes,
// and supplies the lookups and change notices on which the operations rest. The state lives in
// m_kern: stand() reads it, inhalt() edits it, and the ...Geaendert helpers pass the finished
// change on with its events. The finders turn a device number into a vector position and throw
// when nothing matches, so an operation can fail before it has written anything. An equipment
// change assembles a complete new state beside the old one and swaps it in as the last step.
constexpr std::size_t fensterProMultiview = 10;
// Windows 0 and 1 show program and preview; the others show the external inputs in order.
constexpr std::size_t ersteFreieFenster = 2;

MultiviewLayout leererMultiview(std::int64_t multiviewIndex, const std::vector<SwitcherInput>& externe)
{
    std::vector<std::int64_t> quellen(fensterProMultiview, 0);
    // The subtraction cannot wrap because k starts at 2. With three external inputs, windows 2, 3
    // and 4 take externe[0] to externe[2] and windows 5 to 9 stay at 0; with more than eight,
    // those from the ninth on get no window.
    for (std::size_t k = ersteFreieFenster; k < quellen.size() && k - ersteFreieFenster < externe.size(); ++k)
        quellen[k] = externe[k - ersteFreieFenster].id;
    return simulierterMultiview(multiviewIndex, quellen);
}

// Searches by a member pointer, so one function serves inputs, aux outputs, multiviews, windows
// and SuperSources. The first match wins when a number occurs twice. The result points into `list`
// and must not be used after that list is changed or replaced; null means no match.
template <typename T, typename Key>
const T* ersterMit(const std::vector<T>& list, Key key, std::int64_t value)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const T& item) { return item.*key == value; });
    return found == list.end() ? nullptr : &*found;
}

} // namespace

SimulierterAtem::SimulierterAtem(const AtemAusstattung& ausstattung)
    : SimulatorBasis(leererStand(ausstattung), &SimulierterAtem::ankuendigung)
{
}

std::vector<SwitcherClientEvent> SimulierterAtem::ankuendigung(const Stand& stand)
{
    std::vector<SwitcherClientEvent> events{SwitcherClientEvent::inputsChanged()};
    // Carries the multiview's own number, not its position in the vector. A state with two
    // multiviews gives three events, the inputs first.
    for (const MultiviewLayout& layout : stand.multiviews)
        events.push_back(SwitcherClientEvent::multiviewChanged(layout.multiviewIndex));
    return events;
}

SimulierterAtem::Stand SimulierterAtem::leererStand(const AtemAusstattung& ausstattung)
{
    const std::vector<SwitcherInput> externe = ausstattung.externeEingaenge();
    Stand stand{.ausstattung = ausstattung,
                .multiviews = {},
                .superSources = {},
                .streaming = StreamingSettings::startingValue(),
                .recording = RecordingSettings::startingValue()};
    // Numbers run from 0 without gaps, so in a fresh state a multiview's number equals its
    // position. A count of 0 leaves the list empty.
    for (std::int64_t m = 0; m < ausstattung.nutzbareMultiviewAnzahl(); ++m)
        stand.multiviews.push_back(leererMultiview(m, externe));
    // The boxes show the external inputs in order, by their long names.
    std::vector<QString> boxQuellen;
    for (const SwitcherInput& input : externe)
        boxQuellen.push_back(input.longName);
    const auto& ids = ausstattung.superSourceInputIds;
    // Two different numbers go in: i is the SuperSource's own index, ids[i] the input number under
    // which the equipment lists it.
    for (std::size_t i = 0; i < ids.size(); ++i)
        stand.superSources.push_back(simulierterSuperSource(std::int64_t(i), ids[i], boxQuellen));
    return stand;
}

SimulierterAtem::Stand SimulierterAtem::stand() const
{
    return m_kern.stand();
}

// Has no connection check, so it also works while disconnected. Starts from the defaults of the
// new equipment and copies back what has a counterpart in the old state; whatever is not copied
// below keeps its new default.
void SimulierterAtem::ausstattungWechseln(const AtemAusstattung& ausstattung)
{
    const Stand& alt = m_kern.stand();
    Stand neu = leererStand(ausstattung);

    // Matches by number, not by position. The old names are taken even if nobody had changed them,
    // so an input that exists in both equipments keeps the old equipment's name and not the new
    // default.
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
    // The input numbers the new equipment really has. Window, fill and cut sources are tested
    // against it below, so that none is carried over to an input that no longer exists.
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
            // If the window showed input 12 and the new equipment ends at 8, it keeps the source
            // leererStand gave it. The same test holds for 0, which carries over only if the new
            // equipment lists an input 0.
            if (!window.isProgramOrPreview && eingaenge.contains(altesFenster->assignedInputId))
                window.assignedInputId = altesFenster->assignedInputId;
        }
    }
    for (SuperSourceState& superSource : neu.superSources) {
        const SuperSourceState* vorher = ersterMit(alt.superSources, &SuperSourceState::index, superSource.index);
        if (!vorher)
            continue;
        // Boxes are taken over whole, without a look at the inputs. Fill and cut are tested
        // separately, so one can carry over while the other falls back to its default.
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

    // `alt` refers to the state that is replaced here, so everything needed from it has to be
    // copied before this call.
    m_kern.ersetzen(std::move(neu));
}

// The host is ignored: whatever is passed, the same in-memory switcher connects and answers with
// its model name.
QCoro::Task<QString> SimulierterAtem::connect(QString)
{
    m_kern.verbinden({SwitcherClientEvent::inputsChanged()});
    co_return QString(m_kern.stand().ausstattung.modellName);
}

QCoro::Task<void> SimulierterAtem::disconnect()
{
    m_kern.trennen();
    co_return;
}

// Looks for the multiview first, so when both numbers are wrong the error speaks of the multiview.
// Returns positions instead of a reference, and the caller reaches the writable window through
// inhalt().
SimulierterAtem::Stelle SimulierterAtem::stelleFinden(std::int64_t multiviewIndex, std::int64_t windowIndex) const
{
    const std::size_t multiview = multiviewFinden(multiviewIndex);
    const auto& windows = m_kern.stand().multiviews[multiview].windows;
    const auto window = std::find_if(windows.begin(), windows.end(),
                                     [&](const MultiviewWindow& w) { return w.index == windowIndex; });
    if (window == windows.end())
        throw SwitcherClientError::operationFailed(QStringLiteral("Dieses Fenster gibt es hier nicht."));
    return {multiview, std::size_t(window - windows.begin())};
}

std::size_t SimulierterAtem::multiviewFinden(std::int64_t multiviewIndex) const
{
    const auto& multiviews = m_kern.stand().multiviews;
    const auto found = std::find_if(multiviews.begin(), multiviews.end(),
                                    [&](const MultiviewLayout& layout) { return layout.multiviewIndex == multiviewIndex; });
    if (found == multiviews.end())
        throw SwitcherClientError::operationFailed(QStringLiteral("Diesen Multiview gibt es hier nicht."));
    return std::size_t(found - multiviews.begin());
}

std::size_t SimulierterAtem::superSourceFinden(std::int64_t superSourceIndex) const
{
    const auto& superSources = m_kern.stand().superSources;
    const auto found = std::find_if(superSources.begin(), superSources.end(),
                                    [&](const SuperSourceState& state) { return state.index == superSourceIndex; });
    if (found == superSources.end())
        throw SwitcherClientError::operationFailed(QStringLiteral("Diesen SuperSource gibt es an diesem Mischer nicht."));
    return std::size_t(found - superSources.begin());
}

// Both lists are searched before anything is written, so an unknown number leaves the names
// untouched.
void SimulierterAtem::namenSetzen(std::int64_t inputId, const QString& name, bool longName)
{
    const AtemAusstattung& ausstattung = m_kern.stand().ausstattung;
    const bool istEingang = ersterMit(ausstattung.inputs, &SwitcherInput::id, inputId) != nullptr;
    const bool istAux = ersterMit(ausstattung.auxOutputs, &SwitcherAuxOutput::id, inputId) != nullptr;
    if (!istEingang && !istAux)
        throw SwitcherClientError::unknownInput(inputId);
    const auto setzen = [&](auto& liste) {
        for (auto& eintrag : liste)
            if (eintrag.id == inputId) {
                (longName ? eintrag.longName : eintrag.shortName) = name;
                // Leaves only the lambda: the first match in this list is named, and the call for
                // the other list still follows.
                return;
            }
    };
    setzen(m_kern.inhalt().ausstattung.inputs);
    setzen(m_kern.inhalt().ausstattung.auxOutputs);
}

// Looks at the inputs alone: an aux output's number counts only if it is listed there too, and so
// does 0.
bool SimulierterAtem::hatEingang(std::int64_t inputId) const
{
    return ersterMit(m_kern.stand().ausstattung.inputs, &SwitcherInput::id, inputId) != nullptr;
}

void SimulierterAtem::requireConnected() const
{
    m_kern.verbindungVerlangen([] { return SwitcherClientError::notConnected(); });
}

void SimulierterAtem::eingaengeGeaendert()
{
    m_kern.geaendert({SwitcherClientEvent::inputsChanged()});
}

void SimulierterAtem::multiviewGeaendert(std::int64_t multiviewIndex)
{
    m_kern.geaendert({SwitcherClientEvent::multiviewChanged(multiviewIndex)});
}

void SimulierterAtem::einstellungenGeaendert()
{
    // No event exists for these settings, but the call is still needed: it triggers the callback
    // through which the owner learns of the new state.
    m_kern.geaendert({});
}

} // namespace velvorn
