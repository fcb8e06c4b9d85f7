#pragma once

#include "Models/MacroPlaybackState.h"
#include "Models/RecordingStatus.h"
#include "Models/StreamingStatus.h"
#include "Models/SwitcherConnectionState.h"

#include <cstdint>
#include <variant>

namespace velvorn {

// A change a switcher client announces. Most cases carry nothing and ask the reader to
// read the switcher again.
class SwitcherClientEvent {
public:
    enum class Kind {
        connectionStateChanged, // payload: the new SwitcherConnectionState
        macroPlaybackChanged,   // payload: MacroPlaybackState
        multiviewChanged,       // payload: the multiview's index
        streamingStatusChanged, // payload: StreamingStatus
        recordingStatusChanged, // payload: RecordingStatus
        inputsChanged,          // input or aux names or routing
        macrosChanged,
        tallyChanged,
    };

    static SwitcherClientEvent connectionStateChanged(SwitcherConnectionState state);
    static SwitcherClientEvent macroPlaybackChanged(MacroPlaybackState state);
    static SwitcherClientEvent multiviewChanged(std::int64_t multiviewIndex);
    static SwitcherClientEvent streamingStatusChanged(StreamingStatus status);
    static SwitcherClientEvent recordingStatusChanged(RecordingStatus status);
    static SwitcherClientEvent inputsChanged();
    static SwitcherClientEvent macrosChanged();
    static SwitcherClientEvent tallyChanged();

    Kind kind() const { return m_kind; }

    // Payload reads; each one throws std::bad_variant_access for an event of another kind.
    const SwitcherConnectionState& connectionState() const { return std::get<SwitcherConnectionState>(m_payload); }
    const MacroPlaybackState& macroPlayback() const { return std::get<MacroPlaybackState>(m_payload); }
    std::int64_t multiviewIndex() const { return std::get<std::int64_t>(m_payload); }
    const StreamingStatus& streamingStatus() const { return std::get<StreamingStatus>(m_payload); }
    const RecordingStatus& recordingStatus() const { return std::get<RecordingStatus>(m_payload); }

    // Same case with equal payloads.
    friend bool operator==(const SwitcherClientEvent&, const SwitcherClientEvent&) = default;

private:
    using Payload = std::variant<std::monostate, SwitcherConnectionState, MacroPlaybackState, std::int64_t,
                                 StreamingStatus, RecordingStatus>;

    SwitcherClientEvent(Kind kind, Payload payload) : m_kind(kind), m_payload(std::move(payload)) {}

    Kind m_kind;
    Payload m_payload;
};

} // namespace velvorn
