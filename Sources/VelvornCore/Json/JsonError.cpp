/*
 * Puts the detail of a read or write failure into a fixed German sentence; the string constructors
 * wrap their text in a Message and delegate, keeping one wording.
 */
#include "Json/JsonError.h"

namespace velvorn {

JsonReadError::JsonReadError(const Message& detail)
    : Error(Message(QStringLiteral("Die Daten konnten nicht gelesen werden: %@."), {detail}))
{
}

JsonReadError::JsonReadError(const QString& detail)
    : JsonReadError(Message(detail))
{
}

JsonWriteError::JsonWriteError(const Message& detail)
    : Error(Message(QStringLiteral("Die Daten konnten nicht geschrieben werden: %@."), {detail}))
{
}

JsonWriteError::JsonWriteError(const QString& detail)
    : JsonWriteError(Message(detail))
{
}

} // namespace velvorn
