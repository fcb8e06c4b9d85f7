// Visiting pages again and again over the application state: what a visit makes goes with it,
// and what an earlier visit made (icons, the style's pictures) is found again, not made anew,
// so the heap in use levels off.
#include "AppState/AppState.h"
#include "Credentials/MemoryCredentialStore.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Report/ReportPage.h"
#include "Shell/ContentView.h"
#include "Shell/MainWindow.h"
#include "Shell/PageFactory.h"
#include "Shell/Pages.h"
#include "Shell/Sidebar.h"
#include "Shell/SidebarRow.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/SimulatorSpeicher.h"
#include "Simulator/VideohubModelle.h"
#include "Sprache/Localization.h"
#include "SuperSource/PresetsContent.h"
#include "Support/AsyncTest.h"
#include "Support/DialogAnswers.h"
#include "Support/HeapInUse.h"
#include "Support/WindowShots.h"
#include "UI/DarkLook.h"
#include "UI/KitButton.h"
#include "UI/MenuButton.h"
#include "Videohub/RoutingPanel.h"
#include "Videohub/RoutingRow.h"
#include "Videohub/VideohubPage.h"
#include "Videohub/VideohubTab.h"
#include "Verbindungen/ConnectionsPage.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QIcon>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// Ten simulated devices, as a real installation might have.
std::unique_ptr<AppState> tenDevices(const std::shared_ptr<MemoryPreferencesStore>& prefs, Localization& texts)
{
    AppStateWiring wiring;
    wiring.simulatorSpeicher = std::make_shared<SimulatorSpeicher>(prefs, std::make_shared<MemoryCredentialStore>());
    auto state = std::make_unique<AppState>(DeviceStore{QStringLiteral("Velvorn.devices"), prefs}, wiring, texts);
    for (int i = 1; i <= 3; ++i) {
        state->addATEMSimulator(AtemModelle::ausstattung(AtemModelle::voreinstellung()), QStringLiteral("Regie %1").arg(i));
        state->addVideohubSimulator(VideohubModelle::freieEingabe(40, 40), QStringLiteral("Kreuzschiene %1").arg(i));
    }
    for (int i = 1; i <= 2; ++i) {
        state->addPanelSimulator(PanelModelle::voreinstellung(), QStringLiteral("Pult %1").arg(i));
        state->addHyperDeckSimulator(HyperDeckModelle::voreinstellung(), QStringLiteral("Aufnahme %1").arg(i),
                                     QStringLiteral("A"));
    }
    return state;
}

bool allConnected(const AppState& state)
{
    const auto connected = [](const auto& sessions) {
        return std::all_of(sessions.begin(), sessions.end(),
                           [](const auto* session) { return session->state().isConnected(); });
    };
    return connected(state.atems()) && connected(state.videohubs()) && connected(state.panels())
        && connected(state.hyperDecks());
}

// Notes when a widget paints.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_painted = m_painted || event->type() == QEvent::Paint;
        return false;
    }

private:
    bool m_painted = false;
};

// Waits until the dialog's file list header has painted (the style drew its sections),
// then cancels the dialog; whether it painted goes to `shown`.
void cancelOnceShown(QFileDialog& dialog, bool& shown)
{
    shown = false;
    for (QHeaderView* header : dialog.findChildren<QHeaderView*>()) {
        if (!header->isVisible())
            continue;
        PaintWatch watch(*header->viewport());
        header->viewport()->update();
        shown = waitUntil([&watch] { return watch.painted(); });
        break;
    }
    dialog.reject();
}

// The pictures the connections page's symbol buttons (the rows' remove buttons, the group
// headers' buttons) draw from.
std::set<qint64> symbolPictures(const ConnectionsPage& page)
{
    std::set<qint64> pictures;
    for (const QToolButton* button : page.findChildren<QToolButton*>()) {
        if (!button->icon().isNull())
            pictures.insert(button->icon().pixmap(button->iconSize(), button->devicePixelRatioF()).cacheKey());
    }
    return pictures;
}

class PageVisits : public testing::Test {
protected:
    PageVisits()
    {
        Localization::shared().setLanguage(AppLanguage::de);
        state = tenDevices(prefs, Localization::shared());
        registerPages(pages, *state, Localization::shared());
        applyDarkLook(*qApp);
    }
    ~PageVisits() override
    {
        state.reset();
        EXPECT_TRUE(waitUntilIdle());
    }

    // Shows the window over the connected devices, at rest.
    void show(MainWindow& window)
    {
        ASSERT_TRUE(waitUntil([this] { return allConnected(*state); }));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle(window, QSize(980, 640));
    }

    // Chooses the section in the sidebar, as a click does, and lets the old page go.
    void visit(MainWindow& window, AppSection section)
    {
        QTest::mouseClick(window.content()->sidebar()->row(section), Qt::LeftButton);
        settle(window, window.size());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(window.content()->selection(), section);
    }

    // The connections page, then the overview.
    void connectionsAndOverview(MainWindow& window)
    {
        visit(window, AppSection::connection);
        const auto* connections = window.findChild<ConnectionsPage*>();
        ASSERT_TRUE(connections);
        lastSymbolPictures = symbolPictures(*connections);
        visit(window, AppSection::report);
    }

    // The overview's save dialog, shown and cancelled.
    static void saveDialog(MainWindow& window)
    {
        auto* report = window.findChild<ReportPage*>();
        ASSERT_TRUE(report && report->saveButton());
        bool dialogShown = false;
        answerWhenOpen<QFileDialog>([&dialogShown](QFileDialog& dialog) { cancelOnceShown(dialog, dialogShown); });
        report->saveButton()->click();
        ASSERT_TRUE(dialogShown);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The SuperSource designer, then the router page with an output's route list opened and
    // closed a few times, nothing chosen.
    void designerAndRouteList(MainWindow& window)
    {
        visit(window, AppSection::supersource);
        auto* designer = window.findChild<PresetsContent*>();
        ASSERT_TRUE(designer);
        designer->setTab(PresetTab::bauen);
        settle(window, window.size());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        visit(window, AppSection::videohub);
        auto* router = window.findChild<VideohubContent*>();
        ASSERT_TRUE(router);
        router->setTab(VideohubTab::routing);
        settle(window, window.size());
        MenuButton* box = router->routingPanel()->row(0)->sourceButton();
        ASSERT_TRUE(box);
        for (int opening = 0; opening < routeListOpenings; ++opening) {
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_Down);
            RouteList* list = box->openMenu();
            ASSERT_TRUE(list);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
            PaintWatch watch(*list);
            list->update();
            ASSERT_TRUE(waitUntil([&watch] { return watch.painted(); }));
            QTest::keyClick(list, Qt::Key_Escape);
            ASSERT_EQ(box->openMenu(), nullptr);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The heap a cycle of visits keeps, in bytes: what stays of every cycle shows in every
    // run of cycles; a busy machine's passing growth (queued work of the simulators, say)
    // does not. So the smallest of up to three runs counts. Caches fill during the first
    // cycles (fonts, pictures, the preset catalogue).
    template <typename Cycle>
    double keptPerCycle(MainWindow& window, Cycle cycle, int warmUp = 3, int measured = 8)
    {
        for (int i = 0; i < warmUp; ++i) {
            cycle(window);
            if (testing::Test::HasFatalFailure())
                return 0;
        }
        firstSymbolPictures = lastSymbolPictures;
        return heapKeptPerStep(measured, keptLimit, [&] { cycle(window); });
    }

    // A cycle that keeps what it made keeps 17 KiB (the connections page's symbols) to over
    // 100 KiB (the style's pictures and icons of the dialog), 20 KiB (route lists that make
    // menus of their own); what stays is far below.
    static constexpr double keptLimit = 8192.0;
    // Each opening of a route list kept some 5 KB when it made a menu of its own.
    static constexpr int routeListOpenings = 4;

    std::set<qint64> firstSymbolPictures;
    std::set<qint64> lastSymbolPictures;
    std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
    std::unique_ptr<AppState> state;
    PageFactory pages;
};

// Three tests over the pages, so that each ends in good time on a busy machine.
TEST_F(PageVisits, ConnectionsAndOverviewLeaveNothingBehind)
{
    MainWindow window(Localization::shared(), [this] { return &state->groupStatus(); }, nullptr, pages);
    ASSERT_NO_FATAL_FAILURE(show(window));

    const double perCycle = keptPerCycle(window, [this](MainWindow& w) { connectionsAndOverview(w); });
    ASSERT_FALSE(HasFatalFailure());
    // The rows' trash, the group headers' plus and pencil.
    EXPECT_GE(firstSymbolPictures.size(), 3u);
    // A new page draws its symbols from the pictures the first one made.
    EXPECT_EQ(lastSymbolPictures, firstSymbolPictures);
    EXPECT_LT(perCycle, keptLimit);
}

// The dialog is slow to show and kept far more than the limit when it kept anything: a few
// openings tell.
TEST_F(PageVisits, TheOverviewsSaveDialogLeavesNothingBehind)
{
    MainWindow window(Localization::shared(), [this] { return &state->groupStatus(); }, nullptr, pages);
    ASSERT_NO_FATAL_FAILURE(show(window));
    ASSERT_NO_FATAL_FAILURE(visit(window, AppSection::report));

    const double perCycle = keptPerCycle(window, &PageVisits::saveDialog, 2, 4);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_LT(perCycle, keptLimit);
}

TEST_F(PageVisits, DesignerAndRouteListLeaveNothingBehind)
{
    MainWindow window(Localization::shared(), [this] { return &state->groupStatus(); }, nullptr, pages);
    ASSERT_NO_FATAL_FAILURE(show(window));

    const double perCycle = keptPerCycle(window, [this](MainWindow& w) { designerAndRouteList(w); });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_LT(perCycle, keptLimit);
}

} // namespace
