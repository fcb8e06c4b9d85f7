/*
 * Converts a clip to and from a JSON object under the same four keys, and compares clips by id and
 * canonical text.
 */
#include "HyperDeck/HyperDeckClip.h"

#include "Json/JsonObjectReader.h"
#include "Text/CanonicalText.h"

namespace velvorn {

QJsonObject HyperDeckClip::toJson() const
{
    // The cast picks one QJsonValue constructor on platforms where std::int64_t is long and qint64
    // is long long.
    return {
        {QStringLiteral("id"), qint64(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("startTimecode"), startTimecode},
        {QStringLiteral("durationTimecode"), durationTimecode},
    };
}

HyperDeckClip HyperDeckClip::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader reader(value, where);
    // The values fill the members in declaration order, so reordering the struct's text fields
    // would swap them silently.
    return {reader.int64(QStringLiteral("id")), reader.string(QStringLiteral("name")),
            reader.string(QStringLiteral("startTimecode")), reader.string(QStringLiteral("durationTimecode"))};
}

bool operator==(const HyperDeckClip& a, const HyperDeckClip& b)
{
    return a.id == b.id && canonicallyEqual(a.name, b.name) && canonicallyEqual(a.startTimecode, b.startTimecode)
        && canonicallyEqual(a.durationTimecode, b.durationTimecode);
}

} // namespace velvorn
