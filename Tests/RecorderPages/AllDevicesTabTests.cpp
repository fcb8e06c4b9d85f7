/*
 * Checks the page that lists the recorders in rows, under a summary count and two buttons that
 * start or stop them together. The tests put sessions into the shared recorders list, build a tab
 * over it, and compare labels, dots and buttons with what each session's connection state and
 * snapshot call for. Later state changes go through the sessions or the list and not through the
 * tab, so the checks after them show that the tab follows by itself. Where a press must reach a
 * recorder, the bytes that arrive at the test device are compared too.
 */
#include "RecorderPageFixture.h"

#include "HyperDeck/HyperDeckAlleGeraete.h"
#include "HyperDeck/HyperDeckUebersichtZeile.h"
#include "UI/KitButton.h"
#include "UI/LineLimitedLabel.h"
#include "UI/StatusDot.h"
#include "UI/Theme.h"

#include <QLineEdit>

using namespace velvorn;
using namespace velvorn::test;

namespace {

using State = SwitcherConnectionState;

class AllDevicesTabTest : public RecorderPageTest {
protected:
    // Reads the colour from the palette and not from drawn pixels, so it only works for labels
    // coloured through the WindowText role.
    static QColor colorOf(const QLabel* label) { return label->palette().color(QPalette::WindowText); }
};

TEST_F(AllDevicesTabTest, NoRecorders)
{
    HyperDeckAlleGeraete tab(recorders, german);
    settle(tab);
    EXPECT_EQ(tab.summaryLabel()->text(), QStringLiteral("0 von 0 Geräten nehmen auf"));
    EXPECT_EQ(colorOf(tab.summaryLabel()), Theme::textSecondary());
    EXPECT_FALSE(tab.startAllButton()->isEnabled());
    EXPECT_FALSE(tab.stopAllButton()->isEnabled());
    EXPECT_TRUE(tab.leerLabel()->isVisible());
    EXPECT_EQ(tab.leerLabel()->text(), QStringLiteral("Noch kein HyperDeck angelegt."));
}

// Three recorders, one of them disconnected (though its last snapshot still records),
// one connected and recording, one connected and stopped.
TEST_F(AllDevicesTabTest, CountsRowsAndTheCollectiveButtons)
{
    // The order of creation is the order of the rows: rows[0] to rows[2] below are Kamera 1 to
    // Kamera 3.
    HyperDeckSession& stopped = connected(QStringLiteral("Kamera 1"), QStringLiteral("K1"));
    HyperDeckSnapshot recordingSnapshot = transportSnapshot(QStringLiteral("RECORD"), QStringLiteral("00:10:00:00"));
    HyperDeckSession& recording = showing(recordingSnapshot, State::connected(), QStringLiteral("Kamera 2"));
    HyperDeckSession& gone = showing(recordingSnapshot, State::connectionLost(QStringLiteral("Zeitüberschreitung")),
                                     QStringLiteral("Kamera 3"));
    HyperDeckAlleGeraete tab(recorders, german);
    settle(tab, {1200, 700});

    // Kamera 3 is left out of both numbers. Its snapshot records, but only connected recorders
    // count, which leaves one recording out of two.
    EXPECT_EQ(tab.summaryLabel()->text(), QStringLiteral("1 von 2 Geräten nehmen auf"));
    EXPECT_EQ(colorOf(tab.summaryLabel()), Theme::program());
    EXPECT_TRUE(tab.startAllButton()->isEnabled());
    EXPECT_TRUE(tab.stopAllButton()->isEnabled());
    // This has to be an ASSERT, since the lines below index up to rows[2] and would run past the
    // end of a shorter list.
    ASSERT_EQ(tab.zeilen().size(), 3u);

    const auto& rows = tab.zeilen();
    EXPECT_EQ(rows[0]->nameLabel()->text(), QStringLiteral("Kamera 1"));
    EXPECT_EQ(rows[0]->dot()->color(), Theme::success());
    EXPECT_EQ(rows[0]->actionButton()->title(), QStringLiteral("Aufnehmen"));
    EXPECT_EQ(rows[0]->einschubLabel()->text(), QStringLiteral("Einschub 1 · Disk A"));
    EXPECT_FALSE(rows[0]->isRaised());

    EXPECT_EQ(rows[1]->actionButton()->title(), QStringLiteral("Beenden"));
    EXPECT_EQ(rows[1]->dot()->color(), Theme::program());
    EXPECT_EQ(rows[1]->timecodeLabel()->text(), QStringLiteral("00:10:00:00"));
    EXPECT_EQ(colorOf(rows[1]->timecodeLabel()), Theme::program());
    // The slot text has three outcomes here: the slot and its disk for a connected recorder with
    // an active slot, this sentence for a connected one without, and nothing for one that is not
    // connected.
    EXPECT_EQ(rows[1]->einschubLabel()->text(), QStringLiteral("Kein Einschub gewählt"));
    EXPECT_TRUE(rows[1]->isRaised());

    // Dot and raised background go by the snapshot, while button and slot text go by the
    // connection. A lost recorder therefore still looks as if it records, but offers no action and
    // gives the state in words.
    EXPECT_EQ(rows[2]->dot()->color(), Theme::program()) << "the snapshot still records";
    EXPECT_TRUE(rows[2]->isRaised());
    EXPECT_FALSE(rows[2]->actionButton()->isVisible());
    EXPECT_TRUE(rows[2]->stateLabel()->isVisible());
    EXPECT_EQ(rows[2]->stateLabel()->text(), QStringLiteral("Verbindung verloren (Zeitüberschreitung)"));
    EXPECT_EQ(rows[2]->einschubLabel()->text(), QString());

    click(tab.startAllButton());
    click(tab.stopAllButton());
    // One press makes one call on the list, although two recorders are connected.
    EXPECT_EQ(recorders.starts, 1);
    EXPECT_EQ(recorders.stops, 1);

    // The counts follow a recorder at once.
    recording.setState(State::disconnected());
    // Kamera 2 drops out of both numbers, so 1 of 2 becomes 0 of 1. No connected recorder is
    // recording any more, which disables the stop button.
    EXPECT_EQ(tab.summaryLabel()->text(), QStringLiteral("0 von 1 Gerät nehmen auf"));
    EXPECT_FALSE(tab.stopAllButton()->isEnabled());
    stopped.setState(State::connecting());
    // Now none of the three is connected, so there is nothing to start. Kamera 1 has no recording
    // snapshot, so its dot takes the colour of the connecting state, unlike rows[2] above.
    EXPECT_FALSE(tab.startAllButton()->isEnabled());
    EXPECT_EQ(rows[0]->dot()->color(), Theme::accent());
    (void)gone;
}

// A row records under the same name as the collective start would, with the occasion
// as it is when the press comes; the short label typed in a row is the session's.
TEST_F(AllDevicesTabTest, RowRecordsUnderOccasionAndItsShortLabel)
{
    HyperDeckSession& session = connected(QStringLiteral("Kamera 1"));
    HyperDeckAlleGeraete tab(recorders, german);
    settle(tab);
    HyperDeckUebersichtZeile& row = *tab.zeilen().front();

    QTest::keyClicks(tab.occasionField(), QStringLiteral("Gottes:dienst"));
    EXPECT_EQ(recorders.occasion(), QStringLiteral("Gottes:dienst"));
    QTest::keyClicks(row.shortLabelField(), QStringLiteral("K/1"));
    // The session keeps the label as typed. The slash is replaced only when the file name is
    // built, as the command below shows.
    EXPECT_EQ(session.shortLabel(), QStringLiteral("K/1"));

    // Taken just before the press, so that the comparison sees only what the press sent. Waiting
    // first and then comparing the whole also catches an extra command.
    const qsizetype mark = device.received().size();
    click(row.actionButton());
    ASSERT_TRUE(device.waitForReceived("record: name: Gottes-dienst_K-1\n"));
    EXPECT_EQ(sentSince(mark), "record: name: Gottes-dienst_K-1\n");
}

// The total is a count: one device reads in the singular, and each language puts its
// words around the two numbers in its own order.
TEST_F(AllDevicesTabTest, SummaryCountsTheTotalInEveryLanguage)
{
    showing(transportSnapshot({}), State::connected(), QStringLiteral("Kamera 1"));
    const Localization english = localizationIn("en");
    const Localization french = localizationIn("fr");
    const struct {
        // A reference, so the Localization objects named in the table must outlive it; english and
        // french are locals for that reason.
        const Localization& texts;
        QString one;
        QString two;
    } cases[] = {
        {german, QStringLiteral("0 von 1 Gerät nehmen auf"), QStringLiteral("0 von 2 Geräten nehmen auf")},
        {english, QStringLiteral("0 of 1 device recording"), QStringLiteral("0 of 2 devices recording")},
        {french, QStringLiteral("0 sur 1 appareil en enregistrement"),
         QStringLiteral("0 sur 2 appareils en enregistrement")},
    };
    for (const auto& each : cases) {
        HyperDeckAlleGeraete tab(recorders, each.texts);
        settle(tab);
        EXPECT_EQ(tab.summaryLabel()->text(), each.one);
    }
    // The second recorder is added only after the first loop, so the same table checks a total of
    // 1 and then of 2. Neither snapshot has a status, which keeps the first number at 0.
    showing(transportSnapshot({}), State::connected(), QStringLiteral("Kamera 2"));
    for (const auto& each : cases) {
        HyperDeckAlleGeraete tab(recorders, each.texts);
        settle(tab);
        EXPECT_EQ(tab.summaryLabel()->text(), each.two);
    }
}

TEST_F(AllDevicesTabTest, RowsFollowTheListOfRecorders)
{
    // Built while the list is still empty, so the rows can only come from the tab following later
    // additions.
    HyperDeckAlleGeraete tab(recorders, german);
    HyperDeckSession& first = showing(transportSnapshot({}), State::disconnected(), QStringLiteral("Eins"));
    showing(transportSnapshot({}), State::disconnected(), QStringLiteral("Zwei"));
    ASSERT_EQ(tab.zeilen().size(), 2u);
    // The tab is not shown in this test, so isVisible() would be false in any case; isVisibleTo()
    // asks whether the label would show along with the tab.
    EXPECT_FALSE(tab.leerLabel()->isVisibleTo(&tab));

    recorders.remove(first);
    ASSERT_EQ(tab.zeilen().size(), 1u);
    EXPECT_EQ(tab.zeilen().front()->nameLabel()->text(), QStringLiteral("Zwei"));
    // The disconnected recorder keeps its row but does not count towards the total.
    EXPECT_EQ(tab.summaryLabel()->text(), QStringLiteral("0 von 0 Geräten nehmen auf"));
}

} // namespace
