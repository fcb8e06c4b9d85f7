#pragma once

#include "Json/JsonValues.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace velvorn::test {

// Writes a value as document text and reads it back, so integers pass through the text
// form a file would hold.
template <typename T>
T throughJsonText(const T& value)
{
    const QByteArray text = QJsonDocument(value.toJson()).toJson(QJsonDocument::Compact);
    return T::fromJson(parseJsonObject(text));
}

inline QJsonObject jsonObject(const char* text)
{
    return parseJsonObject(QByteArray(text));
}

} // namespace velvorn::test
