#pragma once

#include <QString>

#include <vector>

namespace velvorn {

// What a restore, a reset or a transfer did, as lines to show: each list in the order its
// lines arose. Lines are only ever appended; the same text may stand twice.
struct ProjectApplyReport {
    std::vector<QString> changed;  // values the device took
    std::vector<QString> skipped;  // values left out: no such input, multiview or port, or another client's lock
    std::vector<QString> problems; // why nothing was sent, or what the device refused and why

    friend bool operator==(const ProjectApplyReport&, const ProjectApplyReport&) = default;
};

} // namespace velvorn
