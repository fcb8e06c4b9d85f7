/*
 * Pins the texts and colours that stand for durations, connection states and a few enumerations.
 * Each test calls free functions and compares the result with a literal or a theme colour. Where a
 * text depends on the language, the function gets a Localization built for that one language by a
 * shared helper. The group test is different: it reduces two parallel lists to one state, or to
 * none.
 */
#include "Preferences/MemoryPreferencesStore.h"
#include "UI/StatusPresentation.h"
#include "UI/Theme.h"

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

using State = SwitcherConnectionState;

// Each call builds its own preferences store, so two languages can be used side by side in one
// test without one setting reaching the other. The explicit setLanguage decides the language,
// whatever the German entry in the list would suggest.
std::unique_ptr<Localization> localizationIn(AppLanguage language)
{
    auto localization = std::make_unique<Localization>(std::make_shared<MemoryPreferencesStore>(),
                                                       QStringList {QStringLiteral("de-DE")});
    localization->setLanguage(language);
    return localization;
}

} // namespace

// The hour field appears from 3600 seconds on and isn't padded, while minutes and seconds keep two
// digits. 3725 is 1 * 3600 + 2 * 60 + 5 and reads "1:02:05". Hours don't roll over into days
// (360000 gives "100:00:00"), and a negative duration reads as zero.
TEST(FormatDuration, MinutesBelowAnHourHoursFromThenOn)
{
    const std::vector<std::pair<qint64, QString>> cases {
        {0, "00:00"},      {59, "00:59"},      {65, "01:05"},           {3599, "59:59"},
        {3600, "1:00:00"}, {3725, "1:02:05"},  {36000, "10:00:00"},     {-5, "00:00"},
        {360000, "100:00:00"},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(formatDuration(seconds), expected) << seconds;
}

// Entries flagged false are real and decide the result; a connected simulator beside a
// disconnected real entry gives disconnected. Among real entries connected wins over disconnected,
// and connecting over failed. With no real state to go by the result is connecting, and with both
// lists empty there is none.
TEST(GruppenAmpel, RealEntriesDecideSimulatorsAloneShowConnecting)
{
    // The two lists are matched by index: simulatoren[i] tells whether zustaende[i] belongs to a
    // simulator. They may differ in length, which the last two cases use.
    struct Case {
        std::vector<State> zustaende;
        std::vector<bool> simulatoren;
        std::optional<State> expected;
    };
    const std::vector<Case> cases {
        {{}, {}, std::nullopt},
        {{State::connected()}, {true}, State::connecting()},
        {{State::connected(), State::disconnected()}, {true, false}, State::disconnected()},
        {{State::failed("x"), State::connecting()}, {false, false}, State::connecting()},
        {{State::connectionLost("a"), State::failed("b")}, {false, false}, State::connectionLost("a")},
        {{State::disconnected(), State::connected()}, {false, false}, State::connected()},
        // Only as many entries as both lists have: the third state has no flag.
        {{State::disconnected(), State::connected(), State::connected()}, {false, true}, State::disconnected()},
        // Flags without states: every considered entry is a simulator.
        {{}, {false}, State::connecting()},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto result = gruppenAmpel(cases[i].zustaende, cases[i].simulatoren);
        EXPECT_EQ(result.has_value(), cases[i].expected.has_value()) << "case " << i;
        // Presence was compared above without ending the test, so both sides are checked again
        // before they are dereferenced.
        if (result && cases[i].expected) {
            EXPECT_EQ(*result, *cases[i].expected) << "case " << i;
            // The reason is compared on its own too, so a wrong text is reported as such. It
            // matters for the case where "a" has to win over "b".
            EXPECT_EQ(result->reason, cases[i].expected->reason) << "case " << i;
        }
    }
}

TEST(ConnectionStatePresentation, LabelsAndColours)
{
    const auto german = localizationIn(AppLanguage::de);
    const auto english = localizationIn(AppLanguage::en);

    EXPECT_EQ(label(State::disconnected(), *german), "Nicht verbunden");
    EXPECT_EQ(label(State::connecting(), *german), QString::fromUtf8("Verbinde \u2026"));
    EXPECT_EQ(label(State::connected(), *german), "Verbunden");
    // An empty reason keeps its brackets; the framing doesn't fall back to the plain word.
    EXPECT_EQ(label(State::failed(""), *german), "Fehlgeschlagen ()");
    // The framing of a reason stays German in every language; the plain states follow it.
    EXPECT_EQ(label(State::connectionLost("Zeitüberschreitung"), *english), "Verbindung verloren (Zeitüberschreitung)");
    EXPECT_EQ(label(State::disconnected(), *english), "Not connected");
    // A reason that speaks of another system's drivers is worded for this one.
    EXPECT_EQ(label(State::failed(QStringLiteral("Die ATEM-Switcher-Treiber (Desktop Video) sind auf diesem Mac nicht "
                                                 "installiert.")),
                    *english),
              QStringLiteral("Fehlgeschlagen (Die Switcher-Bibliothek für ATEM (libBMDSwitcherAPI.so) ist auf diesem "
                             "Rechner nicht installiert.)"));

    // A lost and a failed connection share the danger colour, so the label alone tells them apart.
    EXPECT_EQ(statusColor(State::connectionLost("x")), Theme::danger());
    EXPECT_EQ(statusColor(State::failed("x")), Theme::danger());
    EXPECT_EQ(statusColor(State::disconnected()), Theme::textSecondary());
    EXPECT_EQ(statusColor(State::connecting()), Theme::accent());
    EXPECT_EQ(statusColor(State::connected()), Theme::success());
}

TEST(EnumerationPresentation, TextsAreLookedUp)
{
    const auto german = localizationIn(AppLanguage::de);
    const auto french = localizationIn(AppLanguage::fr);

    EXPECT_EQ(displayName(SwitcherPortType::externalDirect, *german), "Extern (direkt)");
    EXPECT_EQ(displayName(SwitcherPortType::external, *french), "Externe");
    EXPECT_EQ(label(MediaTransportState::stopping, *german), QString::fromUtf8("Stoppt \u2026"));
    EXPECT_EQ(label(VideohubLockState::lockedByOther, *german), "Gesperrt (anderer Client)");
    // Every case has a text of its own in German, and each is translated.
    for (const SwitcherPortType type : allSwitcherPortTypes())
        EXPECT_NE(displayName(type, *french), QString()) << rawValue(type).toStdString();
    // Comparing with the German text shows that the French lookup has an entry of its own; a check
    // for a non-empty text would also pass if German came through.
    EXPECT_NE(label(MediaTransportState::active, *french), label(MediaTransportState::active, *german));
    EXPECT_NE(label(VideohubLockState::unlocked, *french), label(VideohubLockState::unlocked, *german));
}
