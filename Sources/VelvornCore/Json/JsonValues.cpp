/*
 * Turns JSON bytes into Qt values and single Qt values into C++ types, throwing JsonReadError
 * instead of converting. Documents pass through JsonNumberMarks::marked before Qt parses them, so
 * some numbers arrive here as marked strings. The text, double and integer readers therefore each
 * check for the mark, and their results hold only for values parsed that way.
 */
#include "Json/JsonValues.h"

#include "Json/JsonNumberMarks.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QVariant>

#include <cmath>
#include <utility>

namespace velvorn {

namespace {

[[noreturn]] void wrongType(const QString& where, const char* expected)
{
    // The kind expected is a word of ours; the key is the file's own.
    throw JsonReadError(
        Message(QStringLiteral("„%1$@“ ist kein %2$@"), {where, Message(QString::fromUtf8(expected))}));
}

} // namespace

QString jsonToString(const QJsonValue& value, const QString& where)
{
    if (!value.isString())
        wrongType(where, "Text");
    // A marked number is also a string to Qt, so it passes the check above and is refused here.
    auto text = JsonNumberMarks::unmarkedText(value.toString());
    if (!text)
        wrongType(where, "Text");
    return *std::move(text);
}

bool jsonToBool(const QJsonValue& value, const QString& where)
{
    if (!value.isBool())
        wrongType(where, "Wahrheitswert");
    return value.toBool();
}

double jsonToDouble(const QJsonValue& value, const QString& where)
{
    // Must come before isDouble(), which is false for a marked number because it is held as a
    // string.
    if (const auto marked = JsonNumberMarks::markedNumber(value))
        return *marked;
    if (!value.isDouble())
        wrongType(where, "Zahlenwert");
    return value.toDouble();
}

QJsonObject jsonToObject(const QJsonValue& value, const QString& where)
{
    if (!value.isObject())
        wrongType(where, "Objekt");
    return value.toObject();
}

QJsonArray jsonToArray(const QJsonValue& value, const QString& where)
{
    if (!value.isArray())
        wrongType(where, "Liste");
    return value.toArray();
}

std::int64_t jsonToInt64(const QJsonValue& value, const QString& where)
{
    // Tested first so that a marked number is reported as not whole; the next check would report
    // it as no number at all.
    if (JsonNumberMarks::markedNumber(value))
        throw JsonReadError(Message(QStringLiteral("„%@“ ist keine ganze Zahl"), {where}));
    if (!value.isDouble())
        wrongType(where, "Zahlenwert");
    // Qt keeps a number as an integer exactly when its double is whole and within 64 bits;
    // the document marks those among them that are no integers (JsonNumberMarks).
    const QVariant variant = value.toVariant();
    // "3.0" is held as the integer 3 and passes; 1.5 and 1e20 stay doubles and are refused.
    if (variant.typeId() != QMetaType::LongLong)
        throw JsonReadError(Message(QStringLiteral("„%@“ ist keine ganze Zahl"), {where}));
    return variant.toLongLong();
}

QJsonValue jsonFromDouble(double value, const QString& where)
{
    if (!std::isfinite(value))
        throw JsonWriteError(Message(QStringLiteral("„%@“ ist keine endliche Zahl"), {where}));
    return QJsonValue(value);
}

namespace {

QJsonDocument parseDocument(const QByteArray& document)
{
    QJsonParseError error{};
    // Marking has to happen before the parse, since afterwards the literal's spelling is lost.
    QJsonDocument parsed = QJsonDocument::fromJson(JsonNumberMarks::marked(document), &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonReadError(Message(QStringLiteral("kein gültiges JSON (%@)"), {error.errorString()}));
    return parsed;
}

} // namespace

QJsonObject parseJsonObject(const QByteArray& document)
{
    const QJsonDocument parsed = parseDocument(document);
    // Valid JSON with a list at the top gets this far and is refused here.
    if (!parsed.isObject())
        wrongType(QStringLiteral("Dokument"), "Objekt");
    return parsed.object();
}

QJsonArray parseJsonArray(const QByteArray& document)
{
    const QJsonDocument parsed = parseDocument(document);
    if (!parsed.isArray())
        wrongType(QStringLiteral("Dokument"), "Liste");
    return parsed.array();
}

} // namespace velvorn
