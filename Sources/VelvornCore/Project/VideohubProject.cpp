#include "Project/VideohubProject.h"

#include "Json/JsonDate.h"
#include "Json/JsonObjectReader.h"
#include "Text/CanonicalText.h"

namespace velvorn {

namespace {

QJsonObject locksToJson(const VideohubProjectLocks& locks)
{
    QJsonObject object;
    for (const auto& [output, state] : locks)
        object.insert(output, videohubLockStateToJson(state));
    return object;
}

VideohubProjectLocks locksFromJson(const QJsonValue& value, const QString& where)
{
    const QJsonObject object = jsonToObject(value, where);
    VideohubProjectLocks locks;
    for (auto it = object.begin(); it != object.end(); ++it)
        locks[it.key()] = videohubLockStateFromJson(it.value(), QStringLiteral("%1.%2").arg(where, it.key()));
    return locks;
}

} // namespace

std::vector<VideohubProjectSection> VideohubProject::availableSections() const
{
    std::vector<VideohubProjectSection> sections;
    if (inputLabels || outputLabels)
        sections.push_back(VideohubProjectSection::labels);
    if (routes)
        sections.push_back(VideohubProjectSection::routing);
    if (locks)
        sections.push_back(VideohubProjectSection::locks);
    return sections;
}

bool operator==(const VideohubProject& a, const VideohubProject& b)
{
    return a.formatVersion == b.formatVersion && a.savedAt == b.savedAt
        && canonicallyEqual(a.deviceName, b.deviceName) && canonicallyEqual(a.deviceHost, b.deviceHost)
        && a.inputLabels == b.inputLabels && a.outputLabels == b.outputLabels && a.routes == b.routes
        && a.locks == b.locks;
}

QJsonObject VideohubProject::toJson() const
{
    QJsonObject object{
        {QStringLiteral("formatVersion"), qint64(formatVersion)},
        {QStringLiteral("savedAt"), jsonFromDateTime(savedAt)},
        {QStringLiteral("deviceName"), deviceName},
        {QStringLiteral("deviceHost"), deviceHost},
    };
    if (inputLabels)
        object.insert(QStringLiteral("inputLabels"), jsonArrayOf(*inputLabels));
    if (outputLabels)
        object.insert(QStringLiteral("outputLabels"), jsonArrayOf(*outputLabels));
    if (routes)
        object.insert(QStringLiteral("routes"), jsonArrayOf(*routes));
    if (locks)
        object.insert(QStringLiteral("locks"), locksToJson(*locks));
    return object;
}

VideohubProject VideohubProject::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    return {
        .formatVersion = r.int64(QStringLiteral("formatVersion")),
        .savedAt = jsonToDateTime(r.required(QStringLiteral("savedAt")), QStringLiteral("savedAt")),
        .deviceName = r.string(QStringLiteral("deviceName")),
        .deviceHost = r.string(QStringLiteral("deviceHost")),
        .inputLabels = r.optionalList(QStringLiteral("inputLabels"), &VideohubPortLabel::fromJson),
        .outputLabels = r.optionalList(QStringLiteral("outputLabels"), &VideohubPortLabel::fromJson),
        .routes = r.optionalList(QStringLiteral("routes"), &VideohubRoute::fromJson),
        .locks = r.optional(QStringLiteral("locks"), &locksFromJson),
    };
}

} // namespace velvorn
