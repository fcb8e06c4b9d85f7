#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace velvorn {

class Message;

// One value of a message: another message (the reason inside a frame, an operation's name),
// which is shown in the window's language, or a verbatim text (a device's reply, a name, a
// key or value from a file, a number), which is shown exactly as it is and never looked up.
class MessageValue {
public:
    MessageValue(QString verbatim); // NOLINT: a text is the common value
    MessageValue(const Message& message); // NOLINT: so is a nested message

    bool isMessage() const { return m_message != nullptr; }
    // Only for a message value.
    const Message& message() const { return *m_message; }
    // Only for a verbatim value.
    const QString& verbatim() const { return m_verbatim; }

    friend bool operator==(const MessageValue& a, const MessageValue& b);

private:
    QString m_verbatim;
    // Shared and never changed: copying a message copies no nested text.
    std::shared_ptr<const Message> m_message;
};

// A user-visible text kept as what it is made of until it is shown: its German format (the
// translation table's key, with "%@" / "%N$@" placeholders) and the values that fill it.
// A message without values is a plain German text (no placeholders are read in it).
class Message {
public:
    Message() = default;
    explicit Message(QString german);
    Message(QString format, std::vector<MessageValue> values);

    // A text that is shown exactly as it came, in every language.
    static Message verbatim(QString text);

    const QString& format() const { return m_format; }
    const std::vector<MessageValue>& values() const { return m_values; }
    bool isEmpty() const { return m_format.isEmpty() && m_values.empty(); }

    // The message in German: the format filled with each value, nested messages in German.
    QString german() const;
    void appendGerman(QString& out) const;

    friend bool operator==(const Message& a, const Message& b);

private:
    QString m_format;
    std::vector<MessageValue> m_values;
};

} // namespace velvorn
