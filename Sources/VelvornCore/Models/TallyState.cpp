/*
 * Turns a source's tally into a JSON object and back under the same three keys.
 */
#include "Models/TallyState.h"

#include "Json/JsonObjectReader.h"

namespace velvorn {

QJsonObject TallyState::toJson() const
{
    // The flags are written separately because one source can be in program and preview at once.
    return {
        {QStringLiteral("inputId"), qint64(inputId)},
        {QStringLiteral("isProgram"), isProgram},
        {QStringLiteral("isPreview"), isPreview},
    };
}

TallyState TallyState::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    return {
        .inputId = r.int64(QStringLiteral("inputId")),
        .isProgram = r.boolean(QStringLiteral("isProgram")),
        .isPreview = r.boolean(QStringLiteral("isPreview")),
    };
}

} // namespace velvorn
