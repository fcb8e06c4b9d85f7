#pragma once

#include "Models/MediaTransportState.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace velvorn {

// What the recorder is doing now.
struct RecordingStatus {
    MediaTransportState state = MediaTransportState::idle;
    std::int64_t durationSeconds = 0;
    std::optional<std::int64_t> remainingRecordMinutes; // absent when the switcher gives no figure

    // Idle, 0 seconds, no remaining minutes: used before anything was read.
    static RecordingStatus startingValue() { return {}; }

    friend bool operator==(const RecordingStatus&, const RecordingStatus&) = default;

    // Absent minutes leave their key out.
    QJsonObject toJson() const;
    static RecordingStatus fromJson(const QJsonValue& value, const QString& where = QStringLiteral("recordingStatus"));
};

} // namespace velvorn
