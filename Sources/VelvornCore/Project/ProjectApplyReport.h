#pragma once

#include "Text/Message.h"

#include <vector>

namespace velvorn {

// What a restore, a reset or a transfer did, as lines to show: each list in the order its
// lines arose. Lines are messages, worded in the window's language whenever they are shown.
// Lines are only ever appended; the same line may stand twice.
struct ProjectApplyReport {
    std::vector<Message> changed;  // values the device took
    std::vector<Message> skipped;  // values left out: no such input, multiview or port, or another client's lock
    std::vector<Message> problems; // why nothing was sent, or what the device refused and why

    friend bool operator==(const ProjectApplyReport&, const ProjectApplyReport&) = default;
};

} // namespace velvorn
