#pragma once

#include "Error.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace velvorn {

// Awaits one device command: nothing when the device took it, else the message of why not.
// Every error of the system counts, a command the client cancelled as well.
inline QCoro::Task<std::optional<Message>> refusalOf(QCoro::Task<void> command)
{
    try {
        co_await std::move(command);
    } catch (const Error& error) {
        co_return error.messageValue();
    }
    co_return std::nullopt;
}

// Awaits one device read: its value, or the message of why it failed.
template <typename T>
QCoro::Task<std::variant<T, Message>> replyOf(QCoro::Task<T> read)
{
    try {
        co_return std::variant<T, Message>(std::in_place_index<0>, co_await std::move(read));
    } catch (const Error& error) {
        co_return std::variant<T, Message>(std::in_place_index<1>, error.messageValue());
    }
}

} // namespace velvorn
