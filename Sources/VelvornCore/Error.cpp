/*
 * Builds an error's texts once, at construction, and recovers a Message from a std::exception.
 */
#include "Error.h"

namespace velvorn {

Error::Error(QString message)
    : Error(Message(std::move(message)))
{
}

// Each member is built from the one before, so their declaration order matters.
Error::Error(Message message)
    : m_message(std::move(message))
    , m_german(m_message.german())
    , m_utf8(m_german.toUtf8())
{
}

Message messageOf(const std::exception& error)
{
    if (const auto* known = dynamic_cast<const Error*>(&error))
        return known->messageValue();
    return Message::verbatim(QString::fromUtf8(error.what()));
}

} // namespace velvorn
