/*
 * Supplies the starting stream settings, compares settings and turns them into a JSON object and
 * back. Neither direction checks the bit rates against the range a switcher takes.
 */
#include "Models/StreamingSettings.h"

#include "Json/JsonObjectReader.h"
#include "Text/CanonicalText.h"

namespace velvorn {

StreamingSettings StreamingSettings::startingValue()
{
    // Both rates are set by hand because the header's member defaults would start them at 0.
    return {
        .serviceName = {},
        .url = {},
        .streamKey = {},
        .videoBitrateBitsPerSecond = 6'000'000,
        .audioBitrateBitsPerSecond = 128'000,
    };
}

bool operator==(const StreamingSettings& a, const StreamingSettings& b)
{
    // The rates compare as exact numbers: 6,000,000 and 6,000,001 make different settings.
    return canonicallyEqual(a.serviceName, b.serviceName) && canonicallyEqual(a.url, b.url)
        && canonicallyEqual(a.streamKey, b.streamKey) && a.videoBitrateBitsPerSecond == b.videoBitrateBitsPerSecond
        && a.audioBitrateBitsPerSecond == b.audioBitrateBitsPerSecond;
}

QJsonObject StreamingSettings::toJson() const
{
    // The casts give QJsonValue the 64-bit type it takes; std::int64_t can be a different type of
    // the same width.
    return {
        {QStringLiteral("serviceName"), serviceName},
        {QStringLiteral("url"), url},
        {QStringLiteral("streamKey"), streamKey},
        {QStringLiteral("videoBitrateBitsPerSecond"), qint64(videoBitrateBitsPerSecond)},
        {QStringLiteral("audioBitrateBitsPerSecond"), qint64(audioBitrateBitsPerSecond)},
    };
}

StreamingSettings StreamingSettings::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    return {
        .serviceName = r.string(QStringLiteral("serviceName")),
        .url = r.string(QStringLiteral("url")),
        .streamKey = r.string(QStringLiteral("streamKey")),
        .videoBitrateBitsPerSecond = r.int64(QStringLiteral("videoBitrateBitsPerSecond")),
        .audioBitrateBitsPerSecond = r.int64(QStringLiteral("audioBitrateBitsPerSecond")),
    };
}

} // namespace velvorn
