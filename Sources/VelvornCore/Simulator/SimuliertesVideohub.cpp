/*
 * Plays a video router on a snapshot held in m_kern, with labels, routes and locks kept as
 * separate lists that are searched by port number. The commands demand a connection, check their
 * arguments in full, and only then write and report with geaendert(), so a refused command changes
 * nothing. A model switch builds the new model's start state and carries over what still fits.
 */
#include "Simulator/SimuliertesVideohub.h"

#include "Text/ControlCharacters.h"

#include <algorithm>

namespace velvorn {

namespace {

// Finds the first entry whose member `key` equals `value`, or the list's end, which callers must
// test for before dereferencing. The member pointer lets one search serve labels by index and
// routes by output.
template <typename List, typename Key>
auto firstWith(List& list, Key key, std::int64_t value)
{
    return std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.*key == value; });
}

// The validator's trimmed text; a label with a line break or another control character
// inside is refused as well, so that it can never travel into a real router later.
QString storableLabel(const QString& label)
{
    auto validation = VideohubLabelValidator::validate(label);
    if (auto* error = std::get_if<VideohubLabelValidationError>(&validation))
        throw VideohubClientError::invalidLabel(*error);
    QString trimmed = std::get<QString>(std::move(validation));
    // Looks at the trimmed text, so a line break that trimming has removed from the end does no
    // harm, while one in the middle leads to refusal.
    if (containsControlCharacter(trimmed))
        throw VideohubClientError::invalidLabel(VideohubLabelValidationError::controlCharacter());
    return trimmed;
}

ChunkedList<VideohubPortLabel> labelsCarriedOver(ChunkedList<VideohubPortLabel> fresh,
                                                 const ChunkedList<VideohubPortLabel>& old)
{
    // Walks the new list, so its size stands: old labels replace the defaults where the index
    // exists in both, and labels of ports that the new model lacks are dropped.
    for (VideohubPortLabel& label : fresh) {
        const auto previous = firstWith(old, &VideohubPortLabel::index, label.index);
        if (previous != old.end())
            label.label = previous->label;
    }
    return fresh;
}

} // namespace

SimuliertesVideohub::SimuliertesVideohub(const VideohubModell& modell)
    : SimulatorBasis(leererStand(modell), &schnappschussAnkuendigung<VideohubClientEvent, VideohubSnapshot>)
{
}

VideohubSnapshot SimuliertesVideohub::leererStand(const VideohubModell& modell)
{
    const std::int64_t inputs = modell.inputCount;
    const std::int64_t outputs = modell.outputCount;
    VideohubSnapshot snapshot;
    snapshot.device = VideohubDevice{modell.name, inputs, outputs, std::nullopt};
    // Ports count from 0 but default labels from 1, so index 0 is called "Input 1".
    for (std::int64_t i = 0; i < inputs; ++i)
        snapshot.inputLabels.push_back({i, QStringLiteral("Input %1").arg(i + 1)});
    for (std::int64_t o = 0; o < outputs; ++o) {
        snapshot.outputLabels.push_back({o, QStringLiteral("Output %1").arg(o + 1)});
        // Each output starts on the input of the same number, or on input 0 where there is none.
        // With 4 inputs and 6 outputs, outputs 0 to 3 take inputs 0 to 3, and outputs 4 and 5 take
        // input 0.
        snapshot.routes.push_back({o, o < inputs ? o : 0});
        snapshot.locks.push_back({o, VideohubLockState::unlocked});
    }
    return snapshot;
}

void SimuliertesVideohub::modellWechseln(const VideohubModell& modell)
{
    // A reference to the live snapshot, to be read only until ersetzen() below. Locks are not
    // carried over, so the outputs of the new model start unlocked.
    const VideohubSnapshot& alt = m_kern.stand();
    VideohubSnapshot neu = leererStand(modell);
    neu.inputLabels = labelsCarriedOver(std::move(neu.inputLabels), alt.inputLabels);
    neu.outputLabels = labelsCarriedOver(std::move(neu.outputLabels), alt.outputLabels);
    for (VideohubRoute& route : neu.routes) {
        const auto previous = firstWith(alt.routes, &VideohubRoute::output, route.output);
        // An old route survives only if its input exists on the new model. On a change to 12
        // inputs and 12 outputs, output 5 keeps input 7, but if it was on input 30 it falls back
        // to its default, input 5.
        if (previous != alt.routes.end() && previous->input >= 0 && previous->input < modell.inputCount)
            route.input = previous->input;
    }
    m_kern.ersetzen(std::move(neu));
}

QCoro::Task<VideohubDevice> SimuliertesVideohub::connect(QString, quint16, StopToken)
{
    const std::optional<VideohubDevice> device = m_kern.stand().device;
    // Without a device verbinden() receives a reason for failure; the dereference below relies on
    // it not returning in that case.
    m_kern.verbinden(device ? std::nullopt : std::optional(m_kern.fehlendesModellText()),
                     [](const QString& grund) { return VideohubClientError::connectionFailed(grund); });
    co_return VideohubDevice(*device);
}

QCoro::Task<void> SimuliertesVideohub::disconnect()
{
    m_kern.trennen();
    co_return;
}

QCoro::Task<VideohubSnapshot> SimuliertesVideohub::currentSnapshot()
{
    co_return VideohubSnapshot(m_kern.stand());
}

QCoro::Task<void> SimuliertesVideohub::setInputLabel(std::int64_t index, QString label)
{
    setLabel(&VideohubSnapshot::inputLabels, index, label);
    co_return;
}

QCoro::Task<void> SimuliertesVideohub::setOutputLabel(std::int64_t index, QString label)
{
    setLabel(&VideohubSnapshot::outputLabels, index, label);
    co_return;
}

// Serves both label commands; `seite` selects the input or output list of the snapshot.
void SimuliertesVideohub::setLabel(ChunkedList<VideohubPortLabel> VideohubSnapshot::*seite, std::int64_t index,
                                   const QString& label)
{
    requireConnected();
    // The text is checked before the port, so a bad label on an unknown port is reported as a bad
    // label.
    QString text = storableLabel(label);
    auto& labels = m_kern.inhalt().*seite;
    const auto found = firstWith(labels, &VideohubPortLabel::index, index);
    if (found == labels.end())
        throw VideohubClientError::unknownPort(index);
    found->label = std::move(text);
    m_kern.geaendert();
}

QCoro::Task<void> SimuliertesVideohub::setRoute(std::int64_t output, std::int64_t toInput)
{
    requireConnected();
    VideohubSnapshot& snapshot = m_kern.inhalt();
    const auto found = firstWith(snapshot.routes, &VideohubRoute::output, output);
    if (found == snapshot.routes.end())
        throw VideohubClientError::unknownPort(output);
    // Valid inputs run from 0 to inputCount - 1. Without a device there is no count to check
    // against, so any input is refused.
    if (toInput < 0 || !snapshot.device || toInput >= snapshot.device->inputCount)
        throw VideohubClientError::unknownPort(toInput);
    found->input = toInput;
    m_kern.geaendert();
    co_return;
}

QCoro::Task<void> SimuliertesVideohub::setLock(std::int64_t output, VideohubLockState state)
{
    requireConnected();
    VideohubSnapshot& snapshot = m_kern.inhalt();
    // The route list decides which outputs exist, as the start state holds one route per output.
    if (firstWith(snapshot.routes, &VideohubRoute::output, output) == snapshot.routes.end())
        throw VideohubClientError::unknownPort(output);
    // The qualification is needed: inside the class the plain name finds this member function,
    // which hides the free function that edits the lock list.
    velvorn::setLock(snapshot.locks, output, state);
    m_kern.geaendert();
    co_return;
}

void SimuliertesVideohub::requireConnected() const
{
    // The error is handed over as a callable, which lets the shared m_kern code raise this
    // client's own error type.
    m_kern.verbindungVerlangen([] { return VideohubClientError::notConnected(); });
}

} // namespace velvorn
