#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>

namespace velvorn {

// What a switcher streams to. The type restricts no value; a switcher takes bit rates
// of 0 to 2^32 - 1 only.
struct StreamingSettings {
    QString serviceName;
    QString url;
    QString streamKey;
    std::int64_t videoBitrateBitsPerSecond = 0;
    std::int64_t audioBitrateBitsPerSecond = 0;

    // Empty texts, 6,000,000 bit/s video, 128,000 bit/s audio: used before anything was read.
    static StreamingSettings startingValue();

    // Texts compare canonically; a different key makes different settings.
    friend bool operator==(const StreamingSettings& a, const StreamingSettings& b);

    QJsonObject toJson() const;
    static StreamingSettings fromJson(const QJsonValue& value, const QString& where = QStringLiteral("streaming"));
};

} // namespace velvorn
