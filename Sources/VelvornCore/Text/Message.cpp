/*
 * Keeps a user-visible text as a format with its values and turns it into German on request.
 * Rendering goes through nested messages recursively, all of them appending to one string, and
 * copies verbatim values in untouched. Equality compares this structure and not the rendered text,
 * so two messages that read the same can still differ.
 */
#include "Text/Message.h"

#include "Text/FormatString.h"

namespace velvorn {

MessageValue::MessageValue(QString verbatim)
    : m_verbatim(std::move(verbatim))
{
}

// The non-null pointer is what marks the value as a message, even when the message is empty.
MessageValue::MessageValue(const Message& message)
    : m_message(std::make_shared<const Message>(message))
{
}

bool operator==(const MessageValue& a, const MessageValue& b)
{
    if (a.isMessage() != b.isMessage())
        return false;
    return a.isMessage() ? a.message() == b.message() : a.verbatim() == b.verbatim();
}

Message::Message(QString german)
    : m_format(std::move(german))
{
}

Message::Message(QString format, std::vector<MessageValue> values)
    : m_format(std::move(format))
    , m_values(std::move(values))
{
}

Message Message::verbatim(QString text)
{
    // The text becomes a value and not the format, because the format serves as the key for
    // translation.
    return Message(QStringLiteral("%@"), {MessageValue(std::move(text))});
}

QString Message::german() const
{
    QString text;
    appendGerman(text);
    return text;
}

void Message::appendGerman(QString& out) const
{
    // Without values the format is not parsed at all: "50 %%" keeps both signs here, while with
    // values "%%" becomes one.
    if (m_values.empty()) {
        out.append(m_format);
        return;
    }
    // Nested messages write into the same text, so a deep nesting costs its length once.
    appendFormatted(out, m_format, qsizetype(m_values.size()), [this](QString& into, qsizetype index) {
        const MessageValue& value = m_values[std::size_t(index)];
        if (value.isMessage())
            value.message().appendGerman(into);
        else
            into.append(value.verbatim());
    });
}

bool operator==(const Message& a, const Message& b)
{
    return a.m_format == b.m_format && a.m_values == b.m_values;
}

} // namespace velvorn
