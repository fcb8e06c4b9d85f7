/*
 * Converts a saved router project to a JSON object and back, compares two of them and tells which
 * sections one holds. Labels and routes are JSON arrays, while locks are an object keyed by
 * output, which is why they have their own pair of helpers here. As with the switcher project,
 * writer and reader must agree on each key.
 */
#include "Project/VideohubProject.h"

#include "Project/ProjectHeader.h"

namespace velvorn {

namespace {

QJsonObject locksToJson(const VideohubProjectLocks& locks)
{
    QJsonObject object;
    // An empty map gives an empty object, which is still written and so stays distinct from locks
    // that were not saved.
    for (const auto& [output, state] : locks)
        object.insert(output, videohubLockStateToJson(state));
    return object;
}

VideohubProjectLocks locksFromJson(const QJsonValue& value, const QString& where)
{
    const QJsonObject object = jsonToObject(value, where);
    VideohubProjectLocks locks;
    // Keys are not checked, only states. The path passed along names the entry, so output "3"
    // under "locks" is reported as "locks.3". Both parts go into one arg call, so a percent sign
    // in a key is not taken for a placeholder.
    for (auto it = object.begin(); it != object.end(); ++it)
        locks[it.key()] = videohubLockStateFromJson(it.value(), QStringLiteral("%1.%2").arg(where, it.key()));
    return locks;
}

} // namespace

std::vector<VideohubProjectSection> VideohubProject::availableSections() const
{
    std::vector<VideohubProjectSection> sections;
    // Two fields share this section, and one of them is enough: a restore that sees labels must
    // still check each list for itself.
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
    return sameProjectHeader(a, b) && a.inputLabels == b.inputLabels && a.outputLabels == b.outputLabels
        && a.routes == b.routes && a.locks == b.locks;
}

QJsonObject VideohubProject::toJson() const
{
    QJsonObject object = projectHeaderToJson(*this);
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
    auto project = projectWithHeader<VideohubProject>(r);
    project.inputLabels = r.optionalList(QStringLiteral("inputLabels"), &VideohubPortLabel::fromJson);
    project.outputLabels = r.optionalList(QStringLiteral("outputLabels"), &VideohubPortLabel::fromJson);
    project.routes = r.optionalList(QStringLiteral("routes"), &VideohubRoute::fromJson);
    // Read with optional rather than optionalList, since the value is one object and not an array.
    project.locks = r.optional(QStringLiteral("locks"), &locksFromJson);
    return project;
}

} // namespace velvorn
