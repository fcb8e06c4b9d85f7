/*
 * Builds a table from folded input names to ids and answers lookups from it. Stored names and
 * looked-up names both pass through key(), so a change to the folding there has to suit both.
 */
#include "ATEM/ATEMSourceNames.h"

#include "Text/StrictInteger.h"

namespace velvorn {

ATEMSourceNames::ATEMSourceNames(const std::vector<SwitcherInput>& inputs)
{
    for (const SwitcherInput& input : inputs) {
        m_idsByName[key(input.longName)] = input.id;
        m_idsByName[key(input.shortName)] = input.id;
    }
}

std::optional<std::int64_t> ATEMSourceNames::inputId(const QString& sourceName) const
{
    const QString lowered = key(sourceName);
    static const QString prefix = QStringLiteral("camera");
    if (lowered.startsWith(prefix)) {
        // The number is read from the name as given, after the six letters of the word.
        const QStringView number = QStringView(sourceName).mid(prefix.size());
        if (!number.isEmpty()) {
            // A remainder that does not parse, as in "Camera Left", falls through to the table, so
            // an input with that name can still be found.
            if (const auto id = parseStrictInteger(number))
                return id;
        }
    }
    const auto found = m_idsByName.find(lowered);
    if (found == m_idsByName.end())
        return std::nullopt;
    return found->second;
}

QString ATEMSourceNames::key(const QString& name)
{
    return name.toLower().normalized(QString::NormalizationForm_C);
}

} // namespace velvorn
