#include "Json/JsonValues.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QVariant>

#include <cmath>

namespace velvorn {

namespace {

[[noreturn]] void wrongType(const QString& where, const char* expected)
{
    throw JsonReadError(QStringLiteral("„%1“ ist kein %2").arg(where, QString::fromUtf8(expected)));
}

} // namespace

QString jsonToString(const QJsonValue& value, const QString& where)
{
    if (!value.isString())
        wrongType(where, "Text");
    return value.toString();
}

bool jsonToBool(const QJsonValue& value, const QString& where)
{
    if (!value.isBool())
        wrongType(where, "Wahrheitswert");
    return value.toBool();
}

double jsonToDouble(const QJsonValue& value, const QString& where)
{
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
    if (!value.isDouble())
        wrongType(where, "Zahlenwert");
    // Integer literals within 64 bits are kept exactly by the parser.
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    const double d = value.toDouble();
    // 2^63 is exactly representable; everything below it that is whole fits.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(d) || d != std::trunc(d) || d < -limit || d >= limit)
        throw JsonReadError(QStringLiteral("„%1“ ist keine ganze Zahl").arg(where));
    return std::int64_t(d);
}

QJsonValue jsonFromDouble(double value, const QString& where)
{
    if (!std::isfinite(value))
        throw JsonWriteError(QStringLiteral("„%1“ ist keine endliche Zahl").arg(where));
    return QJsonValue(value);
}

namespace {

QJsonDocument parseDocument(const QByteArray& document)
{
    QJsonParseError error{};
    QJsonDocument parsed = QJsonDocument::fromJson(document, &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonReadError(QStringLiteral("kein gültiges JSON (%1)").arg(error.errorString()));
    return parsed;
}

} // namespace

QJsonObject parseJsonObject(const QByteArray& document)
{
    const QJsonDocument parsed = parseDocument(document);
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
