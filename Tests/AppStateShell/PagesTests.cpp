// The device pages over the application state, and the application's start with it.
#include "AppState/AppState.h"
#include "Credentials/MemoryCredentialStore.h"
#include "Shell/ContentView.h"
#include "Shell/MainWindow.h"
#include "Shell/PageFactory.h"
#include "Shell/Pages.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/VideohubModelle.h"
#include "Simulator/SimulatorSpeicher.h"
#include "Sprache/Localization.h"
#include "Support/AsyncTest.h"
#include "UI/DeviceScreen.h"
#include "UI/DeviceTabBar.h"
#include "UI/KitButton.h"
#include "Shell/Sidebar.h"
#include "Shell/SidebarRow.h"
#include "Shell/VelvornApp.h"
#include "UI/TabButton.h"
#include "UI/TabStripBase.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// Fixture with device pages over an application state that starts without devices. Its settings
// and credentials live in memory, so each test begins from nothing.
class PagesTest : public testing::Test {
protected:
    PagesTest()
    {
        AppStateWiring wiring;
        wiring.simulatorSpeicher =
            std::make_shared<SimulatorSpeicher>(prefs, std::make_shared<MemoryCredentialStore>());
        state = std::make_unique<AppState>(DeviceStore{QStringLiteral("Velvorn.devices"), prefs}, wiring, german);
        // Registration takes the state by reference, so it comes after the state is made.
        registerPages(seiten, *state, german);
    }

    ~PagesTest() override
    {
        // The state goes while the texts and the store it was built with still exist; the short
        // spin then lets work posted by its release run before the members go. Pages and windows
        // are locals of the tests, so they are already gone by then.
        state.reset();
        spinFor(std::chrono::milliseconds(30));
    }

    std::unique_ptr<QWidget> page(AppSection section)
    {
        // The factory hands over a bare pointer; the caller owns the page from here and deletes it
        // at the end of the test body.
        return std::unique_ptr<QWidget>(seiten.makePage(section, german));
    }

    // The device container of a page: the page itself, or the one it holds.
    static DeviceScreen* screenOf(QWidget* page)
    {
        // qobject_cast gives null for a null page, so a missing page falls through to the null
        // check below.
        if (auto* screen = qobject_cast<DeviceScreen*>(page))
            return screen;
        return page ? page->findChild<DeviceScreen*>() : nullptr;
    }

    static QStringList labels(const QWidget* widget)
    {
        QStringList texts;
        // The search goes through all levels and takes hidden labels too, so a text found here is
        // in the page but not necessarily on view.
        for (const QLabel* label : widget->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }

    std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
    // Declared before the state, which is built with it, so that it outlives the state. Its own
    // store keeps the language apart from the devices in prefs.
    Localization german{std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("de")}};
    std::unique_ptr<AppState> state;
    PageFactory seiten;
};

TEST_F(PagesTest, EverySectionHasItsPageAndEveryDevicePageItsContainer)
{
    for (AppSection section : allAppSections) {
        SCOPED_TRACE(rawValue(section).toStdString());
        const bool devicePage = section != AppSection::connection && section != AppSection::report
            && section != AppSection::project && section != AppSection::streamingBridge;
        EXPECT_TRUE(seiten.hasPage(section));
        const auto made = page(section);
        ASSERT_NE(made, nullptr);
        // Compared as equality, so it fails both ways: a device page without a container, and one
        // of the four other pages with one.
        EXPECT_EQ(screenOf(made.get()) != nullptr, devicePage);
    }
}

TEST_F(PagesTest, TheRecorderContainerAddsAnEntryAndShowsTheSelectedOne)
{
    const auto made = page(AppSection::hyperdeck);
    DeviceScreen* screen = screenOf(made.get());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->emptyState(), nullptr);
    // With no recorder yet, the container shows its empty state, whose single button adds an
    // entry. The new entry has an empty host.
    const auto buttons = screen->emptyState()->findChildren<KitButton*>();
    ASSERT_EQ(buttons.size(), 1);
    QTest::mouseClick(buttons.front(), Qt::LeftButton);

    ASSERT_EQ(state->hyperDecks().size(), 1u);
    EXPECT_EQ(state->hyperDecks().front()->host(), "");
    ASSERT_NE(screen->content(), nullptr);
    EXPECT_TRUE(labels(made.get()).contains("Neues HyperDeck")) << labels(made.get()).join("|").toStdString();

    // Adding a device also selects it, so the container moves from the entry made by the click to
    // this one.
    HyperDeckSession* simulated =
        state->addHyperDeckSimulator(HyperDeckModelle::voreinstellung(), QStringLiteral("Probe"), QString());
    EXPECT_EQ(screen->activeId(), simulated->id());
    EXPECT_NE(screen->band(), nullptr);
    EXPECT_TRUE(labels(made.get()).contains("Probe")) << labels(made.get()).join("|").toStdString();

    // Removing the selected recorder leaves one of two, and the selection must fall back to it.
    runTask(state->removeHyperDeck(*simulated));
    EXPECT_EQ(screen->activeId(), state->hyperDecks().front()->id());
}

// The one tab strip a page shows, or none.
static TabStripBase* onlyShownStrip(const QWidget& page)
{
    TabStripBase* shown = nullptr;
    for (TabStripBase* strip : page.findChildren<TabStripBase*>()) {
        // Asks whether the strip would show if the page did, so strips on hidden parts are passed
        // over. A second match fails the test, but the loop goes on and the last one is returned.
        if (strip->isVisibleTo(&page)) {
            EXPECT_EQ(shown, nullptr) << "one strip only";
            shown = strip;
        }
    }
    return shown;
}

// A change of language builds the window's content anew, on the page, the device and the
// tab it showed: the recorder page with the second recorder on "Einschübe & Formatieren",
// and the router page on "Routing".
TEST_F(PagesTest, AChangeOfLanguageKeepsThePageItsDeviceAndItsTabInPlace)
{
    // The order of adding sets the device tabs: "Eins" is tab 0, "Zwei" is tab 1, and the router
    // is tab 0 on its own page.
    state->addHyperDeckSimulator(HyperDeckModelle::voreinstellung(), QStringLiteral("Eins"), QString());
    HyperDeckSession* second =
        state->addHyperDeckSimulator(HyperDeckModelle::voreinstellung(), QStringLiteral("Zwei"), QString());
    state->addVideohubSimulator(VideohubModelle::voreinstellung(), QStringLiteral("Halle"));
    MainWindow window(german, [] { return nullptr; }, nullptr, seiten);
    window.show();

    const struct {
        AppSection section;
        int deviceTab;
        int tab;
        AppLanguage language;
        QString title;
    } cases[] = {{AppSection::hyperdeck, 1, 1, AppLanguage::en, QStringLiteral("Slots & formatting")},
                 {AppSection::videohub, 0, 1, AppLanguage::fr, QStringLiteral("Routage")}};
    // The cases share one window and one localization, so their order counts: the first goes from
    // German to English, the second from English to French. Each is thus a real change with a
    // title to wait for.
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.section).toStdString());
        window.content()->setSelection(c.section);
        DeviceScreen* screen = screenOf(window.content()->page());
        ASSERT_NE(screen, nullptr);
        screen->tabBar()->tab(c.deviceTab)->click();
        // Copied before the change, to compare with afterwards. The click on the device tab has
        // made a selection, so there is an id to read.
        const QUuid device = *screen->activeId();
        TabStripBase* strip = onlyShownStrip(*window.content()->page());
        ASSERT_NE(strip, nullptr);
        strip->tab(c.tab)->click();
        ASSERT_EQ(strip->activeIndex(), c.tab);

        const ContentView* before = window.content();
        const QWidget* pageBefore = before->page();
        german.setLanguage(c.language);
        // Waiting for the new title makes sure the checks below see the window after the change.
        // It reads through the strip found before, which therefore has to survive the change.
        ASSERT_TRUE(waitUntil([&] { return strip->tab(c.tab)->title() == c.title; }));
        EXPECT_EQ(window.content(), before) << "the content is kept";
        EXPECT_EQ(window.content()->page(), pageBefore) << "the page is kept";
        EXPECT_EQ(window.content()->selection(), c.section);
        EXPECT_TRUE(window.content()->sidebar()->row(c.section)->isSelected());
        EXPECT_FALSE(window.content()->sidebar()->row(AppSection::connection)->isSelected());
        EXPECT_EQ(screen->activeId(), device);
        EXPECT_EQ(onlyShownStrip(*window.content()->page()), strip) << "the tab strip is kept";
        EXPECT_EQ(strip->activeIndex(), c.tab);
    }
    // Choosing the router in the second case must leave the recorder chosen in the first one
    // selected in the application state.
    EXPECT_EQ(state->selectedHyperDeckID(), second->id());
}

TEST(AppStart, ThePagesAreRegisteredRightAfterTheApplicationStateWasMade)
{
    std::vector<QString> order;
    // Stays null: the pages are expected to be registered even when the state's function returns
    // no group status.
    const DeviceGroupStatus* made = nullptr;
    AppServices services;
    services.appState = [&]() -> const DeviceGroupStatus* {
        order.push_back(QStringLiteral("appState"));
        return made;
    };
    services.seitenEintragen = [&](PageFactory&) { order.push_back(QStringLiteral("seiten")); };
    // Not the shared lookup: nothing here reads or writes the user's settings.
    Localization german{std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("de")}};
    services.localization = [&german]() -> Localization& { return german; };
    VelvornApp app(std::move(services));
    // Building the application calls neither function; the first request for the window does. The
    // second request must add nothing, so the list ends with two entries, not four.
    EXPECT_TRUE(order.empty());
    app.window();
    app.window();
    EXPECT_EQ(order, (std::vector<QString>{"appState", "seiten"}));
}

} // namespace
