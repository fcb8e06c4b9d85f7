/*
 * Turns the router's snapshot into the texts, numbers and colours of a routing row. The functions
 * keep no state and search the snapshot's lists by port number, with a fallback for whatever the
 * router did not report. RoutingRow chains them: currentInput() finds the input and sourceText()
 * names it, lockState() feeds the symbol, the colour, isEditable() and requestedLock().
 */
#include "Videohub/RoutingRowValues.h"

#include "UI/DisplayNumber.h"
#include "UI/Theme.h"

#include <algorithm>

namespace velvorn::RoutingRowValues {

namespace {

// Matches the port number, not the position in the list, and gives null when there is none. The
// pointer leads into the list passed in, so it must not outlive it.
const VideohubPortLabel* findLabel(const ChunkedList<VideohubPortLabel>& labels, std::int64_t index)
{
    const auto found = std::find_if(labels.begin(), labels.end(),
                                    [index](const VideohubPortLabel& label) { return label.index == index; });
    return found == labels.end() ? nullptr : &*found;
}

QString entryText(const VideohubPortLabel& label)
{
    return label.label.isEmpty() ? QStringLiteral("Eingang ") + displayNumber(label.index) : label.label;
}

} // namespace

QString outputLabel(const VideohubSnapshot& snapshot, std::int64_t output)
{
    // An empty label is returned as it is, unlike an input's, which entryText() replaces with a
    // numbered name.
    if (const VideohubPortLabel* label = findLabel(snapshot.outputLabels, output))
        return label->label;
    return QStringLiteral("Ausgang ") + displayNumber(output);
}

std::int64_t currentInput(const VideohubSnapshot& snapshot, std::int64_t output)
{
    const auto found = std::find_if(snapshot.routes.begin(), snapshot.routes.end(),
                                    [output](const VideohubRoute& route) { return route.output == output; });
    // Without a reported route, output 7 counts as fed by input 7. If no input label has that
    // number, sourceText() then gives an empty text.
    return found == snapshot.routes.end() ? output : found->input;
}

VideohubLockState lockState(const VideohubSnapshot& snapshot, std::int64_t output)
{
    return lockOf(snapshot.locks, output).value_or(VideohubLockState::unlocked);
}

VideohubLockState requestedLock(VideohubLockState shown)
{
    return shown == VideohubLockState::ownedByUs ? VideohubLockState::unlocked : VideohubLockState::ownedByUs;
}

bool isEditable(VideohubLockState state)
{
    return state != VideohubLockState::lockedByOther;
}

std::vector<SourceEntry> sources(const VideohubSnapshot& snapshot)
{
    std::vector<SourceEntry> entries;
    entries.reserve(snapshot.inputLabels.size());
    for (const VideohubPortLabel& label : snapshot.inputLabels)
        entries.push_back({label.index, entryText(label)});
    return entries;
}

QString sourceText(const VideohubSnapshot& snapshot, std::int64_t input)
{
    const VideohubPortLabel* label = findLabel(snapshot.inputLabels, input);
    return label ? entryText(*label) : QString();
}

QString lockSymbol(VideohubLockState state)
{
    return state == VideohubLockState::ownedByUs ? QStringLiteral("lock.fill") : QStringLiteral("lock.open");
}

const QColor& lockColor(VideohubLockState state)
{
    switch (state) {
    case VideohubLockState::unlocked: return Theme::textSecondary();
    case VideohubLockState::ownedByUs: return Theme::success();
    case VideohubLockState::lockedByOther: return Theme::danger();
    case VideohubLockState::other: break;
    }
    // Reached for the state `other`, which has no colour of its own.
    return Theme::accent();
}

} // namespace velvorn::RoutingRowValues
