#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace velvorn {

// State of a stream or a recording; its text is its JSON form.
enum class MediaTransportState {
    idle,
    connecting,
    active,
    stopping,
    error,
};

QString rawValue(MediaTransportState state);

// Exactly the five texts (case-sensitive, no trimming); any other text gives none.
std::optional<MediaTransportState> mediaTransportStateFromRawValue(const QString& text);

QJsonValue toJson(MediaTransportState state);
MediaTransportState mediaTransportStateFromJson(const QJsonValue& value, const QString& where);

} // namespace velvorn
