/*
 * Builds the errors of recorder operations, each with its kind and a German message. from() turns
 * a failure reply into one of them by its code, and codes without a case of their own become
 * commandRejected, which keeps the reply's number and text. Equality looks at kind, detail and
 * code, not at the message.
 */
#include "HyperDeck/HyperDeckClientError.h"

#include "HyperDeck/HyperDeckProtocol.h"

namespace velvorn {

HyperDeckClientError::HyperDeckClientError(Kind kind, Message message, QString detail, std::int64_t code)
    : Error(std::move(message))
    , m_kind(kind)
    , m_detail(std::move(detail))
    , m_code(code)
{
}

// The reason goes in as a Message, not as finished text, so it can still be rendered in the
// window's language; the detail keeps its German form.
HyperDeckClientError HyperDeckClientError::connectionFailed(const Message& reason)
{
    return {Kind::connectionFailed, Message(QStringLiteral("Verbindung fehlgeschlagen: %@"), {reason}), reason.german()};
}

HyperDeckClientError HyperDeckClientError::connectionFailed(const QString& reason)
{
    return connectionFailed(Message(reason));
}

// Code 100 with the text "syntax error" gives "(100 syntax error)"; with an empty text the space
// after the number stays.
HyperDeckClientError HyperDeckClientError::commandRejected(std::int64_t code, const QString& text)
{
    // The reply's text goes in exactly as received, even when it is empty.
    return {Kind::commandRejected,
            Message(QStringLiteral("Der HyperDeck hat den Befehl abgelehnt (%@)."), {QString::number(code) + u' ' + text}),
            text, code};
}

HyperDeckClientError HyperDeckClientError::notConnected()
{
    return {Kind::notConnected, Message(QStringLiteral("Nicht mit dem HyperDeck verbunden."))};
}

// The number in this message and in those up to formatNotPrepared() is fixed text, so it must
// match the case in from() that leads here.
HyperDeckClientError HyperDeckClientError::remoteDisabled()
{
    return {Kind::remoteDisabled,
            Message(QStringLiteral("Die Fernsteuerung ist am Gerät gesperrt (111). Am HyperDeck „Remote“ einschalten oder hier freigeben."))};
}

HyperDeckClientError HyperDeckClientError::noDisk()
{
    return {Kind::noDisk, Message(QStringLiteral("Kein Datenträger im Einschub (105)."))};
}

HyperDeckClientError HyperDeckClientError::diskFull()
{
    return {Kind::diskFull, Message(QStringLiteral("Der Datenträger ist voll (104)."))};
}

HyperDeckClientError HyperDeckClientError::diskError()
{
    return {Kind::diskError, Message(QStringLiteral("Der Datenträger meldet einen Fehler (106)."))};
}

HyperDeckClientError HyperDeckClientError::timelineEmpty()
{
    return {Kind::timelineEmpty, Message(QStringLiteral("Die Zeitleiste ist leer (107)."))};
}

HyperDeckClientError HyperDeckClientError::clipNotFound()
{
    return {Kind::clipNotFound, Message(QStringLiteral("Diesen Clip gibt es nicht (112)."))};
}

HyperDeckClientError HyperDeckClientError::invalidState()
{
    return {Kind::invalidState, Message(QStringLiteral("In diesem Zustand nimmt das Gerät den Befehl nicht an (150)."))};
}

HyperDeckClientError HyperDeckClientError::invalidFormat()
{
    return {Kind::invalidFormat, Message(QStringLiteral("Dieses Format kennt das Gerät nicht (160)."))};
}

HyperDeckClientError HyperDeckClientError::invalidToken()
{
    return {Kind::invalidToken,
            Message(QStringLiteral("Die Bestätigung zum Formatieren gilt nicht mehr (161). Den Vorgang neu beginnen."))};
}

HyperDeckClientError HyperDeckClientError::formatNotPrepared()
{
    return {Kind::formatNotPrepared, Message(QStringLiteral("Vor dem Formatieren fehlt der erste Schritt (162)."))};
}

// from() never yields this one: it concerns text to be sent, not a reply.
HyperDeckClientError HyperDeckClientError::unsafeText()
{
    return {Kind::unsafeText,
            Message(QStringLiteral("Der Text enthält einen Zeilenumbruch, ein Steuerzeichen oder einen Doppelpunkt und kann nicht an den HyperDeck gesendet werden."))};
}

// Code 105 gives noDisk with code() 0, as only commandRejected stores the number; 108 has no case
// and gives commandRejected with code() 108.
HyperDeckClientError HyperDeckClientError::from(const HyperDeckResponse& response)
{
    switch (response.code) {
    case 104:
        return diskFull();
    case 105:
        return noDisk();
    case 106:
        return diskError();
    case 107:
        return timelineEmpty();
    case 111:
        return remoteDisabled();
    case 112:
        return clipNotFound();
    case 150:
        return invalidState();
    case 160:
        return invalidFormat();
    case 161:
        return invalidToken();
    case 162:
        return formatNotPrepared();
    default:
        return commandRejected(response.code, response.text);
    }
}

// Kinds other than connectionFailed and commandRejected leave detail and code at their defaults,
// so for them the kind alone decides.
bool operator==(const HyperDeckClientError& a, const HyperDeckClientError& b)
{
    return a.m_kind == b.m_kind && a.m_detail == b.m_detail && a.m_code == b.m_code;
}

} // namespace velvorn
