/*
 * Checks value types of the panel client with no socket involved: the text blocks the encoder
 * makes, the wording of the errors, and the equality of errors and events. Inputs and expected
 * texts sit side by side in tables, each walked by one loop. The connection tests compare errors
 * and event lists with the same equality, so a gap here would weaken those checks too.
 */
#include "PanelPrinting.h"

#include <gtest/gtest.h>

using namespace velvorn;

TEST(PanelCommandEncoder, WritesOneBlockPerCommand)
{
    // A block is a header line, one entry line and an empty line. The port -1 goes out as plain
    // text, and 9223372036854775807, the largest signed 64-bit value, must keep all its digits.
    const struct {
        QString produced;
        const char* expected;
    } cases[] = {
        {PanelCommandEncoder::setButtonKind(3, PanelButtonKind::destination), "BUTTON KIND:\n3 Destination\n\n"},
        {PanelCommandEncoder::setButtonKind(0, PanelButtonKind::source), "BUTTON KIND:\n0 Source\n\n"},
        {PanelCommandEncoder::setButtonKind(1, PanelButtonKind::other), "BUTTON KIND:\n1 ?\n\n"},
        {PanelCommandEncoder::setButtonPort(0, PanelLevel::b, 12), "BUTTON SDI_B:\n0 12\n\n"},
        {PanelCommandEncoder::setButtonPort(15, PanelLevel::d, -1), "BUTTON SDI_D:\n15 -1\n\n"},
        {PanelCommandEncoder::setSetting("Take mode", 0), "SETTINGS:\nTake mode: 0\n\n"},
        {PanelCommandEncoder::setSetting("Destination backlight", 9223372036854775807),
         "SETTINGS:\nDestination backlight: 9223372036854775807\n\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.produced, QString::fromUtf8(c.expected));
}

TEST(PanelClientError, MessagesAndEquality)
{
    const struct {
        PanelClientError error;
        const char* message;
    } cases[] = {
        {PanelClientError::connectionFailed("Zeitüberschreitung beim Verbindungsaufbau."),
         "Verbindung fehlgeschlagen: Zeitüberschreitung beim Verbindungsaufbau."},
        {PanelClientError::connectionFailed(""), "Verbindung fehlgeschlagen: "},
        {PanelClientError::unknownButton(7), "Unbekannte Taste (7)."},
        {PanelClientError::unknownButton(-3), "Unbekannte Taste (-3)."},
        {PanelClientError::notConnected(), "Nicht mit dem Panel verbunden."},
        {PanelClientError::commandRejected(), "Das Panel hat den Befehl abgelehnt (NAK)."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.message(), QString::fromUtf8(c.message));
        // what() has to carry the same text as message(), compared here as UTF-8 bytes.
        EXPECT_STREQ(c.error.what(), c.message);
    }

    EXPECT_EQ(PanelClientError::connectionFailed("a"), PanelClientError::connectionFailed("a"));
    EXPECT_FALSE(PanelClientError::connectionFailed("a") == PanelClientError::connectionFailed("b"));
    EXPECT_FALSE(PanelClientError::unknownButton(1) == PanelClientError::unknownButton(2));
    EXPECT_FALSE(PanelClientError::notConnected() == PanelClientError::commandRejected());
}

TEST(PanelClientEvent, EqualOnlyWithEqualCaseAndPayload)
{
    // Differs from an empty snapshot in one nested field, so equality that looked at the event's
    // kind alone would fail.
    PanelSnapshot other;
    other.settings.backlight = 1;
    using E = PanelClientEvent;
    EXPECT_EQ(E::snapshotChanged({}), E::snapshotChanged({}));
    EXPECT_FALSE(E::snapshotChanged({}) == E::snapshotChanged(other));
    EXPECT_FALSE(E::connectionStateChanged(SwitcherConnectionState::connected()) == E::snapshotChanged({}));
    EXPECT_FALSE(E::connectionStateChanged(SwitcherConnectionState::failed("a"))
                 == E::connectionStateChanged(SwitcherConnectionState::failed("b")));
}
