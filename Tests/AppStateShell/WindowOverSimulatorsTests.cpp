// The application window over the application state with a simulator of every kind:
// every page is built in every language at the smallest and a large size, and stays dark.
#include "AppState/AppState.h"
#include "Shell/ContentView.h"
#include "Credentials/MemoryCredentialStore.h"
#include "Shell/MainWindow.h"
#include "Shell/PageFactory.h"
#include "Shell/Pages.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Shell/Sidebar.h"
#include "Shell/SidebarRow.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/SimulatorSpeicher.h"
#include "Simulator/VideohubModelle.h"
#include "Sprache/Localization.h"
#include "Support/AsyncTest.h"
#include "Support/WindowShots.h"
#include "UI/DarkLook.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// Sections nest inside sizes and sizes inside languages, so one and the same window goes through
// every switch, and each image is taken after all the changes before it.
TEST(WindowOverSimulators, EveryPageInEveryLanguageAndSize)
{
    auto prefs = std::make_shared<MemoryPreferencesStore>();
    AppStateWiring wiring;
    // The simulator store works on the same prefs object as the device store below, while
    // credentials go to a memory store of their own.
    wiring.simulatorSpeicher = std::make_shared<SimulatorSpeicher>(prefs, std::make_shared<MemoryCredentialStore>());
    Localization& texts = Localization::shared();
    texts.setLanguage(AppLanguage::de);
    auto state = std::make_unique<AppState>(DeviceStore{QStringLiteral("Velvorn.devices"), prefs}, wiring, texts);
    state->addATEMSimulator(AtemModelle::ausstattung(AtemModelle::voreinstellung()), QStringLiteral("Regie"));
    state->addVideohubSimulator(VideohubModelle::freieEingabe(40, 40), QStringLiteral("Kreuzschiene Halle"));
    state->addPanelSimulator(PanelModelle::voreinstellung(), QStringLiteral("Pult"));
    state->addHyperDeckSimulator(HyperDeckModelle::voreinstellung(), QStringLiteral("Aufnahme"), QStringLiteral("A"));
    // front() needs an entry in each list, so the four simulators are added first. Waiting for all
    // four means the pages are looked at with connected devices.
    ASSERT_TRUE(waitUntil([&] {
        return state->atems().front()->state().isConnected() && state->videohubs().front()->state().isConnected()
            && state->panels().front()->state().isConnected() && state->hyperDecks().front()->state().isConnected();
    }));

    PageFactory pages;
    registerPages(pages, *state, texts);
    applyDarkLook(*qApp);
    {
        // The window lives in an inner block so that it is gone before state.reset(): its lambda
        // reads state by reference, and its pages were registered over *state.
        MainWindow window(texts, [&] { return &state->groupStatus(); }, nullptr, pages);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        for (const AppLanguage language : allAppLanguages) {
            ASSERT_TRUE(switchLanguage(window, language));
            for (const QSize size : {QSize(980, 640), QSize(1500, 950)}) {
                settle(window, size);
                // arg() is applied before the +, so only the size fills the placeholders: the
                // second size gives the raw language value followed by "-1500x950".
                const QString where = rawValue(language) + QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
                for (const AppSection section : allAppSections) {
                    QTest::mouseClick(window.content()->sidebar()->row(section), Qt::LeftButton);
                    settle(window, size);
                    // Ends the test when the click did not select the section, as the image would
                    // otherwise be judged and kept under the wrong section.
                    ASSERT_EQ(window.content()->selection(), section) << where.toStdString();
                    const QImage image = window.grab().toImage();
                    expectDarkDetail(image, window, where + QLatin1Char(' ') + rawValue(section));
                    keep(image, QStringLiteral("devices-") + where + QLatin1Char('-') + QString::number(int(section)));
                }
            }
        }
    }
    // texts is the shared object, not this test's own, so it must not keep the last language of
    // the loop.
    texts.setLanguage(AppLanguage::de);
    state.reset();
    // Leaves 50 ms for what the teardown has still pending, while prefs, wiring and pages exist.
    spinFor(std::chrono::milliseconds(50));
}

} // namespace
