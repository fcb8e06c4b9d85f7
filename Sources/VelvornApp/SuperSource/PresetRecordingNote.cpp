/*
 * Words the note from the first slot and the number of macros; a negative count is treated like
 * zero.
 */
#include "SuperSource/PresetRecordingNote.h"

namespace velvorn {

std::optional<Message> presetRecordingNote(std::int64_t startPlatz, std::int64_t anzahl)
{
    if (anzahl <= 0)
        return std::nullopt;
    if (anzahl == 1)
        return Message(QStringLiteral("Macro auf Platz %@ angelegt."), {QString::number(startPlatz)});
    // The range includes both ends, hence the minus one.
    return Message(QStringLiteral("Macros auf Platz %1$@ bis %2$@ angelegt."),
                   {QString::number(startPlatz), QString::number(startPlatz + anzahl - 1)});
}

} // namespace velvorn
