#pragma once

#include <QString>

#include <array>
#include <optional>

namespace velvorn {

// The parts of a switcher project that the user picks when saving and when restoring.
// The raw value is also the section's identity.
enum class ATEMProjectSection {
    labels,
    multiview,
    streaming,
    recording,
};

// Every case in this order.
const std::array<ATEMProjectSection, 4>& allATEMProjectSections();
// "labels", "multiview", "streaming", "recording".
QString rawValue(ATEMProjectSection section);
// The case whose raw value equals `text` exactly (case-sensitive, no trimming).
std::optional<ATEMProjectSection> atemProjectSectionFromRawValue(const QString& text);
// German name of the section, as a checklist shows it.
QString displayName(ATEMProjectSection section);
// One German line on what the section holds.
QString explanation(ATEMProjectSection section);

} // namespace velvorn
