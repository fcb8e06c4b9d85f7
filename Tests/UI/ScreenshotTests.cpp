/*
 * Renders the application window and checks measured geometry instead of comparing stored
 * pictures. One test starts the whole application with default services; the other builds the main
 * window directly from fake devices and a page factory, then walks through languages, sizes and
 * sidebar rows. In both, the window is brought to a size first, then the sidebar is measured and a
 * grabbed image is checked for the dark look and handed on to be kept. The language belongs to a
 * process-wide object, so each test sets its own before building a window.
 */
#include "Shell/ContentView.h"
#include "Shell/MainWindow.h"
#include "FakeDeviceList.h"
#include "FakeShellServices.h"
#include "Shell/Sidebar.h"
#include "Shell/SidebarGroupHeading.h"
#include "Shell/SidebarRow.h"
#include "Sprache/Localization.h"
#include "Support/AsyncTest.h"
#include "UI/ATEMScreen.h"
#include "UI/DarkFieldAppearance.h"
#include "UI/DarkLook.h"
#include "UI/PanelBackground.h"
#include "UI/TabStrip.h"
#include "UI/HyperDeckScreen.h"
#include "UI/KitButton.h"
#include "UI/LineLimitedLabel.h"
#include "UI/PanelScreen.h"
#include "UI/SectionHeading.h"
#include "UI/Theme.h"
#include "UI/VideohubScreen.h"
#include "Shell/VelvornApp.h"
#include "Support/WindowShots.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace velvorn;
using test::FakeDeviceList;
using test::FakeGroupStatus;
using test::FakeUpdateService;
using namespace velvorn::test;

namespace {

using State = SwitcherConnectionState;

// The first entry has to be a size the window can shrink to, since the loop below asserts that it
// gets exactly the size it asked for. The first test ties 980 x 640 to the window's own minimum
// size.
const std::vector<QSize> windowSizes {{980, 640}, {1600, 1000}};

// Every part of the sidebar lies inside it, below the one before, without overlapping it.
void expectSidebarFits(const Sidebar& sidebar, const QString& where)
{
    // The order of this list is the expected order from top to bottom, because each part is
    // compared with the one pushed before it. A row moved in the sidebar has to move here too.
    std::vector<const QWidget*> parts;
    // Takes the first label found among the sidebar's children, so a label created ahead of the
    // product name would be measured in its place.
    parts.push_back(sidebar.findChildren<QLabel*>().first()); // the product name
    parts.push_back(sidebar.row(AppSection::connection));
    const auto headings = sidebar.headings();
    std::size_t heading = 0;
    // Headings are used up in the order the sidebar gives them: one above the six switcher pages,
    // one above each of the next four rows and one above the report and project rows. That makes
    // six, and headings() must hold at least as many.
    parts.push_back(headings[heading++]);
    for (const AppSection section : {AppSection::inputs, AppSection::macros, AppSection::multiview,
                                     AppSection::supersource, AppSection::tally, AppSection::streamingRecording})
        parts.push_back(sidebar.row(section));
    for (const AppSection section : {AppSection::videohub, AppSection::hyperdeck, AppSection::panel,
                                     AppSection::streamingBridge}) {
        parts.push_back(headings[heading++]);
        parts.push_back(sidebar.row(section));
    }
    parts.push_back(headings[heading++]);
    parts.push_back(sidebar.row(AppSection::report));
    parts.push_back(sidebar.row(AppSection::project));
    parts.push_back(sidebar.versionLabel());
    parts.push_back(sidebar.updateButton());

    int bottom = 0;
    for (const QWidget* part : parts) {
        // Positions are mapped into the sidebar's coordinates, since a part may sit inside nested
        // containers where its own position is relative to something else.
        const QRect area(part->mapTo(&sidebar, QPoint()), part->size());
        EXPECT_TRUE(sidebar.rect().contains(area)) << where.toStdString() << ": " << part->metaObject()->className();
        EXPECT_GE(area.top(), bottom) << where.toStdString() << ": " << part->metaObject()->className();
        // QRect::bottom() is the last row of pixels inside the rectangle, hence the added 1. A
        // part at top 0 with height 40 has bottom() 39, so the next may start at 40 but not at 39.
        bottom = area.bottom() + 1;
    }
    // Every heading's letters lie inside its label, accents over capitals included.
    for (const SidebarGroupHeading* part : headings) {
        const QLabel* title = part->titleLabel();
        const QFontMetrics metrics(title->font());
        const QRect text = title->contentsRect();
        // Works out where a vertically centred line of text has its baseline. With a contents
        // height of 20, a font height of 16 and an ascent of 12, it lies at 0 + 2 + 12 = 14.
        const int baseline = text.top() + (text.height() - metrics.height()) / 2 + metrics.ascent();
        // The tight rectangle is measured from the baseline, with negative values above it, so
        // shifting it by the baseline gives label coordinates. With the baseline at 14, ink
        // reaching 14 above it starts at 0 and fits, while 15 gives -1 and fails.
        const QRect ink = metrics.tightBoundingRect(title->text()).translated(0, baseline);
        EXPECT_GE(ink.top(), 0) << where.toStdString() << ": " << title->text().toStdString();
        EXPECT_LE(ink.bottom(), title->height() - 1) << where.toStdString() << ": " << title->text().toStdString();
    }
        // Every title fits into its row on at most two lines.
    for (const AppSection section : allAppSections) {
        const SidebarRow* row = sidebar.row(section);
        // A title that wraps needs more height the narrower its row is, so the height needed is
        // asked for at the width the row has now.
        EXPECT_GE(row->height(), row->heightForWidth(row->width())) << where.toStdString();
    }
}

// A page standing in for a device page: a heading and the building blocks of the look.
QWidget* demoContent(const QString& title)
{
    // The page is returned without a parent, so whoever receives it has to put it into a widget
    // tree or delete it.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 0, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(new SectionHeading(title, QStringLiteral("Inhalt der Seite")));

    // Static because the strips keep callbacks that read and write it after this function has
    // returned. Both strips on a page, and the strips of every other demo page, share this one
    // value. It starts at 1, the middle tab.
    static int tab = 1;
    auto* strip = new TabStrip<int>({{0, QStringLiteral("Steuerung"), std::nullopt},
                                     {1, QStringLiteral("Einschübe & Formatieren"), QStringLiteral("3")},
                                     {2, QStringLiteral("Alle Geräte"), std::nullopt}},
                                    {[] { return tab; }, [](const int& value) { tab = value; }}, false);
    layout->addWidget(strip);
    auto* compact = new TabStrip<int>({{0, QStringLiteral("Fein"), std::nullopt},
                                       {1, QStringLiteral("Mittel"), std::nullopt},
                                       {2, QStringLiteral("Grob"), std::nullopt}},
                                      {[] { return tab; }, [](const int& value) { tab = value; }}, true);
    layout->addWidget(compact);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* field = new QLineEdit(QStringLiteral("192.168.10.240"));
    DarkFieldAppearance::apply(field);
    row->addWidget(field);
    row->addWidget(new KitButton(QStringLiteral("Verbinden"), PrimaryButtonStyle {Theme::accent(), false}));
    row->addWidget(new KitButton(QStringLiteral("Entfernen"), PrimaryButtonStyle {Theme::accent(), true}));
    auto* disabled = new KitButton(QStringLiteral("Trennen"), SecondaryButtonStyle {});
    disabled->setEnabled(false);
    row->addWidget(disabled);
    row->addWidget(new KitButton(QStringLiteral("Ablegen"), SecondaryButtonStyle {}));
    row->addStretch(1);
    layout->addLayout(row);

    auto* inner = new QLabel(QStringLiteral("Ein Panel mit Inhalt"));
    inner->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(panel(inner, false));
    layout->addStretch(1);
    return page;
}

} // namespace

// Fails when the window of the application cannot be built or shown.
TEST(WindowScreenshot, TheApplicationWindowIsBuiltAndShown)
{
    Localization::shared().setLanguage(AppLanguage::de);
    VelvornApp app {AppServices {}};
    app.show();
    MainWindow& window = app.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Asking for the window's own minimum and then expecting 980 x 640 makes this test fail when
    // content forces the window larger or the minimum is changed.
    settle(window, window.minimumSize());
    const QImage image = window.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(window.size(), QSize(980, 640));
    EXPECT_EQ(window.content()->selection(), AppSection::connection);
    expectDarkLook(image, window, QStringLiteral("start"));
    expectSidebarFits(*window.content()->sidebar(), QStringLiteral("start"));
    keep(image, QStringLiteral("start-980x640"));
}

// Every language at the smallest and a large size, every page clicked: the sidebar fits,
// the look stays dark. With VELVORN_SCREENSHOT_DIR set, the pictures are kept there.
TEST(WindowScreenshot, EveryLanguageSizeAndPage)
{
    // The fakes and the factory below are declared before the window, which is therefore destroyed
    // first. The page callbacks and the window refer to them by reference or pointer, so this
    // order has to stay.
    FakeDeviceList atems, videohubs, panels, hyperDecks;
    atems.add(QStringLiteral("Studio Regie"), false, State::connected());
    // The name carries an ampersand and tags, which Qt labels and buttons can take for a shortcut
    // mark and rich text, and the state carries an error message.
    atems.add(QStringLiteral("R&D <b>x</b>"), false, State::connectionLost(QStringLiteral("Zeitüberschreitung")));
    atems.add(QStringLiteral("ATEM Constellation 8K"), true, State::connected());
    for (const char* name : {"Foyer", "Saal 2", "ATEM Television Studio HD8 ISO", "Übertragungswagen"})
        atems.add(QString::fromUtf8(name), false, State::disconnected());
    atems.selection = atems.list[2].id;
    videohubs.add(QStringLiteral("Videohub Halle"), false, State::connecting());
    // Odd numbers are connected and even ones are not, so decks 1, 3, 5, 7 and 9 are online; only
    // deck 3 is added with the flag set.
    for (int i = 1; i <= 9; ++i)
        hyperDecks.add(QStringLiteral("HyperDeck Studio %1").arg(i), i == 3, i % 2 ? State::connected() : State::disconnected());

    FakeGroupStatus groups;
    // The states and the flags are parallel lists, three of each here. They are set by hand and do
    // not follow the fake lists: this group has three entries while seven switchers were added
    // above.
    groups.set(DeviceGroup::atem, {{State::connected(), State::connectionLost("x"), State::connected()}, {false, false, true}});
    groups.set(DeviceGroup::videohub, {{State::connecting()}, {false}});
    groups.set(DeviceGroup::hyperDeck, {{State::connected()}, {true}});
    FakeUpdateService updates;
    updates.setReady(true);

    PageFactory pages;
    for (const AppSection section : {AppSection::inputs, AppSection::macros, AppSection::multiview,
                                     AppSection::supersource, AppSection::tally, AppSection::streamingRecording}) {
        // The section is copied because the loop variable is gone once the loop ends, while the
        // stored callback can run later. The device list outlives the window and is taken by
        // reference.
        pages.setPage(section, [&atems, section] {
            return new ATEMScreen(atems, [](const QUuid&, QWidget* parent) { return new QDialog(parent); },
                                  [section](const QUuid&) {
                                      // The section's raw value serves as the text key, and it is
                                      // looked up when the content is made, so the heading is in
                                      // the language set at that moment.
                                      return demoContent(Localization::shared().text(rawValue(section)));
                                  });
        });
    }
    pages.setPage(AppSection::videohub, [&] {
        return new VideohubScreen(videohubs, [](const QUuid&) { return demoContent(QStringLiteral("Routing")); });
    });
    pages.setPage(AppSection::hyperdeck, [&] {
        return new HyperDeckScreen(hyperDecks, {}, [](const QUuid&) { return demoContent(QStringLiteral("HyperDeck")); });
    });
    // No device is ever added to this list, so this screen is shown in its empty state.
    pages.setPage(AppSection::panel, [&] {
        return new PanelScreen(panels, {}, [](const QUuid&) { return demoContent(QStringLiteral("Panel")); });
    });

    // This test makes the main window without VelvornApp, so it sets the look and the version
    // itself, before any widget exists.
    applyDarkLook(*qApp);
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1"));
    Localization::shared().setLanguage(AppLanguage::de);
    MainWindow window(Localization::shared(), [&] { return &groups; }, &updates, pages);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    for (const AppLanguage language : allAppLanguages) {
        ASSERT_TRUE(switchLanguage(window, language));
        for (const QSize size : windowSizes) {
            settle(window, size);
            const QString where = rawValue(language) + QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
            ASSERT_EQ(window.size(), size) << where.toStdString();
            expectSidebarFits(*window.content()->sidebar(), where);
            // Selecting a row (its title turns bold) moves no row: each keeps its place.
            const auto rowPlaces = [&] {
                std::vector<QRect> places;
                for (const AppSection section : allAppSections) {
                    const SidebarRow* row = window.content()->sidebar()->row(section);
                    // Mapped to the window and not to the sidebar, so that a shift of the sidebar
                    // as a whole shows up too.
                    places.emplace_back(row->mapTo(&window, QPoint()), row->size());
                }
                return places;
            };
            // Taken once for each language and size and compared after every click, so small
            // shifts that add up over several clicks are caught as well.
            const std::vector<QRect> places = rowPlaces();
            // A French title ("Sauvegarder/restaurer") takes as many lines in bold as it does
            // unselected; the longer German ones may take their second line, as titles may.
            const auto titleLines = [&](AppSection section) {
                const LineLimitedLabel& title = *window.content()->sidebar()->row(section)->titleLabel();
                return title.linesForWidth(title.width()).size();
            };
            for (const AppSection section : allAppSections) {
                const SidebarRow& row = *window.content()->sidebar()->row(section);
                // Counted before the click, while the title is not yet bold. A row that is already
                // selected has no such count and skips the French check. That can only happen to
                // the first row clicked in a round, because later rows follow a click that
                // selected another one.
                const auto unselected = row.isSelected() ? std::nullopt : std::optional(titleLines(section));
                QTest::mouseClick(window.content()->sidebar()->row(section), Qt::LeftButton);
                settle(window, size);
                // Stops the test here, because the picture would otherwise be kept under the
                // number of a page that is not selected.
                ASSERT_EQ(window.content()->selection(), section);
                EXPECT_EQ(rowPlaces(), places) << where.toStdString() << " " << rawValue(section).toStdString();
                if (unselected && language == AppLanguage::fr) {
                    EXPECT_EQ(titleLines(section), *unselected)
                        << where.toStdString() << " " << row.titleLabel()->text().toStdString();
                }
                const QImage image = window.grab().toImage();
                expectDarkLook(image, window, where);
                // The name ends in the section's numeric value, so section 3 at the large size
                // gives a name ending in "-1600x1000-3". Reordering the enum changes which page a
                // number means.
                keep(image, where + QLatin1Char('-') + QString::number(int(section)));
            }
        }
    }
}
