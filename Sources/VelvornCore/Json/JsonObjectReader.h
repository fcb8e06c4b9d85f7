#pragma once

#include "Json/JsonValues.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace velvorn {

// Reads the fields of one JSON object by the system's rules: a required key must be
// present with the right type; an optional key that is missing or null reads as absent;
// keys nobody asks for are ignored. Every violation throws JsonReadError.
class JsonObjectReader {
public:
    explicit JsonObjectReader(QJsonObject object);
    // The value must be an object; `where` names it in error texts.
    JsonObjectReader(const QJsonValue& value, const QString& where);

    // Present and not null.
    bool has(const QString& key) const;
    // The raw value of a required key (present, null allowed only if the caller wants it).
    QJsonValue required(const QString& key) const;

    QString string(const QString& key) const;
    bool boolean(const QString& key) const;
    double number(const QString& key) const;
    std::int64_t int64(const QString& key) const;
    template <std::integral T>
    T integer(const QString& key) const { return jsonToInteger<T>(required(key), key); }
    QJsonArray array(const QString& key) const;
    JsonObjectReader object(const QString& key) const;

    std::optional<QString> optionalString(const QString& key) const;
    std::optional<bool> optionalBoolean(const QString& key) const;
    std::optional<double> optionalNumber(const QString& key) const;
    template <std::integral T>
    std::optional<T> optionalInteger(const QString& key) const
    {
        if (!has(key))
            return std::nullopt;
        return jsonToInteger<T>(m_object.value(key), key);
    }

    // A required list whose elements are read by `read(value, where)`.
    template <typename F>
    auto list(const QString& key, F read) const
    {
        using Element = std::invoke_result_t<F, const QJsonValue&, const QString&>;
        std::vector<Element> result;
        const QJsonArray values = array(key);
        result.reserve(values.size());
        for (qsizetype i = 0; i < values.size(); ++i)
            result.push_back(read(values.at(i), QStringLiteral("%1[%2]").arg(key).arg(i)));
        return result;
    }

    // `list` for a key that may be missing or null: then absent.
    template <typename F>
    auto optionalList(const QString& key, F read) const -> std::optional<decltype(list(key, read))>
    {
        if (!has(key))
            return std::nullopt;
        return list(key, read);
    }

    // An optional member read by `read(value, key)`: absent when missing or null.
    template <typename F>
    auto optional(const QString& key, F read) const
        -> std::optional<std::invoke_result_t<F, const QJsonValue&, const QString&>>
    {
        if (!has(key))
            return std::nullopt;
        return read(m_object.value(key), key);
    }

    const QJsonObject& raw() const { return m_object; }

private:
    QJsonObject m_object;
};

// The writing side of `list`: one array element per value, written by `write` (by
// default the value's own toJson()).
template <typename List, typename Write>
QJsonArray jsonArrayOf(const List& values, Write write)
{
    QJsonArray array;
    for (const auto& value : values)
        array.append(write(value));
    return array;
}

template <typename List>
QJsonArray jsonArrayOf(const List& values)
{
    return jsonArrayOf(values, [](const auto& value) { return value.toJson(); });
}

} // namespace velvorn
