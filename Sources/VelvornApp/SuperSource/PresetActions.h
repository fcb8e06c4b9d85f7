#pragma once

#include "Models/SwitcherInput.h"
#include "SuperSource/PresetCatalog.h"
#include "SuperSource/PresetSourceAssignment.h"
#include "Text/Message.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace velvorn {

class ATEMSession;
class Localization;
class PresetSourceStore;

// The texts and rules of the action panel under the preset grid, free of widgets.
namespace PresetActions {

// What the panel works with for a preset: the stored choice, else the session's suggestion
// (no background, boxes by their source names).
PresetSourceAssignment currentAssignment(const PresetSourceStore& store, const ATEMSession& session,
                                         const PresetLayout& preset);

// One entry of a source picker; no value is "unverändert".
struct SourceEntry {
    std::optional<std::int64_t> value;
    QString text;
    friend bool operator==(const SourceEntry&, const SourceEntry&) = default;
};
// "unverändert", then "Eingang <id>" for a current id the switcher does not offer, then
// every input as "<id> — <long name>".
std::vector<SourceEntry> sourceEntries(std::optional<std::int64_t> current, const std::vector<SwitcherInput>& inputs,
                                       const Localization& texts);

// The whole entry of a preset after a choice in its background field or in a box field.
PresetSourceAssignment withBackground(PresetSourceAssignment current, std::optional<std::int64_t> background);
PresetSourceAssignment withBox(PresetSourceAssignment current, std::int64_t boxIndex,
                               std::optional<std::int64_t> input);

// "4 Fenster", for a moving preset with its number of movements and longest one.
QString beschreibung(const PresetLayout& preset, bool animiert, const Localization& texts);
// "Als Macro anlegen" or "Als 3 Macros anlegen".
QString anlegenTitel(const std::optional<PresetLayout>& preset, bool animiert, const Localization& texts);
// The note after applying: only when the switcher took the layout.
std::optional<Message> applyNote(bool succeeded, bool animiert);

} // namespace PresetActions
} // namespace velvorn
