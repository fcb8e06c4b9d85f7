#pragma once

#include <cstdint>
#include <optional>

namespace velvorn {

// What the switcher's macro player is doing. Never stored, so it has no JSON form.
struct MacroPlaybackState {
    std::optional<std::int64_t> runningIndex; // absent while no macro runs
    bool isWaitingForUser = false;
    bool isLooping = false;

    // Nothing runs: what a session shows before it has asked the switcher.
    static MacroPlaybackState idle() { return {}; }

    friend bool operator==(const MacroPlaybackState&, const MacroPlaybackState&) = default;
};

} // namespace velvorn
