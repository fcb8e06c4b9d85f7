#pragma once

#include "Text/Message.h"

#include <QString>

#include <optional>
#include <ostream>

namespace velvorn {

// Readable failure output for messages: their German text.
inline void PrintTo(const Message& message, std::ostream* os)
{
    *os << message.german().toStdString();
}

namespace test {

// A published message in German, the form the tests compare.
inline std::optional<QString> germanOf(const std::optional<Message>& message)
{
    return message ? std::optional<QString>(message->german()) : std::nullopt;
}

// A text as a message shown as it stands, or none.
inline std::optional<Message> verbatimOf(const std::optional<QString>& text)
{
    return text ? std::optional<Message>(Message::verbatim(*text)) : std::nullopt;
}

} // namespace test

} // namespace velvorn
