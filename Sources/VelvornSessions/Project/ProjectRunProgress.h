#pragma once

#include <cstdint>
#include <functional>

namespace velvorn {

// How far a run into a device has got: how many commands the device has answered of those
// the run set out to send, and whether one is waiting for the device's answer now. The run
// sets no time limit; this only lets the user see where it stands.
struct ProjectRunProgress {
    std::int64_t answered = 0;
    std::int64_t total = 0;
    bool waiting = false;

    friend bool operator==(const ProjectRunProgress&, const ProjectRunProgress&) = default;
};

using ProjectRunProgressListener = std::function<void(const ProjectRunProgress&)>;

} // namespace velvorn
