#pragma once

#include <QString>

#include <exception>

namespace velvorn {

// Base of every error type of the system. The message is German and is what the
// window shows; what() gives the same text in UTF-8 for logs of the test runner.
class Error : public std::exception {
public:
    explicit Error(QString message);

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace velvorn
