/*
 * Wraps each change a switcher client announces into an event whose kind and variant payload are
 * set together in one factory. The payload reads test only which alternative is held, not the
 * kind, so the pairing made here is what lets a reader switch on the kind and then fetch the
 * payload. Kinds without a payload hold std::monostate, which makes two events of the same such
 * kind equal.
 */
#include "Switcher/SwitcherClientEvent.h"

namespace velvorn {

SwitcherClientEvent SwitcherClientEvent::connectionStateChanged(SwitcherConnectionState state)
{
    return {Kind::connectionStateChanged, std::move(state)};
}

SwitcherClientEvent SwitcherClientEvent::macroPlaybackChanged(MacroPlaybackState state)
{
    return {Kind::macroPlaybackChanged, state};
}

SwitcherClientEvent SwitcherClientEvent::multiviewChanged(std::int64_t multiviewIndex)
{
    return {Kind::multiviewChanged, multiviewIndex};
}

SwitcherClientEvent SwitcherClientEvent::streamingStatusChanged(StreamingStatus status)
{
    return {Kind::streamingStatusChanged, status};
}

SwitcherClientEvent SwitcherClientEvent::recordingStatusChanged(RecordingStatus status)
{
    return {Kind::recordingStatusChanged, status};
}

SwitcherClientEvent SwitcherClientEvent::inputsChanged()
{
    return {Kind::inputsChanged, std::monostate{}};
}

SwitcherClientEvent SwitcherClientEvent::macrosChanged()
{
    return {Kind::macrosChanged, std::monostate{}};
}

SwitcherClientEvent SwitcherClientEvent::tallyChanged()
{
    return {Kind::tallyChanged, std::monostate{}};
}

} // namespace velvorn
