/*
 * Drives the macro and tally pages over a scripted fake client or a simulated switcher and checks
 * the words, colours, buttons and rows they show. A test with its own data fills `fake->script`
 * before the session connects, builds the page over that session, then yields events and waits
 * until the page has followed. Clicks are checked the other way round, by the calls the fake has
 * recorded. The last two tests keep pointers to lists, rows and buttons across changes, to prove
 * that the widgets are updated in place and not rebuilt. Expected texts are German unless a test
 * switches the language, because the fixture starts its `texts` with "de".
 */
#include "ATEM/Pages/MacrosPage.h"
#include "ATEM/Pages/PageParts.h"
#include "ATEM/Pages/SwitcherPages.h"
#include "UI/SectionHeading.h"
#include "ATEM/Pages/TallyBadge.h"
#include "ATEM/Pages/TallyPage.h"
#include "PageTestSupport.h"
#include "UI/KitButton.h"
#include "UI/PanelBackground.h"
#include "UI/StatusDot.h"
#include "UI/Theme.h"

#include <QPointer>
#include <QTest>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// The badge texts of a tally row, left to right.
QStringList badges(const QWidget* row)
{
    QStringList texts;
    // A kept row hides the badges its input does not carry now.
    for (const TallyBadge* badge : row->findChildren<TallyBadge*>()) {
        // isHidden looks at the badge's own state and not at its ancestors. isVisible would be
        // false for every badge while the page is not shown, and each row would look empty.
        if (!badge->isHidden())
            texts.append(badge->text());
    }
    return texts;
}

} // namespace

TEST_F(PageTest, MacrosShowWhatRunsAndPlayOrStop)
{
    // Each entry brings its own case: 0 has a description, 2 sets the last flag, which has to
    // disable its button, 3 is the one running, and 4 has no name. Index 1 is left out, so a page
    // that mixed up list position and macro index would fail.
    fake->script.macros = {{0, QStringLiteral("Intro"), QStringLiteral("Vorspann"), true, false},
                           {2, QStringLiteral("Alt"), QString(), true, true},
                           {3, QStringLiteral("Schleife"), QString(), true, false},
                           {4, QString(), QString(), true, false}};
    // The values are the index of the running macro, whether it waits for the user and whether it
    // loops, so {3, false, true} reads "Macro 3 läuft (Loop)".
    fake->script.macroPlayback = {3, false, true};
    auto session = makeFakeSession();
    MacrosPage page(*session, texts);

    EXPECT_EQ(page.playbackText()->text(), QStringLiteral("Macro 3 läuft (Loop)"));
    EXPECT_EQ(page.playbackDot()->color(), Theme::success());
    EXPECT_TRUE(page.stopAllButton()->isEnabled());
    // visibleTexts asks for visibility relative to the page, so the labels count although the page
    // is never shown.
    const QStringList shown = visibleTexts(page);
    for (const char* text : {"0: Intro", "Vorspann", "2: Alt", "3: Schleife", "4: Ohne Namen"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;

    struct Expected {
        std::int64_t index;
        const char* title;
        bool enabled;
    };
    // Two different reasons switch a button off: macro 3 is running and says "Läuft", while macro
    // 2 is blocked by its flag and keeps the title "Abspielen".
    for (const Expected& e : {Expected{0, "Abspielen", true}, Expected{2, "Abspielen", false},
                              Expected{3, "Läuft", false}, Expected{4, "Abspielen", true}}) {
        SCOPED_TRACE(e.index);
        KitButton* button = page.playButton(e.index);
        // A missing row ends the test here, because the lines below dereference the button.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->title(), QString::fromUtf8(e.title));
        EXPECT_EQ(button->isEnabled(), e.enabled);
        // The button has to stay a direct child of its row's panel, since the row is reached
        // through parentWidget() and an unchecked cast. Of the four rows, only that of the running
        // macro 3 is raised.
        EXPECT_EQ(static_cast<PanelBackground*>(button->parentWidget())->raised(), e.index == 3);
    }

    // Empties the record, so that the count of one below is the click's alone.
    fake->clearCalls();
    QTest::mouseClick(page.playButton(0), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return fake->callsTo(QStringLiteral("runMacro")).size() == 1; }));
    EXPECT_EQ(fake->callsTo(QStringLiteral("runMacro")).front().arguments,
              std::vector<FakeSwitcherClient::Argument>{std::int64_t(0)});
    // This macro both waits and loops. Waiting wins in the text, which then says nothing of the
    // loop.
    fake->yieldEvent(SwitcherClientEvent::macroPlaybackChanged({0, true, true}));
    ASSERT_TRUE(waitUntil([&] { return page.playbackText()->text() == QStringLiteral("Macro 0 wartet auf Bedienereingabe"); }));
    // Playback has moved from macro 3 to macro 0, so the button of 3 is free again although no new
    // macro list arrived.
    EXPECT_EQ(page.playButton(3)->title(), QStringLiteral("Abspielen"));
    EXPECT_TRUE(page.playButton(3)->isEnabled());

    QTest::mouseClick(page.stopAllButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return fake->callsTo(QStringLiteral("stopMacro")).size() == 1; }));

    // A running slot that is not listed shows in the bar only.
    fake->yieldEvent(SwitcherClientEvent::macroPlaybackChanged({9, false, false}));
    ASSERT_TRUE(waitUntil([&] { return page.playbackText()->text() == QStringLiteral("Macro 9 läuft"); }));
    // The wait for the bar comes first, so the event has been handled when the buttons are read.
    // Macro 0, the last one running, has to be back at "Abspielen" as well.
    for (const std::int64_t index : {0, 3, 4})
        EXPECT_EQ(page.playButton(index)->title(), QStringLiteral("Abspielen"));
}

TEST_F(PageTest, ASimulatedSwitcherHasNoMacrosAndNoTally)
{
    // This session is connected, so the pages show their own empty states and not the notice of a
    // missing connection.
    auto session = makeSimulatedSession();
    MacrosPage macros(*session, texts);
    EXPECT_EQ(macros.playbackText()->text(), QStringLiteral("Kein Macro aktiv"));
    EXPECT_EQ(macros.playbackDot()->color(), Theme::textSecondary());
    EXPECT_FALSE(macros.stopAllButton()->isEnabled());
    EXPECT_TRUE(visibleTexts(macros).contains(QStringLiteral("Keine Macros geladen.")));

    TallyPage tally(*session, texts);
    EXPECT_TRUE(visibleTexts(tally).contains(QStringLiteral("Keine Tally-Daten geladen.")));
    // With no tally rows to explain, the accessor returns null and not an empty legend.
    EXPECT_EQ(tally.legend(), nullptr);
}

TEST_F(PageTest, PagesOfASwitcherNotConnectedShowOnlyTheNotice)
{
    // Built by hand and never connected, because makeFakeSession would connect it before
    // returning.
    auto session = std::make_unique<ATEMSession>(QUuid::createUuid(), QStringLiteral("10.0.0.9"), QString(), QString(),
                                                 fake, texts);
    // Set before the pages are built, so that both have an error they could show from the start.
    session->setErrorMessage(Message(QStringLiteral("Fehler")));
    MacrosPage macros(*session, texts);
    TallyPage tally(*session, texts);
    // The casts give both pointers one type, without which the braced list could not be deduced.
    for (QWidget* page : {static_cast<QWidget*>(&macros), static_cast<QWidget*>(&tally)}) {
        const QStringList shown = visibleTexts(*page);
        EXPECT_TRUE(shown.contains(notConnectedNotice));
        EXPECT_FALSE(shown.contains(QStringLiteral("Fehler"))); // these pages show no error text
    }
    // Without a connection the content is missing, and the accessors return null, so a caller has
    // to check them before use.
    EXPECT_EQ(macros.playbackText(), nullptr);
    EXPECT_EQ(tally.list(), nullptr);
}

TEST_F(PageTest, TallyListsEveryReportedInputInTheSwitchersOrder)
{
    // Input 2 is known but has an empty long name, while input 7 in the tally below is not among
    // the inputs at all. The page has to tell these two cases apart.
    fake->script.inputs = {{1, QStringLiteral("Kamera 1"), {}, SwitcherPortType::external, true},
                           {2, QString(), {}, SwitcherPortType::external, true}};
    // Each entry is input number, program, preview. The order 2, 1, 7 is neither ascending nor
    // that of the inputs, so rows in this order can only come from the tally.
    fake->script.tally = {{2, false, true}, {1, true, true}, {7, false, false}};
    auto session = makeFakeSession();
    TallyPage page(*session, texts);
    ASSERT_NE(page.list(), nullptr);
    ASSERT_NE(page.legend(), nullptr);
    const auto& rows = page.list()->rows();
    ASSERT_EQ(rows.size(), 3u);
    // The name has to be in the first QLabel that findChild meets in the row.
    const auto name = [](const QWidget* row) { return row->findChild<QLabel*>()->text(); };
    EXPECT_EQ(name(rows[0]), QString()); // an empty long name is no reason for the fallback
    EXPECT_EQ(badges(rows[0]), QStringList{QStringLiteral("PVW")});
    // Preview alone leaves a row flat. Being on program raises it, as the next row shows.
    EXPECT_FALSE(static_cast<const PanelBackground*>(rows[0])->raised());
    EXPECT_EQ(name(rows[1]), QStringLiteral("Kamera 1"));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(badges(rows[1]), (QStringList{QStringLiteral("PGM"), QStringLiteral("PVW")}));
    EXPECT_TRUE(static_cast<const PanelBackground*>(rows[1])->raised());
    // Input 7 has no entry to take a name from, so the row falls back to a text with its number.
    EXPECT_EQ(name(rows[2]), QStringLiteral("Eingang 7"));
    EXPECT_TRUE(badges(rows[2]).isEmpty());

    // Live: the list follows the switcher's tally and keeps itself.
    RowList* list = page.list();
    // The event below carries no values, so the new tally has to be in the script before it is
    // yielded.
    fake->script.tally = {{1, false, false}};
    fake->yieldEvent(SwitcherClientEvent::tallyChanged());
    ASSERT_TRUE(waitUntil([&] { return page.list()->rows().size() == 1; }));
    // Going from three rows to one must not replace the list itself.
    EXPECT_EQ(page.list(), list);
    EXPECT_TRUE(badges(page.list()->rows().front()).isEmpty());
}

TEST_F(PageTest, EveryPageTakesUpANewLanguageAtOnce)
{
    auto session = makeFakeSession();
    // Declared after the session, so the pages are destroyed before the session they were built
    // over.
    std::vector<std::unique_ptr<QWidget>> pages;
    pages.emplace_back(makeInputsPage(*session, texts, nullptr, {}));
    pages.emplace_back(makeMacrosPage(*session, texts));
    pages.emplace_back(makeTallyPage(*session, texts));
    pages.emplace_back(makeStreamingRecordingPage(*session, texts));
    pages.emplace_back(makeStreamingBridgePage(texts));
    // Takes the first heading of each page in page order, so entry i of two results belongs to the
    // same page.
    const auto titles = [&] {
        QStringList result;
        for (const auto& page : pages)
            result.append(page->findChild<SectionHeading*>()->titleLabel()->text());
        return result;
    };
    const QStringList german = titles();
    EXPECT_EQ(german.front(), QStringLiteral("Eingänge & Ausgänge"));
    // No events are processed between this call and the next reading, so a page that changed its
    // words through a queued call would fail.
    texts.setLanguage(AppLanguage::fr);
    const QStringList french = titles();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const QString germanTitle = german[qsizetype(i)];
        // The German text serves as the key, so looking it up in the now French `texts` gives the
        // expected title.
        EXPECT_EQ(french[qsizetype(i)], texts.text(germanTitle));
    }
    // If the lookup merely handed back its German key, the comparisons above would hold with
    // nothing translated. This line rules that out for the first page.
    EXPECT_NE(french.front(), german.front());
}

// A change of language changes the words of both pages where they stand: the same list and
// rows, the focus on its button, and nothing played.
TEST_F(PageTest, MacrosAndTallyKeepTheirRowsThroughALanguageSwitch)
{
    // Macro 4 has no name and input 9 of the tally no entry among the inputs, so each page has one
    // row with a fallback text to translate beside one with a fixed name.
    fake->script.macros = {{0, QStringLiteral("Intro"), QString(), true, false}, {4, QString(), QString(), true, false}};
    fake->script.inputs = {{1, QStringLiteral("Kamera 1"), {}, SwitcherPortType::external, true}};
    fake->script.tally = {{1, true, false}, {9, false, true}};
    auto session = makeFakeSession();
    MacrosPage macros(*session, texts);
    TallyPage tally(*session, texts);
    macros.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&macros));
    // hasFocus is true only inside the active window, so the page has to be shown and activated
    // before the focus is set.
    QApplication::setActiveWindow(&macros);
    // A QPointer turns null when its widget is destroyed, so a rebuild is noticed even if a new
    // widget took the old address.
    const QPointer<QWidget> list = macros.list();
    const QPointer<KitButton> play = macros.playButton(4);
    const QPointer<QWidget> tallyList = tally.list();
    ASSERT_TRUE(list && play && tallyList);
    play->setFocus(Qt::TabFocusReason);
    fake->clearCalls();

    // The round ends with German, which the check after the loop relies on.
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::fr, AppLanguage::de}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        texts.setLanguage(language);
        ASSERT_TRUE(list && play && tallyList) << "a switch must keep the lists and rows";
        EXPECT_EQ(macros.playButton(4), play.data());
        EXPECT_TRUE(play->hasFocus());
        EXPECT_EQ(play->title(), texts.text(QStringLiteral("Abspielen")));
        EXPECT_EQ(macros.stopAllButton()->title(), texts.text(QStringLiteral("Alle stoppen")));
        EXPECT_TRUE(visibleTexts(macros).contains(texts.text(QStringLiteral("Macros"))));
        EXPECT_EQ(tally.list(), tallyList.data());
        const QStringList tallyTexts = visibleTexts(tally);
        EXPECT_TRUE(tallyTexts.contains(texts.text(QStringLiteral("Program"))));
        // The key contains the placeholder itself, so the text is looked up first and the number
        // put in afterwards. A text that already held the 9 would not be found.
        EXPECT_TRUE(tallyTexts.contains(texts.text(QStringLiteral("Eingang %@")).replace(QStringLiteral("%@"), QStringLiteral("9"))));
        EXPECT_TRUE(tallyTexts.contains(QStringLiteral("Kamera 1")));
    }
    EXPECT_TRUE(visibleTexts(macros).contains(QStringLiteral("4: Ohne Namen")));
    // Gives a call that a switch had only queued the time to reach the fake before the record is
    // checked.
    spinFor(20ms);
    EXPECT_TRUE(fake->calls().empty());
}

// What the switcher reports shows in the rows the pages have: the same list, rows and
// buttons after playback and tally changes, again and again, with as many widgets as before;
// a row is added or let go only when the number of macros or inputs changes.
TEST_F(PageTest, MacrosAndTallyKeepTheirRowsThroughTheSwitchersChanges)
{
    fake->script.macros = {{0, QStringLiteral("Intro"), QStringLiteral("Vorspann"), true, false},
                           {3, QStringLiteral("Schleife"), QString(), true, false}};
    fake->script.inputs = {{1, QStringLiteral("Kamera 1"), {}, SwitcherPortType::external, true},
                           {2, QStringLiteral("Kamera 2"), {}, SwitcherPortType::external, true}};
    fake->script.tally = {{1, true, false}, {2, false, true}};
    auto session = makeFakeSession();
    MacrosPage macros(*session, texts);
    TallyPage tally(*session, texts);
    const QPointer<QWidget> macroList = macros.list();
    const QPointer<KitButton> intro = macros.playButton(0);
    const QPointer<KitButton> loop = macros.playButton(3);
    const QPointer<QWidget> tallyList = tally.list();
    ASSERT_TRUE(macroList && intro && loop && tallyList);
    // A copy of the row pointers, so that one comparison later checks both the identity and the
    // order of the rows.
    const std::vector<QWidget*> tallyRows = tally.list()->rows();
    // This counts the widgets of the whole application, so nothing else may create or drop one
    // during the loop.
    const qsizetype widgets = QApplication::allWidgets().size();

    for (int change = 0; change < 10; ++change) {
        SCOPED_TRACE(change);
        // Even rounds run macro 3 and odd rounds macro 0. The tally swaps in step: in round 0
        // input 1 is on program and input 2 on preview, in round 1 the reverse.
        const std::int64_t running = change % 2 == 0 ? 3 : 0;
        fake->yieldEvent(SwitcherClientEvent::macroPlaybackChanged({running, false, false}));
        fake->script.tally = {{1, change % 2 == 0, change % 2 != 0}, {2, change % 2 != 0, change % 2 == 0}};
        fake->yieldEvent(SwitcherClientEvent::tallyChanged());
        // The two events concern different pages, so the wait ends only when both have followed.
        // The second row reads "PVW" in even rounds and "PGM" in odd ones.
        ASSERT_TRUE(waitUntil([&] {
            return macros.playbackText()->text() == QStringLiteral("Macro %1 läuft").arg(running)
                && tally.list() && badges(tally.list()->rows()[1]) == QStringList{change % 2 == 0 ? "PVW" : "PGM"};
        }));
        ASSERT_TRUE(macroList && intro && loop && tallyList) << "the lists and rows stay";
        EXPECT_EQ(macros.list(), macroList.data());
        EXPECT_EQ(macros.playButton(running), running == 0 ? intro.data() : loop.data());
        EXPECT_EQ(macros.playButton(running)->title(), QStringLiteral("Läuft"));
        EXPECT_TRUE(static_cast<PanelBackground*>(macros.playButton(running)->parentWidget())->raised());
        EXPECT_EQ(tally.list()->rows(), tallyRows);
        // A widget given to deleteLater still counts until its DeferredDelete event is handled.
        // Sending these events now keeps it from being taken for growth.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(QApplication::allWidgets().size(), widgets);
    }

    // One macro more: the two rows stay and one is added.
    fake->script.macros.push_back({5, QStringLiteral("Abspann"), QString(), true, false});
    fake->yieldEvent(SwitcherClientEvent::macrosChanged());
    ASSERT_TRUE(waitUntil([&] { return macros.playButton(5) != nullptr; }));
    EXPECT_EQ(macros.playButton(0), intro.data());
    EXPECT_EQ(macros.playButton(3), loop.data());
    EXPECT_EQ(macros.list()->rows().size(), 3u);
}
