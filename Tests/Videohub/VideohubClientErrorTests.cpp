/*
 * Pins the German message of each kind of client error and what makes two errors equal. The same
 * text has to come from message() as a QString and from what() as UTF-8, since callers may catch
 * the error either way.
 */
#include "Videohub/VideohubClient.h"
#include "VideohubTestSupport.h"

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

TEST(VideohubClientError, MessagesAndEquality)
{
    using E = VideohubClientError;
    // tooLong takes the limit first and the actual length second, but the message names them the
    // other way round.
    const std::pair<E, QString> messages[] = {
        {E::connectionFailed("x"), "Verbindung fehlgeschlagen: x"},
        {E::invalidLabel(VideohubLabelValidationError::tooLong(32, 40)), "Der Name ist zu lang (40 von maximal 32 Zeichen)."},
        {E::invalidLabel(VideohubLabelValidationError::empty()), "Der Name darf nicht leer sein."},
        {E::unknownPort(7), "Unbekannter Port (7)."},
        {E::unknownPort(-1), "Unbekannter Port (-1)."},
        {E::notConnected(), "Nicht mit dem Videohub verbunden."},
        {E::commandRejected(), "Der Videohub hat den Befehl abgelehnt (NAK)."},
    };
    for (const auto& [error, message] : messages) {
        EXPECT_EQ(error.message(), message);
        EXPECT_STREQ(error.what(), message.toUtf8().constData());
    }

    // Equality covers the kind and the value it carries: port, reason or label error.
    EXPECT_EQ(E::unknownPort(1), E::unknownPort(1));
    EXPECT_NE(E::unknownPort(1), E::unknownPort(2));
    EXPECT_NE(E::notConnected(), E::commandRejected());
    EXPECT_NE(E::connectionFailed("a"), E::connectionFailed("b"));
    EXPECT_NE(E::invalidLabel(VideohubLabelValidationError::empty()),
              E::invalidLabel(VideohubLabelValidationError::tooLong(32, 33)));
}

} // namespace
