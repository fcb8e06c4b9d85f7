/*
 * Compares recording settings and turns them into a JSON object and back. Both directions use the
 * same two keys, so a key changed on one side alone breaks reading of stored settings.
 */
#include "Models/RecordingSettings.h"

#include "Json/JsonObjectReader.h"
#include "Text/CanonicalText.h"

namespace velvorn {

bool operator==(const RecordingSettings& a, const RecordingSettings& b)
{
    return canonicallyEqual(a.filenamePrefix, b.filenamePrefix) && canonicallyEqual(a.targetDiskNames, b.targetDiskNames);
}

QJsonObject RecordingSettings::toJson() const
{
    // The callback tells jsonArrayOf how one disk name becomes a JSON value.
    return {
        {QStringLiteral("filenamePrefix"), filenamePrefix},
        {QStringLiteral("targetDiskNames"), jsonArrayOf(targetDiskNames, [](const QString& disk) { return QJsonValue(disk); })},
    };
}

RecordingSettings RecordingSettings::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    return {
        .filenamePrefix = r.string(QStringLiteral("filenamePrefix")),
        .targetDiskNames = r.list(QStringLiteral("targetDiskNames"), &jsonToString),
    };
}

} // namespace velvorn
