/*
 * Looks up keys in one JSON object and passes each value to the strict jsonTo readers, with the
 * key as its name in error texts. Required fields go through required(), which throws on a missing
 * key. Optional ones ask has() first, so only a missing or null value reads as absent, while a
 * present value of the wrong type still throws.
 */
#include "Json/JsonObjectReader.h"

namespace velvorn {

JsonObjectReader::JsonObjectReader(QJsonObject object)
    : m_object(std::move(object))
{
}

JsonObjectReader::JsonObjectReader(const QJsonValue& value, const QString& where)
    : m_object(jsonToObject(value, where))
{
}

bool JsonObjectReader::has(const QString& key) const
{
    const auto it = m_object.constFind(key);
    return it != m_object.constEnd() && !it->isNull();
}

QJsonValue JsonObjectReader::required(const QString& key) const
{
    // A null counts as found here; the typed readers then refuse it as the wrong type.
    const auto it = m_object.constFind(key);
    if (it == m_object.constEnd())
        throw JsonReadError(Message(QStringLiteral("„%@“ fehlt"), {key}));
    return *it;
}

QString JsonObjectReader::string(const QString& key) const { return jsonToString(required(key), key); }
bool JsonObjectReader::boolean(const QString& key) const { return jsonToBool(required(key), key); }
double JsonObjectReader::number(const QString& key) const { return jsonToDouble(required(key), key); }
std::int64_t JsonObjectReader::int64(const QString& key) const { return jsonToInt64(required(key), key); }
QJsonArray JsonObjectReader::array(const QString& key) const { return jsonToArray(required(key), key); }

JsonObjectReader JsonObjectReader::object(const QString& key) const
{
    // Errors from the nested reader name only the inner key, without this one in front.
    return JsonObjectReader(required(key), key);
}

std::optional<QString> JsonObjectReader::optionalString(const QString& key) const
{
    if (!has(key))
        return std::nullopt;
    return jsonToString(m_object.value(key), key);
}

std::optional<bool> JsonObjectReader::optionalBoolean(const QString& key) const
{
    if (!has(key))
        return std::nullopt;
    return jsonToBool(m_object.value(key), key);
}

std::optional<double> JsonObjectReader::optionalNumber(const QString& key) const
{
    if (!has(key))
        return std::nullopt;
    return jsonToDouble(m_object.value(key), key);
}

} // namespace velvorn
