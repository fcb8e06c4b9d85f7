/*
 * Turns a recorder's status into a JSON object and back under the same key names.
 */
#include "Models/RecordingStatus.h"

#include "Json/JsonObjectReader.h"

namespace velvorn {

QJsonObject RecordingStatus::toJson() const
{
    // The namespace is needed: a bare toJson would find this member, which takes no argument.
    QJsonObject object{
        {QStringLiteral("state"), velvorn::toJson(state)},
        {QStringLiteral("durationSeconds"), qint64(durationSeconds)},
    };
    // Tests presence, not value: 0 minutes left is still written as 0.
    if (remainingRecordMinutes)
        object.insert(QStringLiteral("remainingRecordMinutes"), qint64(*remainingRecordMinutes));
    return object;
}

RecordingStatus RecordingStatus::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    return {
        .state = mediaTransportStateFromJson(r.required(QStringLiteral("state")), QStringLiteral("state")),
        .durationSeconds = r.int64(QStringLiteral("durationSeconds")),
        .remainingRecordMinutes = r.optionalInteger<std::int64_t>(QStringLiteral("remainingRecordMinutes")),
    };
}

} // namespace velvorn
