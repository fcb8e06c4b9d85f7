#include "Models/RecordingSettings.h"

#include "Json/JsonObjectReader.h"
#include "Models/CanonicalEquality.h"

namespace velvorn {

bool operator==(const RecordingSettings& a, const RecordingSettings& b)
{
    return canonicallyEqual(a.filenamePrefix, b.filenamePrefix) && canonicallyEqual(a.targetDiskNames, b.targetDiskNames);
}

QJsonObject RecordingSettings::toJson() const
{
    QJsonArray disks;
    for (const QString& disk : targetDiskNames)
        disks.append(disk);
    return {
        {QStringLiteral("filenamePrefix"), filenamePrefix},
        {QStringLiteral("targetDiskNames"), disks},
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
