/*
 * Maps switcher source kinds to their raw texts and back through one table, from which the list of
 * all kinds is also copied. JSON writing and reading go through the same lookups.
 */
#include "Models/SwitcherPortType.h"

#include "Json/JsonValues.h"

namespace velvorn {

namespace {

struct Entry {
    SwitcherPortType type;
    const char* text;
};

// Rows follow the enum's declaration order, because allSwitcherPortTypes() returns them as they
// stand here.
constexpr Entry entries[] = {
    {SwitcherPortType::external, "external"},
    {SwitcherPortType::black, "black"},
    {SwitcherPortType::colorBars, "colorBars"},
    {SwitcherPortType::colorGenerator, "colorGenerator"},
    {SwitcherPortType::mediaPlayerFill, "mediaPlayerFill"},
    {SwitcherPortType::mediaPlayerCut, "mediaPlayerCut"},
    {SwitcherPortType::superSource, "superSource"},
    {SwitcherPortType::meOutput, "meOutput"},
    {SwitcherPortType::auxOutput, "auxOutput"},
    {SwitcherPortType::keyCutOutput, "keyCutOutput"},
    {SwitcherPortType::multiview, "multiview"},
    {SwitcherPortType::audioMonitor, "audioMonitor"},
    {SwitcherPortType::externalDirect, "externalDirect"},
    {SwitcherPortType::unknown, "unknown"},
};

} // namespace

const std::array<SwitcherPortType, 14>& allSwitcherPortTypes()
{
    static const std::array<SwitcherPortType, 14> all = [] {
        std::array<SwitcherPortType, 14> result{};
        // The bound is the array's 14, not the table's length: a new kind needs a row and a larger
        // size wherever 14 stands, or the last row is left out of the list.
        for (std::size_t i = 0; i < result.size(); ++i)
            result[i] = entries[i].type;
        return result;
    }();
    return all;
}

QString rawValue(SwitcherPortType type)
{
    for (const Entry& entry : entries) {
        if (entry.type == type)
            return QString::fromLatin1(entry.text);
    }
    // Reached only by a value without a row.
    return QStringLiteral("unknown");
}

std::optional<SwitcherPortType> switcherPortTypeFromRawValue(const QString& text)
{
    for (const Entry& entry : entries) {
        if (text == QLatin1String(entry.text))
            return entry.type;
    }
    return std::nullopt;
}

QJsonValue toJson(SwitcherPortType type)
{
    return rawValue(type);
}

SwitcherPortType switcherPortTypeFromJson(const QJsonValue& value, const QString& where)
{
    const QString text = jsonToString(value, where);
    // The text "unknown" has a row of its own and is accepted.
    if (const auto type = switcherPortTypeFromRawValue(text))
        return *type;
    throw JsonReadError(Message(QStringLiteral("„%@“ ist keine bekannte Quellenart"), {where}));
}

} // namespace velvorn
