/*
 * Turns a stream's status into a JSON object and back under the same four keys, which are written
 * even when a count is 0.
 */
#include "Models/StreamingStatus.h"

#include "Json/JsonObjectReader.h"

namespace velvorn {

QJsonObject StreamingStatus::toJson() const
{
    return {
        {QStringLiteral("state"), velvorn::toJson(state)},
        {QStringLiteral("durationSeconds"), qint64(durationSeconds)},
        {QStringLiteral("droppedFrames"), qint64(droppedFrames)},
        {QStringLiteral("currentBitrateBitsPerSecond"), qint64(currentBitrateBitsPerSecond)},
    };
}

StreamingStatus StreamingStatus::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    // The state is fetched as a raw value and handed to its own parser, together with its key
    // name.
    return {
        .state = mediaTransportStateFromJson(r.required(QStringLiteral("state")), QStringLiteral("state")),
        .durationSeconds = r.int64(QStringLiteral("durationSeconds")),
        .droppedFrames = r.int64(QStringLiteral("droppedFrames")),
        .currentBitrateBitsPerSecond = r.int64(QStringLiteral("currentBitrateBitsPerSecond")),
    };
}

} // namespace velvorn
