#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace velvorn {

// Qt's JSON parser stores every number whose double is whole and within 64 bits as an
// integer, so "1.0000000000000001", "9007199254740993.0" and "-9223372036854775809" arrive
// as 1, 9007199254740992 and INT64_MIN, indistinguishable from integers written as such.
// Before Qt reads a document, each such literal becomes a marked string: the number reader
// reads it as the double Qt would have made, the integer reader refuses it, every other
// reader refuses it as it would refuse a number. A string value that happens to begin with
// the mark gets one more in front, which the text reader takes off again. A number where a
// key belongs is left for Qt to refuse. A U+FEFF that opens a text (value or key), which
// Qt's parser would drop while its writer writes it raw, is escaped so that it is kept.
namespace JsonNumberMarks {

// `document` with the literals above marked and every opening U+FEFF escaped; the same
// bytes (shared) when neither occurs.
// Bytes that are not valid JSON are left for Qt's parser to refuse.
QByteArray marked(const QByteArray& document);

// The double a marked number stands for; nothing when `value` is not one.
std::optional<double> markedNumber(const QJsonValue& value);

// The text a string value stands for; nothing when it is a marked number.
std::optional<QString> unmarkedText(const QString& text);

} // namespace JsonNumberMarks

} // namespace velvorn
