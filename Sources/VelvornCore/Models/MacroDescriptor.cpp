/*
 * Compares macro slots field by field and converts them to and from a JSON object, with the writer
 * and the reader relying on the same five keys.
 */
#include "Models/MacroDescriptor.h"

#include "Json/JsonObjectReader.h"
#include "Text/CanonicalText.h"

namespace velvorn {

bool operator==(const MacroDescriptor& a, const MacroDescriptor& b)
{
    // The evaluation stops at the first difference, so the texts are compared only when the
    // indexes match. This operator is written out for the sake of the canonical text comparison,
    // so a field added to the struct must be added here too.
    return a.index == b.index && canonicallyEqual(a.name, b.name) && canonicallyEqual(a.description, b.description)
        && a.isValid == b.isValid && a.isUnsupported == b.isUnsupported;
}

QJsonObject MacroDescriptor::toJson() const
{
    return {
        {QStringLiteral("index"), qint64(index)},
        {QStringLiteral("name"), name},
        {QStringLiteral("description"), description},
        {QStringLiteral("isValid"), isValid},
        {QStringLiteral("isUnsupported"), isUnsupported},
    };
}

MacroDescriptor MacroDescriptor::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    return {
        .index = r.int64(QStringLiteral("index")),
        .name = r.string(QStringLiteral("name")),
        .description = r.string(QStringLiteral("description")),
        .isValid = r.boolean(QStringLiteral("isValid")),
        .isUnsupported = r.boolean(QStringLiteral("isUnsupported")),
    };
}

} // namespace velvorn
