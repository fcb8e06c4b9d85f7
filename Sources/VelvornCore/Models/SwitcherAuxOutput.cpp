/*
 * Compares aux outputs and turns them into a JSON object and back, with both directions sharing
 * four key names.
 */
#include "Models/SwitcherAuxOutput.h"

#include "Json/JsonObjectReader.h"
#include "Text/CanonicalText.h"

namespace velvorn {

bool operator==(const SwitcherAuxOutput& a, const SwitcherAuxOutput& b)
{
    // The routed source counts too: the same output switched from source 1 to source 2 compares
    // unequal. Ids are tested first, so texts are compared only when they match.
    return a.id == b.id && canonicallyEqual(a.longName, b.longName) && canonicallyEqual(a.shortName, b.shortName)
        && a.sourceId == b.sourceId;
}

QJsonObject SwitcherAuxOutput::toJson() const
{
    return {
        {QStringLiteral("id"), qint64(id)},
        {QStringLiteral("longName"), longName},
        {QStringLiteral("shortName"), shortName},
        {QStringLiteral("sourceId"), qint64(sourceId)},
    };
}

SwitcherAuxOutput SwitcherAuxOutput::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    return {
        .id = r.int64(QStringLiteral("id")),
        .longName = r.string(QStringLiteral("longName")),
        .shortName = r.string(QStringLiteral("shortName")),
        .sourceId = r.int64(QStringLiteral("sourceId")),
    };
}

} // namespace velvorn
