#pragma once

#include <QString>

#include <array>
#include <optional>

namespace velvorn {

// The parts of a router project that the user picks when saving and when restoring.
// The raw value is also the section's identity.
enum class VideohubProjectSection {
    labels,
    routing,
    locks,
};

// Every case in this order.
const std::array<VideohubProjectSection, 3>& allVideohubProjectSections();
// "labels", "routing", "locks".
QString rawValue(VideohubProjectSection section);
// The case whose raw value equals `text` exactly (case-sensitive, no trimming).
std::optional<VideohubProjectSection> videohubProjectSectionFromRawValue(const QString& text);
// German name of the section, as a checklist shows it.
QString displayName(VideohubProjectSection section);
// One German line on what the section holds.
QString explanation(VideohubProjectSection section);

} // namespace velvorn
