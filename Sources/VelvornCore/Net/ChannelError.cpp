/*
 * Wraps a message as a channel error; platform descriptions are passed on verbatim.
 */
#include "Net/ChannelError.h"

namespace velvorn {

ChannelError::ChannelError(Message message)
    : Error(std::move(message))
{
}

ChannelError ChannelError::platform(const QString& description)
{
    return ChannelError(Message::verbatim(description));
}

} // namespace velvorn
