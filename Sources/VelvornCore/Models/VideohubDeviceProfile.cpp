/*
 * Compares known routers and turns them into a JSON object and back, the identity travelling as
 * hyphenated text.
 */
#include "Models/VideohubDeviceProfile.h"

#include "Json/JsonObjectReader.h"
#include "Models/UuidText.h"
#include "Text/CanonicalText.h"

namespace velvorn {

bool operator==(const VideohubDeviceProfile& a, const VideohubDeviceProfile& b)
{
    // The port counts: the same host on another port is a different profile.
    return a.id == b.id && canonicallyEqual(a.name, b.name) && canonicallyEqual(a.host, b.host) && a.port == b.port;
}

QJsonObject VideohubDeviceProfile::toJson() const
{
    return {
        {QStringLiteral("id"), uuidText(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("host"), host},
        {QStringLiteral("port"), qint64(port)},
    };
}

VideohubDeviceProfile VideohubDeviceProfile::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    // The port is read as a 64-bit number; no TCP port range is applied here.
    return {
        .id = jsonToUuid(r.required(QStringLiteral("id")), QStringLiteral("id")),
        .name = r.string(QStringLiteral("name")),
        .host = r.string(QStringLiteral("host")),
        .port = r.int64(QStringLiteral("port")),
    };
}

} // namespace velvorn
