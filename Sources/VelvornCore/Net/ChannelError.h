#pragma once

#include "Error.h"

namespace velvorn {

// A failure of a TCP channel: the connection could not be opened, the network reported
// an error on an open channel, or the peer sent data the connection cannot accept.
// The message is the platform's description (verbatim) or the connection's own text.
class ChannelError : public Error {
public:
    explicit ChannelError(Message message);
    // The platform's description, shown as it is.
    static ChannelError platform(const QString& description);
};

} // namespace velvorn
