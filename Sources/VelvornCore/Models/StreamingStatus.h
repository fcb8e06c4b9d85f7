#pragma once

#include "Models/MediaTransportState.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>

namespace velvorn {

// What the stream is doing now.
struct StreamingStatus {
    MediaTransportState state = MediaTransportState::idle;
    std::int64_t durationSeconds = 0;
    std::int64_t droppedFrames = 0;
    std::int64_t currentBitrateBitsPerSecond = 0;

    // Idle, all counts 0: used before anything was read.
    static StreamingStatus startingValue() { return {}; }

    friend bool operator==(const StreamingStatus&, const StreamingStatus&) = default;

    QJsonObject toJson() const;
    static StreamingStatus fromJson(const QJsonValue& value, const QString& where = QStringLiteral("streamingStatus"));
};

} // namespace velvorn
