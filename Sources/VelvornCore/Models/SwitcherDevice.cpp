/*
 * Compares known switchers and turns them into a JSON object and back; the identity travels as
 * hyphenated upper-case text.
 */
#include "Models/SwitcherDevice.h"

#include "Json/JsonObjectReader.h"
#include "Models/UuidText.h"
#include "Text/CanonicalText.h"

namespace velvorn {

bool operator==(const SwitcherDevice& a, const SwitcherDevice& b)
{
    return a.id == b.id && canonicallyEqual(a.name, b.name) && canonicallyEqual(a.host, b.host)
        && canonicallyEqual(a.modelName, b.modelName);
}

QJsonObject SwitcherDevice::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), uuidText(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("host"), host},
    };
    // A name that is present but empty is still written; only an absent one is skipped.
    if (modelName)
        object.insert(QStringLiteral("modelName"), *modelName);
    return object;
}

SwitcherDevice SwitcherDevice::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    // jsonToUuid() throws on a malformed identity, so no device comes back with a made-up id.
    return {
        .id = jsonToUuid(r.required(QStringLiteral("id")), QStringLiteral("id")),
        .name = r.string(QStringLiteral("name")),
        .host = r.string(QStringLiteral("host")),
        .modelName = r.optionalString(QStringLiteral("modelName")),
    };
}

} // namespace velvorn
