#include "Net/ChannelError.h"

namespace velvorn {

ChannelError::ChannelError(QString description)
    : Error(std::move(description))
{
}

} // namespace velvorn
