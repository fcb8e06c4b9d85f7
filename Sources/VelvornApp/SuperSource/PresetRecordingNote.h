#pragma once

#include "Text/Message.h"

#include <cstdint>
#include <optional>

namespace velvorn {

// The note after recording a preset from the slot the user chose (counted from 1):
// "Macro auf Platz 5 angelegt." for one macro, "Macros auf Platz 5 bis 7 angelegt." for
// several; none when nothing was recorded, so the page keeps its previous note.
std::optional<Message> presetRecordingNote(std::int64_t startPlatz, std::int64_t anzahl);

} // namespace velvorn
