#pragma once

#include "Error.h"

#include <cstdint>

namespace velvorn {

struct HyperDeckResponse;

// The error of every recorder operation; message() is the German text shown to the user.
class HyperDeckClientError : public Error {
public:
    enum class Kind {
        connectionFailed,
        commandRejected,
        notConnected,
        remoteDisabled,
        noDisk,
        diskFull,
        diskError,
        timelineEmpty,
        clipNotFound,
        invalidState,
        invalidFormat,
        invalidToken,
        formatNotPrepared,
        // A text argument would end the command line, start another one or add a parameter.
        unsafeText,
    };

    // "Verbindung fehlgeschlagen: " with the reason; a text is a German one of ours.
    static HyperDeckClientError connectionFailed(const Message& reason);
    static HyperDeckClientError connectionFailed(const QString& reason);
    static HyperDeckClientError commandRejected(std::int64_t code, const QString& text);
    static HyperDeckClientError notConnected();
    static HyperDeckClientError remoteDisabled();
    static HyperDeckClientError noDisk();
    static HyperDeckClientError diskFull();
    static HyperDeckClientError diskError();
    static HyperDeckClientError timelineEmpty();
    static HyperDeckClientError clipNotFound();
    static HyperDeckClientError invalidState();
    static HyperDeckClientError invalidFormat();
    static HyperDeckClientError invalidToken();
    static HyperDeckClientError formatNotPrepared();
    static HyperDeckClientError unsafeText();

    // Maps a failure reply by its code; the caller checks that it is a failure.
    static HyperDeckClientError from(const HyperDeckResponse& response);

    Kind kind() const { return m_kind; }
    // connectionFailed: the reason in German; commandRejected: the reply's text.
    const QString& detail() const { return m_detail; }
    // commandRejected: the reply's code.
    std::int64_t code() const { return m_code; }
    const QString& errorDescription() const { return message(); }

    friend bool operator==(const HyperDeckClientError& a, const HyperDeckClientError& b);

private:
    HyperDeckClientError(Kind kind, Message message, QString detail = {}, std::int64_t code = 0);

    Kind m_kind;
    QString m_detail;
    std::int64_t m_code;
};

} // namespace velvorn
