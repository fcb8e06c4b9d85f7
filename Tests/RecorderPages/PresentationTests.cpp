/*
 * Checks the functions that turn recorder state into the words and colours on display, without
 * building a widget. Most tests walk a table of inputs and expected German texts, with a few spot
 * checks in English and French. The expected strings are the literal translations, so a changed
 * wording has to be changed here too.
 */
#include "HyperDeck/HyperDeckPresentation.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"
#include "UI/Theme.h"

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::HyperDeckPresentation;

namespace {

// Each call makes its own in-memory store, so no language setting passes from one test to another.
Localization in(const char* language)
{
    return Localization(std::make_shared<MemoryPreferencesStore>(), {QString::fromLatin1(language)});
}

TEST(RecorderPresentation, TransportAndSlotWordsByTheLowerCasedStatus)
{
    const Localization german = in("de");
    // Transport and slot have separate vocabularies. The lookup ignores case, but a word it
    // doesn't know comes back exactly as it was given: "STOPPED" is "Angehalten" as a transport
    // status and stays "STOPPED" as a slot status. Only whole words match, so "rec" and
    // "recording" pass through, and an empty status reads "Unbekannt".
    const struct {
        QString status;
        QString transport;
        QString slot;
    } cases[] = {
        {"Record", "Nimmt auf", "Record"},
        {"recording", "recording", "recording"},
        {"rec", "rec", "rec"},
        {"STOPPED", "Angehalten", "STOPPED"},
        {"preview", "Vorschau", "preview"},
        {"jog", "Einzelbild", "jog"},
        {"shuttle", "Schnelllauf", "shuttle"},
        {"Mounted", "Mounted", "Bereit"},
        {"mounting", "mounting", "Wird eingelesen …"},
        {"empty", "empty", "Leer"},
        {"error", "error", "Fehler"},
        {"", "Unbekannt", "Unbekannt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(transportZustand(c.status, german), c.transport) << c.status.toStdString();
        EXPECT_EQ(slotZustand(c.status, german), c.slot) << c.status.toStdString();
    }
    EXPECT_EQ(transportZustand(QStringLiteral("record"), in("en")), QStringLiteral("Recording"));
    EXPECT_EQ(slotZustand(QStringLiteral("mounted"), in("fr")), QStringLiteral("Prêt"));
}

TEST(RecorderPresentation, TimeLeftDropsSecondsBelowAMinute)
{
    const Localization german = in("de");
    // Minutes are cut off, not rounded: 3599 seconds give 59 min. From 3600 on the hours come
    // first and the minutes stay even at zero; 7260 is 2 × 3600 + 60, hence "2 h 1 min".
    const struct {
        std::int64_t seconds;
        QString text;
    } cases[] = {
        {59, "0 min"}, {3599, "59 min"}, {3600, "1 h 0 min"}, {5400, "1 h 30 min"}, {7260, "2 h 1 min"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(restzeit(c.seconds, german), c.text) << c.seconds;
}

TEST(RecorderPresentation, FileNamePreviewIsTheNameTheRecordingGets)
{
    const Localization german = in("de");
    // The name is the occasion, an underscore and the short label. Outer blanks go, the line break
    // with its blanks shrinks to one space, and ":" and "/" become "-".
    EXPECT_EQ(dateiname(QStringLiteral("  Gottes:dienst\n  Abend "), QStringLiteral("K/1"), german),
              QStringLiteral("Gottes-dienst Abend_K-1"));
    EXPECT_EQ(dateiname(QStringLiteral("Gottesdienst"), QStringLiteral("K1"), german), QStringLiteral("Gottesdienst_K1"));
    // An occasion of blanks alone counts as empty, and with no label either the text says that the
    // device picks the name.
    EXPECT_EQ(dateiname(QStringLiteral(" \n"), {}, german), QStringLiteral("vom Gerät vergeben"));
    EXPECT_EQ(dateiname({}, {}, in("en")), QStringLiteral("assigned by the device"));
}

TEST(RecorderPresentation, TimecodePlaceholderUsesEnDashes)
{
    // The placeholder keeps the four pairs and the colons of a real timecode.
    EXPECT_EQ(timecodeText({}), QString::fromUtf8("\u2013\u2013:\u2013\u2013:\u2013\u2013:\u2013\u2013"));
    EXPECT_EQ(timecodeText(QStringLiteral("01:02:03:04")), QStringLiteral("01:02:03:04"));
}

// Builds a snapshot that lists exactly one slot. The active id is set independently, so it can be
// missing or name a slot that is not listed.
HyperDeckSnapshot onSlot(std::optional<std::int64_t> active, HyperDeckSlot slot)
{
    HyperDeckSnapshot snapshot;
    snapshot.transport.slotId = active;
    snapshot.slotList.push_back(std::move(slot));
    return snapshot;
}

// The recording time is in seconds, as the 7260 below shows, which reads "2 h 1 min".
HyperDeckSlot slot(std::int64_t id, QString status, QString volumeName, std::int64_t recordingTime)
{
    HyperDeckSlot result = HyperDeckSlot::withId(id);
    result.status = std::move(status);
    result.volumeName = std::move(volumeName);
    result.recordingTime = recordingTime;
    return result;
}

TEST(RecorderPresentation, SlotColumnAndSlotLine)
{
    const Localization german = in("de");
    using State = SwitcherConnectionState;
    // The column depends on the connection and is empty without one; the line takes no state and
    // still names the slot. An active id that is missing or not listed gives the column "Kein
    // Einschub gewählt" and the line no value. A slot that is not mounted shows its raw status,
    // "empty" and not "Leer". Once mounted, time left replaces the volume name in the column,
    // while the line keeps the name or, lacking one, falls back to the status.
    const struct {
        const char* what;
        State state;
        HyperDeckSnapshot snapshot;
        QString column;
        std::optional<QString> line;
    } cases[] = {
        {"not connected", State::disconnected(), onSlot(1, slot(1, "mounted", "A", 600)), "", "Einschub 1 · A"},
        {"no active slot", State::connected(), onSlot(std::nullopt, slot(1, "mounted", "A", 600)),
         "Kein Einschub gewählt", std::nullopt},
        {"active slot not listed", State::connected(), onSlot(3, slot(1, "mounted", "A", 600)),
         "Kein Einschub gewählt", std::nullopt},
        {"not mounted", State::connected(), onSlot(2, slot(2, "empty", "", 0)), "Einschub 2 · empty",
         "Einschub 2 · empty"},
        {"mounted without a name", State::connected(), onSlot(2, slot(2, "mounted", "", 0)), "Einschub 2 · ",
         "Einschub 2 · mounted"},
        {"no time left", State::connected(), onSlot(1, slot(1, "Mounted", "Disk A", 0)), "Einschub 1 · Disk A",
         "Einschub 1 · Disk A"},
        {"time left", State::connected(), onSlot(1, slot(1, "mounted", "Disk A", 7260)),
         "Einschub 1 · noch 2 h 1 min", "Einschub 1 · Disk A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(einschubText(c.state, c.snapshot, german), c.column) << c.what;
        EXPECT_EQ(slotZeile(c.snapshot, german), c.line) << c.what;
    }
}

TEST(RecorderPresentation, UsageTurnsRedOnlyAboveNineTenths)
{
    // The limit itself still counts as normal: 0.9 keeps the accent colour, and only values above
    // it change.
    EXPECT_EQ(usageColor(0.95), Theme::danger());
    EXPECT_EQ(usageColor(0.9), Theme::accent());
    EXPECT_EQ(usageColor(0.0), Theme::accent());
}

TEST(RecorderPresentation, FormatQuestionNamesSlotFileSystemAndVolume)
{
    // The volume name goes into the question unchanged; tags in it are neither stripped nor
    // escaped here.
    EXPECT_EQ(formatFrage(2, HyperDeckFileSystem::hfsPlus, QStringLiteral("<b>Neu</b>"), in("de")),
              QString::fromUtf8("Einschub 2 wird mit HFS+ als „<b>Neu</b>“ neu angelegt. Alle Aufnahmen darauf sind "
                                "danach weg."));
}

} // namespace
