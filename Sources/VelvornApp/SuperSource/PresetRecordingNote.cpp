#include "SuperSource/PresetRecordingNote.h"

#include "Sprache/Localization.h"
#include "Text/FormatString.h"

namespace velvorn {

std::optional<QString> presetRecordingNote(std::int64_t startPlatz, std::int64_t anzahl, const Localization& texts)
{
    if (anzahl <= 0)
        return std::nullopt;
    if (anzahl == 1)
        return formatted(texts.text(QStringLiteral("Macro auf Platz %@ angelegt.")), {QString::number(startPlatz)});
    return formatted(texts.text(QStringLiteral("Macros auf Platz %1$@ bis %2$@ angelegt.")),
                     {QString::number(startPlatz), QString::number(startPlatz + anzahl - 1)});
}

} // namespace velvorn
