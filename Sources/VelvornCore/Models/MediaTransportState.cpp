/*
 * Translates transport states to and from their texts through one table that both directions scan,
 * with the JSON functions built on those two lookups.
 */
#include "Models/MediaTransportState.h"

#include "Json/JsonValues.h"

namespace velvorn {

namespace {

struct Entry {
    MediaTransportState state;
    const char* text;
};

// A new enumerator needs a row here. Without one, rawValue returns a null string for it and its
// text is refused on reading.
constexpr Entry entries[] = {
    {MediaTransportState::idle, "idle"},
    {MediaTransportState::connecting, "connecting"},
    {MediaTransportState::active, "active"},
    {MediaTransportState::stopping, "stopping"},
    {MediaTransportState::error, "error"},
};

} // namespace

QString rawValue(MediaTransportState state)
{
    for (const Entry& entry : entries) {
        if (entry.state == state)
            return QString::fromLatin1(entry.text);
    }
    return {};
}

std::optional<MediaTransportState> mediaTransportStateFromRawValue(const QString& text)
{
    for (const Entry& entry : entries) {
        if (text == QLatin1String(entry.text))
            return entry.state;
    }
    return std::nullopt;
}

QJsonValue toJson(MediaTransportState state)
{
    return rawValue(state);
}

MediaTransportState mediaTransportStateFromJson(const QJsonValue& value, const QString& where)
{
    if (const auto state = mediaTransportStateFromRawValue(jsonToString(value, where)))
        return *state;
    // A text outside the table, such as "Active" with a capital letter, ends in an exception
    // rather than in a default state.
    throw JsonReadError(Message(QStringLiteral("„%@“ ist kein bekannter Zustand"), {where}));
}

} // namespace velvorn
