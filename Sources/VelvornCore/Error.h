#pragma once

#include "Text/Message.h"

#include <QString>

#include <exception>

namespace velvorn {

// Base of every error type of the system. It carries its message as a value (German format
// and values), which the window renders in its language when it shows it; message() is the
// same in German, and what() the German text in UTF-8 for logs of the test runner.
class Error : public std::exception {
public:
    // A message without values: the German text is its own key.
    explicit Error(QString message);
    explicit Error(Message message);

    const QString& message() const noexcept { return m_german; }
    const Message& messageValue() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    Message m_message;
    QString m_german;
    QByteArray m_utf8;
};

// The message of any failure: an Error's own; otherwise what() as a verbatim text, since
// nothing of ours made it.
Message messageOf(const std::exception& error);

} // namespace velvorn
