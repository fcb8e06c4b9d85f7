/*
 * Drives the application's main view through its sidebar, pages, update button and storage notice,
 * and checks the label that wraps and cuts long titles. Most tests build a ContentView over a page
 * factory and fake services, click a row or change a fake, and then read the widgets back. Row
 * clicks select a section, which replaces the current page by one from the factory; group status,
 * update readiness and write status reach the widgets without rebuilding the view. Only tests that
 * compare positions or real visibility show the window and wait for it to settle.
 */
#include "AppState/Ablagehinweise.h"
#include "Preferences/PreferencesWriteStatus.h"
#include "Shell/ContentView.h"
#include "Shell/PageFactory.h"
#include "FakeShellServices.h"
#include "Shell/Sidebar.h"
#include "Shell/StorageNotice.h"
#include "Shell/SidebarGroupHeading.h"
#include "Shell/SidebarRow.h"
#include "Sprache/Localization.h"
#include "UI/KitButton.h"
#include "UI/LineLimitedLabel.h"
#include "UI/SectionHeading.h"
#include "UI/StatusDot.h"
#include "UI/Theme.h"
#include "Support/WidgetSettle.h"

#include <QLabel>
#include <QPointer>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace velvorn;
using test::FakeGroupStatus;
using test::FakeUpdateService;
using test::waitUntilSettled;

namespace {

using State = SwitcherConnectionState;

// Holds what the views under test are built on. As a base object it outlives every view made in a
// test body, which matters because the views receive pointers to the fakes and the page makers
// write into the fixture.
struct ContentFixture : ::testing::Test {
    // This instance is shared by the whole process, so a language left over from another test
    // would persist. The constructor therefore sets German before any text is read.
    Localization& localization = Localization::shared();
    PageFactory pages;
    FakeGroupStatus groups;
    FakeUpdateService updates;
    // Counts how often each section's page was made. Reading with [] inserts a zero entry, so a
    // comparison of the whole map has to come before such reads.
    std::map<AppSection, int> made;

    ContentFixture()
    {
        localization.setLanguage(AppLanguage::de);
        // Only these two sections get a page maker; any other section shows the placeholder page
        // with its title.
        for (const AppSection section : {AppSection::connection, AppSection::macros}) {
            pages.setPage(section, [this, section] {
                ++made[section];
                auto* page = new QLabel(rawValue(section));
                page->setObjectName(QStringLiteral("page"));
                return page;
            });
        }
    }
};

} // namespace

TEST_F(ContentFixture, StartsOnTheConnectionsPageAndMakesOnlyTheSelectedPage)
{
    ContentView content(localization, &groups, &updates, pages);
    EXPECT_EQ(content.selection(), AppSection::connection);
    EXPECT_TRUE(content.sidebar()->row(AppSection::connection)->isSelected());
    EXPECT_EQ(content.sidebar()->row(AppSection::connection)->titleLabel()->font().weight(), QFont::DemiBold);
    EXPECT_EQ(content.sidebar()->row(AppSection::connection)->titleLabel()->color(), Theme::textPrimary());
    EXPECT_EQ(content.sidebar()->row(AppSection::macros)->titleLabel()->color(), Theme::textSecondary());
    // Comparing the whole map also proves that the macros page has not been made yet, since it
    // would have an entry of its own.
    EXPECT_EQ(made, (std::map<AppSection, int> {{AppSection::connection, 1}}));

    // A QPointer turns null when its widget is destroyed, so the check after the click shows that
    // the old page is gone and not just hidden.
    QPointer<QWidget> connections = content.page();
    QTest::mouseClick(content.sidebar()->row(AppSection::macros), Qt::LeftButton);
    EXPECT_EQ(content.selection(), AppSection::macros);
    EXPECT_TRUE(connections.isNull());
    EXPECT_EQ(made[AppSection::macros], 1);
    EXPECT_FALSE(content.sidebar()->row(AppSection::connection)->isSelected());
    EXPECT_TRUE(content.sidebar()->row(AppSection::macros)->isSelected());

    // The shown page's row again: the page stays.
    QWidget* macros = content.page();
    QTest::mouseClick(content.sidebar()->row(AppSection::macros), Qt::LeftButton);
    EXPECT_EQ(content.page(), macros);

    // Back to the connections page: made afresh.
    QTest::mouseClick(content.sidebar()->row(AppSection::connection), Qt::LeftButton);
    EXPECT_EQ(made[AppSection::connection], 2);

    // A page that has not been plugged in shows its title.
    QTest::mouseClick(content.sidebar()->row(AppSection::report), Qt::LeftButton);
    const auto* heading = content.page()->findChild<SectionHeading*>();
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->titleLabel()->text(), QStringLiteral("Übersicht als PDF"));
}

TEST_F(ContentFixture, SidebarOrderGroupsAndTexts)
{
    ContentView content(localization, &groups, &updates, pages);
    const Sidebar* sidebar = content.sidebar();
    QStringList headings;
    for (const SidebarGroupHeading* heading : sidebar->headings())
        headings << heading->titleLabel()->text();
    EXPECT_EQ(headings, (QStringList {"ATEM", "VIDEOHUB", "HYPERDECK", "SMART CONTROL", "STREAMING BRIDGE", "ALLGEMEIN"}));

    // Rows top to bottom: the Streaming Bridge group stands above the general group.
    std::vector<std::pair<int, AppSection>> rows;
    // Row positions mean something only after layout, so the window gets a size and is exposed
    // before they are read.
    content.resize(1200, 900);
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    // Collected in allAppSections order, where the Streaming Bridge comes last, then sorted by
    // vertical position. Pairs compare their y first, so the result is the order on screen, with
    // the Streaming Bridge ahead of the report and project rows.
    for (const AppSection section : allAppSections)
        rows.emplace_back(sidebar->row(section)->mapTo(sidebar, QPoint()).y(), section);
    std::sort(rows.begin(), rows.end());
    std::vector<AppSection> order;
    for (const auto& row : rows)
        order.push_back(row.second);
    EXPECT_EQ(order, (std::vector<AppSection> {AppSection::connection, AppSection::inputs, AppSection::macros,
                                               AppSection::multiview, AppSection::supersource, AppSection::tally,
                                               AppSection::streamingRecording, AppSection::videohub,
                                               AppSection::hyperdeck, AppSection::panel,
                                               AppSection::streamingBridge, AppSection::report, AppSection::project}));
    // The connections row is not indented like the grouped rows.
    EXPECT_LT(sidebar->row(AppSection::connection)->mapTo(sidebar, QPoint()).x(),
              sidebar->row(AppSection::inputs)->mapTo(sidebar, QPoint()).x());
    EXPECT_EQ(sidebar->versionLabel()->text(), QStringLiteral("Fassung ") + QCoreApplication::applicationVersion());
    EXPECT_EQ(sidebar->versionLabel()->textFormat(), Qt::PlainText);

    // The sidebar column stays between its narrowest and widest width.
    EXPECT_EQ(sidebar->minimumWidth(), 220);
    EXPECT_EQ(sidebar->maximumWidth(), 280);
    // The width in a 1200 pixel wide window, between the two limits above.
    EXPECT_EQ(sidebar->width(), 240);
}

TEST_F(ContentFixture, GroupLightsFollowTheDevices)
{
    ContentView content(localization, &groups, &updates, pages);
    const Sidebar* sidebar = content.sidebar();
    // Gives the colour of a group's light, or nothing if the light is hidden. The view is never
    // shown in this test, so isVisible() would be false for every dot; isVisibleTo() asks whether
    // the dot would show if its heading did.
    const auto light = [&](DeviceGroup group) -> std::optional<QColor> {
        const StatusDot* dot = sidebar->heading(group)->light();
        return dot->isVisibleTo(sidebar->heading(group)) ? std::optional<QColor>(dot->color()) : std::nullopt;
    };
    for (const DeviceGroup group : {DeviceGroup::atem, DeviceGroup::videohub, DeviceGroup::hyperDeck, DeviceGroup::panel})
        EXPECT_EQ(light(group), std::nullopt);

    // One connected device is enough to light a group, wherever it stands: first of two here,
    // second of three for the videohub. With the second list all true the light has the accent
    // colour, with it all false the success colour. A failed device with none connected gives the
    // danger colour.
    groups.set(DeviceGroup::atem, {{State::connected(), State::disconnected()}, {true, true}});
    groups.set(DeviceGroup::videohub, {{State::disconnected(), State::connected(), State::disconnected()}, {false, false, false}});
    groups.set(DeviceGroup::hyperDeck, {{State::failed("x")}, {false}});
    EXPECT_EQ(light(DeviceGroup::atem), Theme::accent());
    EXPECT_EQ(light(DeviceGroup::videohub), Theme::success());
    EXPECT_EQ(light(DeviceGroup::hyperDeck), Theme::danger());
    EXPECT_EQ(light(DeviceGroup::panel), std::nullopt);

    // An empty status must take the light away again, so the danger colour from before cannot
    // linger.
    groups.set(DeviceGroup::hyperDeck, {});
    EXPECT_EQ(light(DeviceGroup::hyperDeck), std::nullopt);
    // The Streaming Bridge and general groups never carry a light.
    for (const SidebarGroupHeading* heading : {sidebar->headings()[4], sidebar->headings()[5]})
        EXPECT_FALSE(heading->light()->isVisibleTo(heading));
}

// The notices about what is stored float over the foot of the page without moving it,
// follow the store's write status, can be put away, and go when there is nothing to say.
TEST_F(ContentFixture, StorageNoticesFloatOverThePageAndGoWhenSettled)
{
    // Declared in order of dependence: the notices point to the write status and the view shows
    // the notices. Destruction runs in reverse, so each object goes before the one it relies on.
    PreferencesWriteStatus writes;
    Ablagehinweise notices(&writes);
    // Set before the view is constructed, because a view built without notices has no storage
    // notice widget, as the end of this test shows.
    groups.notices = &notices;
    ContentView content(localization, &groups, &updates, pages);
    content.resize(980, 640);
    content.show();
    StorageNotice* notice = content.storageNotice();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(waitUntilSettled(content));
    EXPECT_FALSE(notice->isVisible());
    // Taken while no notice shows and the layout has settled, as the reference for proving that
    // the notice moves neither page nor sidebar.
    const QRect page = content.page()->geometry();
    const QRect sidebar = content.sidebar()->geometry();
    // Removes zero width spaces, which the label's text may hold as invisible break points, so
    // that it compares equal to the plain sentence. text() returns a copy, so the label itself is
    // not changed.
    const auto shown = [&] { return notice->label()->text().remove(QChar(0x200B)); };

    const QString path = QStringLiteral("/home/regie/.config/Quorvel/Velvorn.conf");
    // Recording a path reports that it could not be written; recording std::nullopt reports that
    // writing works again.
    writes.record(path);
    ASSERT_TRUE(waitUntilSettled(content));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(shown(), QStringLiteral("Einstellungen können nicht gespeichert werden (versucht: %1).").arg(path));
    EXPECT_EQ(notice->label()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(content.page()->geometry().contains(notice->geometry())) << "over the page, within it";
    // A label squeezed below the height its wrapped text needs would cut off lines.
    EXPECT_GE(notice->label()->height(), notice->label()->heightForWidth(notice->label()->width()))
        << "the whole text shows";
    EXPECT_EQ(content.page()->geometry(), page);
    EXPECT_EQ(content.sidebar()->geometry(), sidebar);

    // While nothing can be stored, the copy kept aside waits with the rest.
    notices.setNichtWiederhergestellt({QStringLiteral("Regie")});
    // Only the end is compared, because the write failure is still standing and has its own
    // sentence in the notice.
    EXPECT_TRUE(shown().endsWith(QStringLiteral("Der gespeicherte Zustand von „Regie“ war unlesbar: Der Simulator "
                                                "beginnt mit den Vorgaben seines Modells, der alte Zustand wird "
                                                "beiseitegelegt, sobald die Einstellungen gespeichert werden können.")));

    // Put away, a notice stays away until it went and is to be said again.
    QTest::mouseClick(notice->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(notice->isVisible());
    // Both causes are withdrawn before the failure is recorded again. That ends the dismissed
    // notice, so the same path may bring it back below.
    notices.setNichtWiederhergestellt({});
    writes.record(std::nullopt);
    EXPECT_FALSE(notice->isVisible());
    writes.record(path);
    ASSERT_TRUE(waitUntilSettled(content));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(shown(), QStringLiteral("Einstellungen können nicht gespeichert werden (versucht: %1).").arg(path));

    writes.record(std::nullopt);
    EXPECT_FALSE(notice->isVisible());

    // Without the application state there is nothing to say.
    groups.notices = nullptr;
    EXPECT_EQ(ContentView(localization, &groups, &updates, pages).storageNotice(), nullptr);
}

TEST_F(ContentFixture, UpdateButtonFollowsKannPruefen)
{
    ContentView content(localization, &groups, &updates, pages);
    KitButton* button = content.sidebar()->updateButton();
    EXPECT_EQ(button->title(), QStringLiteral("Auf Aktualisierungen prüfen"));
    EXPECT_FALSE(button->isEnabled());
    // A click on the disabled button must not reach the service, so the count stays at zero until
    // the service is ready.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(updates.checks, 0);

    updates.setReady(true);
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(updates.checks, 1);

    updates.setReady(false);
    EXPECT_FALSE(button->isEnabled());

    // A build without an update service: the button stays disabled.
    ContentView withoutService(localization, nullptr, nullptr, pages);
    EXPECT_FALSE(withoutService.sidebar()->updateButton()->isEnabled());
}

TEST_F(ContentFixture, ALongTitleWrapsOntoTwoLinesAndIsCutAfterThem)
{
    LineLimitedLabel label(QStringLiteral("Einschübe und Formatieren und noch viel mehr als zwei Zeilen fassen"), 2);
    // A set point size keeps the text too long for two lines of 90 pixels, whatever the default
    // font size is.
    label.setFont(QFont(label.font().family(), 10));
    const QStringList lines = label.linesForWidth(90);
    ASSERT_EQ(lines.size(), 2);
    // U+2026 is the ellipsis: the last permitted line ends in it when more text would follow.
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    EXPECT_EQ(label.heightForWidth(90), 2 * QFontMetrics(label.font()).height());
    EXPECT_EQ(label.linesForWidth(2000).size(), 1);
}

TEST_F(ContentFixture, ALabelsLinesFollowItsTextFontAndWidth)
{
    // The lines are kept between paints; each of these must still lay the text out anew.
    LineLimitedLabel label(QStringLiteral("Kamera"), 2);
    label.setFont(QFont(label.font().family(), 10));
    EXPECT_EQ(label.linesForWidth(400), QStringList{QStringLiteral("Kamera")});

    label.setText(QStringLiteral("Einschübe und Formatieren und noch viel mehr als zwei Zeilen fassen"));
    // The text has changed since the last layout, and the next call changes only the width. Going
    // from 2000 to 90 pixels must give two lines, not the single line just computed.
    EXPECT_EQ(label.linesForWidth(2000).size(), 1);
    const QStringList narrow = label.linesForWidth(90);
    ASSERT_EQ(narrow.size(), 2);
    EXPECT_EQ(label.heightForWidth(90), 2 * QFontMetrics(label.font()).height());

    // Now only the font changes. At 30 points fewer letters fit into the same 90 pixels, so lines
    // kept from the 10 point layout would show up as equal.
    label.setFont(QFont(label.font().family(), 30));
    EXPECT_NE(label.linesForWidth(90), narrow);
    // The size hint must follow the new font as well: it has to exceed the width of the same text
    // at 10 points.
    EXPECT_GT(label.sizeHint().width(), QFontMetrics(QFont(label.font().family(), 10)).horizontalAdvance(label.text()));

    // One line only: the whole text cut to fit, whatever line breaks it holds.
    LineLimitedLabel single(QStringLiteral("Zeile eins\nZeile zwei"), 1);
    const QStringList cut = single.linesForWidth(40);
    ASSERT_EQ(cut.size(), 1);
    EXPECT_TRUE(cut[0].endsWith(QChar(0x2026)));
    EXPECT_EQ(single.linesForWidth(2000), QStringList{QStringLiteral("Zeile eins Zeile zwei")});
    EXPECT_EQ(single.heightForWidth(40), QFontMetrics(single.font()).height());
    // Empty text gives no lines at all, not one empty line.
    EXPECT_TRUE(LineLimitedLabel(QString(), 1).linesForWidth(100).isEmpty());
}
