#pragma once

#include "Text/Message.h"

#include <QString>

#include <optional>
#include <ostream>
#include <vector>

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

// Lines in German, the form the tests compare.
inline std::vector<QString> germanOf(const std::vector<Message>& lines)
{
    std::vector<QString> german;
    for (const Message& line : lines)
        german.push_back(line.german());
    return german;
}

// Lines as `texts` (a Localization) words them in its language now.
template <typename Texts>
std::vector<QString> renderedBy(const Texts& texts, const std::vector<Message>& lines)
{
    std::vector<QString> shown;
    for (const Message& line : lines)
        shown.push_back(texts.render(line));
    return shown;
}

// A text as a message shown as it stands, or none.
inline std::optional<Message> verbatimOf(const std::optional<QString>& text)
{
    return text ? std::optional<Message>(Message::verbatim(*text)) : std::nullopt;
}

} // namespace test

} // namespace velvorn
