/*
 * Checks the values a switcher client reports with: errors, with their German messages, and
 * events, with their payloads. Both are built by named factory functions, compare by kind and
 * payload, and give the payload back through accessors that belong to certain kinds. An error can
 * also be thrown and caught as the general Error type, which is how code that knows nothing of
 * switchers gets at the message. The tests need no client or event loop, because they work on
 * plain values.
 */
#include "Switcher/SwitcherClientError.h"
#include "Switcher/SwitcherClientEvent.h"

#include <gtest/gtest.h>

using namespace velvorn;
using ClientError = SwitcherClientError;
using Event = SwitcherClientEvent;

TEST(SwitcherClientError, Messages)
{
    // Two rows guard edges. The reason "100 %1 %%" must come through unchanged, although %1 is a
    // place marker for QString::arg and would be replaced if the finished message were filled in
    // again. The smallest 64-bit number is written as a subtraction, because 9223372036854775808
    // does not fit a signed 64-bit literal before the minus sign is applied.
    const struct {
        ClientError error;
        QString message;
    } cases[] = {
        {ClientError::notConnected(), QStringLiteral("Nicht mit dem Switcher verbunden.")},
        {ClientError::operationFailed(QStringLiteral("x")), QStringLiteral("x")},
        {ClientError::operationFailed(QStringLiteral("Kein Makro-Status erhalten.")),
         QStringLiteral("Kein Makro-Status erhalten.")},
        {ClientError::connectionFailed(QStringLiteral("Keine Antwort vom Switcher")),
         QStringLiteral("Verbindung fehlgeschlagen: Keine Antwort vom Switcher")},
        {ClientError::connectionFailed(QStringLiteral("100 %1 %%")), QStringLiteral("Verbindung fehlgeschlagen: 100 %1 %%")},
        {ClientError::invalidLabel(SwitcherLabelValidationError::empty()), QStringLiteral("Der Name darf nicht leer sein.")},
        {ClientError::invalidLabel(SwitcherLabelValidationError::tooLong(20, 21)),
         QStringLiteral("Der Name ist zu lang (21 von maximal 20 Zeichen).")},
        {ClientError::invalidLabel(SwitcherLabelValidationError::tooLong(4, 6)),
         QStringLiteral("Der Name ist zu lang (6 von maximal 4 Zeichen).")},
        {ClientError::unknownInput(12), QStringLiteral("Unbekannter Eingang (12).")},
        {ClientError::unknownInput(-9223372036854775807LL - 1),
         QStringLiteral("Unbekannter Eingang (-9223372036854775808).")},
        {ClientError::unknownMacro(-1), QStringLiteral("Unbekannte Macro-Nummer (-1).")},
        {ClientError::unknownMacro(1234567), QStringLiteral("Unbekannte Macro-Nummer (1234567).")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.message(), c.message);
        // what() must give the same text as message(), encoded as UTF-8, so that a handler for
        // standard exceptions shows the same words.
        EXPECT_EQ(QString::fromUtf8(c.error.what()), c.message);
    }

    // Thrown and caught as the foundation's error type, as sessions do.
    try {
        // Caught by reference to the base type; message() still has to give the text of the
        // switcher error.
        throw ClientError::unknownInput(3);
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Unbekannter Eingang (3)."));
    }
}

TEST(SwitcherClientError, EqualityIsCaseAndPayload)
{
    EXPECT_EQ(ClientError::notConnected(), ClientError::notConnected());
    EXPECT_EQ(ClientError::unknownInput(3), ClientError::unknownInput(3));
    EXPECT_NE(ClientError::unknownInput(3), ClientError::unknownInput(4));
    // The number is 3 in both, so the kind alone makes the difference.
    EXPECT_NE(ClientError::unknownInput(3), ClientError::unknownMacro(3));
    // Same message text, different case.
    EXPECT_NE(ClientError::operationFailed(QStringLiteral("Nicht mit dem Switcher verbunden.")),
              ClientError::notConnected());
    EXPECT_NE(ClientError::operationFailed(QStringLiteral("a")), ClientError::connectionFailed(QStringLiteral("a")));
    // The same word as four code units (é as one) and as five (e plus a combining accent).
    // QString's own == compares code units and would call them different, so the error's equality
    // has to go by canonical equivalence.
    EXPECT_EQ(ClientError::operationFailed(QStringLiteral("Caf\u00E9")),
              ClientError::operationFailed(QStringLiteral("Cafe\u0301")));
    // The limit is 4 in both; the differing actual length, 5 against 6, is enough to make the
    // errors unequal.
    EXPECT_NE(ClientError::invalidLabel(SwitcherLabelValidationError::tooLong(4, 5)),
              ClientError::invalidLabel(SwitcherLabelValidationError::tooLong(4, 6)));

    const ClientError labelError = ClientError::invalidLabel(SwitcherLabelValidationError::tooLong(4, 6));
    EXPECT_EQ(labelError.kind(), ClientError::Kind::invalidLabel);
    ASSERT_TRUE(labelError.labelError().has_value());
    EXPECT_EQ(labelError.labelError()->actual(), 6);
    EXPECT_EQ(ClientError::unknownMacro(-1).number(), -1);
    // text() gives the bare reason, while message() puts "Verbindung fehlgeschlagen: " before it.
    EXPECT_EQ(ClientError::connectionFailed(QStringLiteral("r")).text(), QStringLiteral("r"));
}

TEST(SwitcherClientEvent, EqualityAndPayloads)
{
    EXPECT_EQ(Event::inputsChanged(), Event::inputsChanged());
    EXPECT_NE(Event::inputsChanged(), Event::macrosChanged());
    EXPECT_NE(Event::tallyChanged(), Event::macrosChanged());
    EXPECT_NE(Event::multiviewChanged(0), Event::multiviewChanged(1));
    EXPECT_EQ(Event::multiviewChanged(1).multiviewIndex(), 1);

    EXPECT_EQ(Event::connectionStateChanged(SwitcherConnectionState::connected()),
              Event::connectionStateChanged(SwitcherConnectionState::connected()));
    EXPECT_NE(Event::connectionStateChanged(SwitcherConnectionState::connectionLost(QStringLiteral("a"))),
              Event::connectionStateChanged(SwitcherConnectionState::connectionLost(QStringLiteral("b"))));
    // Both states carry the text "a", so the kind of state must count as well as its text.
    EXPECT_NE(Event::connectionStateChanged(SwitcherConnectionState::failed(QStringLiteral("a"))),
              Event::connectionStateChanged(SwitcherConnectionState::connectionLost(QStringLiteral("a"))));

    const MacroPlaybackState running{.runningIndex = 2, .isWaitingForUser = true, .isLooping = false};
    EXPECT_EQ(Event::macroPlaybackChanged(running).macroPlayback(), running);
    EXPECT_NE(Event::macroPlaybackChanged(running), Event::macroPlaybackChanged(MacroPlaybackState::idle()));

    const StreamingStatus streaming{MediaTransportState::active, 10, 0, 6'000'000};
    EXPECT_EQ(Event::streamingStatusChanged(streaming).streamingStatus(), streaming);
    EXPECT_NE(Event::streamingStatusChanged(streaming), Event::streamingStatusChanged(StreamingStatus::startingValue()));

    // The third value is optional: absent and 0 are different statuses, so a change from one to
    // the other counts as news.
    const RecordingStatus recording{MediaTransportState::active, 95, std::nullopt};
    EXPECT_EQ(Event::recordingStatusChanged(recording).kind(), Event::Kind::recordingStatusChanged);
    EXPECT_NE(Event::recordingStatusChanged(recording),
              Event::recordingStatusChanged(RecordingStatus{MediaTransportState::active, 95, 0}));

    // An accessor that does not fit the event's kind throws instead of giving a default, so a
    // reader has to look at kind() first.
    EXPECT_THROW(Event::inputsChanged().multiviewIndex(), std::bad_variant_access);
}
