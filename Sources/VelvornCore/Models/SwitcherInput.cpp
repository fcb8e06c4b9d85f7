/*
 * Compares switcher sources and turns them into a JSON object and back, the port type travelling
 * as its raw text.
 */
#include "Models/SwitcherInput.h"

#include "Json/JsonObjectReader.h"
#include "Text/CanonicalText.h"

namespace velvorn {

bool operator==(const SwitcherInput& a, const SwitcherInput& b)
{
    // Signal presence counts, so a source that only loses its signal compares unequal to its
    // earlier self.
    return a.id == b.id && canonicallyEqual(a.longName, b.longName) && canonicallyEqual(a.shortName, b.shortName)
        && a.portType == b.portType && a.isSignalPresent == b.isSignalPresent;
}

QJsonObject SwitcherInput::toJson() const
{
    return {
        {QStringLiteral("id"), qint64(id)},
        {QStringLiteral("longName"), longName},
        {QStringLiteral("shortName"), shortName},
        {QStringLiteral("portType"), velvorn::toJson(portType)},
        {QStringLiteral("isSignalPresent"), isSignalPresent},
    };
}

SwitcherInput SwitcherInput::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    // An unlisted port type text throws, so the whole source is refused rather than read as
    // unknown.
    return {
        .id = r.int64(QStringLiteral("id")),
        .longName = r.string(QStringLiteral("longName")),
        .shortName = r.string(QStringLiteral("shortName")),
        .portType = switcherPortTypeFromJson(r.required(QStringLiteral("portType")), QStringLiteral("portType")),
        .isSignalPresent = r.boolean(QStringLiteral("isSignalPresent")),
    };
}

} // namespace velvorn
