#pragma once

#include "Net/DeviceLinkBase.h"

namespace velvorn {

// A device connection's link (see DeviceLinkBase) whose commands all wait for replies of
// one type: `void` for a bare acknowledgement, or the parsed reply.
template <typename Reply = void>
class DeviceLink final : public DeviceLinkBase {
public:
    DeviceLink(Profile profile, Hooks hooks)
        : DeviceLinkBase(std::move(profile), std::move(hooks))
    {
    }

    // Checks, queues a waiter for the reply and writes the text, in one step. The waiter
    // gives the reply, or the error that ended the command: notConnected when the
    // connection ended or was released, a channel's own error, or what failOldest() gave.
    ReplyQueue::Awaiter<Reply> send(const QString& text)
    {
        ensureCanSend();
        auto reply = replies().enqueue<Reply>();
        write(text);
        return reply;
    }

    // Called by the reader: answers the oldest waiting command, which resumes once the
    // reader is done with the received text. False when none waits (the reply is dropped).
    template <typename... Value>
    bool answerOldest(Value&&... reply)
    {
        return replies().completeOldest<Reply>(std::forward<Value>(reply)...);
    }

    bool failOldest(std::exception_ptr error) { return replies().failOldest(std::move(error)); }
};

} // namespace velvorn
