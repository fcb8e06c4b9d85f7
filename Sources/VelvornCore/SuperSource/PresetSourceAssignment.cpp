/*
 * Writes a table of source choices per preset to JSON and reads it back. Box numbers become object
 * keys, which JSON allows only as text, so reading parses them again and throws on one that is not
 * an integer. An error in one preset's entry ends the read without a partial table.
 */
#include "SuperSource/PresetSourceAssignment.h"

#include "Json/JsonObjectReader.h"
#include "Text/StrictInteger.h"

#include <QJsonDocument>

namespace velvorn {

namespace {

// A box key: decimal digits with an optional sign, within 64 bits.
std::int64_t boxIndexFromKey(const QString& key, const QString& where)
{
    if (const auto index = parseStrictInteger(key))
        return *index;
    throw JsonReadError(Message(QStringLiteral("„%1$@“ ist keine Fensternummer: „%2$@“"), {where, key}));
}

} // namespace

QJsonObject PresetSourceAssignment::toJson() const
{
    QJsonObject boxObject;
    for (const auto& [box, input] : boxes)
        boxObject.insert(QString::number(box), qint64(input));
    // Box 0 on input 3 with background 5 gives {"background":5,"boxes":{"0":3}}.
    QJsonObject object{{QStringLiteral("boxes"), boxObject}};
    // An unset background is left out; written as 0 it would read back as a chosen input.
    if (background)
        object.insert(QStringLiteral("background"), qint64(*background));
    return object;
}

PresetSourceAssignment PresetSourceAssignment::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    PresetSourceAssignment assignment;
    assignment.background = r.optionalInteger<std::int64_t>(QStringLiteral("background"));
    const JsonObjectReader boxes = r.object(QStringLiteral("boxes"));
    const QString boxesWhere = where + QStringLiteral(".boxes");
    // Two spellings of one number, such as "1" and "+1", fill the same entry; the later one in
    // iteration order stays.
    for (auto it = boxes.raw().begin(); it != boxes.raw().end(); ++it)
        assignment.boxes[boxIndexFromKey(it.key(), boxesWhere)] = boxes.int64(it.key());
    return assignment;
}

QByteArray presetSourceTableToJson(const PresetSourceTable& table)
{
    QJsonObject object;
    for (const auto& [presetId, assignment] : table)
        object.insert(presetId, assignment.toJson());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

PresetSourceTable presetSourceTableFromJson(const QByteArray& document)
{
    const QJsonObject object = parseJsonObject(document);
    PresetSourceTable table;
    // The preset id doubles as the place passed on for error texts.
    for (auto it = object.begin(); it != object.end(); ++it)
        table[it.key()] = PresetSourceAssignment::fromJson(it.value(), it.key());
    return table;
}

} // namespace velvorn
