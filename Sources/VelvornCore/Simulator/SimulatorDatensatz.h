#pragma once

#include "Json/JsonValues.h"

#include <QByteArray>
#include <QJsonDocument>

#include <optional>

namespace velvorn {

// The stored form of a simulator record: the record's own JSON form as compact UTF-8
// text. A record type offers `toJson()` (throwing JsonWriteError for a non-finite number)
// and `static fromJson(const QJsonValue&)` (throwing JsonReadError on any broken rule).
namespace SimulatorDatensatz {

// Nothing when the record cannot be written: JSON has no form for NaN or infinity.
template <typename Record>
std::optional<QByteArray> kodieren(const Record& record)
{
    try {
        return QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact);
    } catch (const JsonWriteError&) {
        return std::nullopt;
    }
}

// Nothing when the bytes are not JSON or break any rule of the record's form; no part of
// a broken record is used.
template <typename Record>
std::optional<Record> dekodieren(const QByteArray& bytes)
{
    try {
        return Record::fromJson(parseJsonObject(bytes));
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

} // namespace SimulatorDatensatz

} // namespace velvorn
