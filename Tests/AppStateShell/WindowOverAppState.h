#pragma once

#include "AppState/AppState.h"
#include "Credentials/MemoryCredentialStore.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Shell/ContentView.h"
#include "Shell/MainWindow.h"
#include "Shell/PageFactory.h"
#include "Shell/Pages.h"
#include "Shell/Sidebar.h"
#include "Shell/SidebarRow.h"
#include "Simulator/SimulatorSpeicher.h"
#include "Sprache/Localization.h"
#include "Support/AsyncTest.h"
#include "Support/WidgetSettle.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace velvorn::test {

// The application state over a store of kind `Store` in memory, its pages and a German
// window to show them in.
template <typename Store = MemoryPreferencesStore>
class WindowOverAppState : public testing::Test {
protected:
    WindowOverAppState()
    {
        AppStateWiring wiring;
        wiring.simulatorSpeicher =
            std::make_shared<SimulatorSpeicher>(prefs, std::make_shared<MemoryCredentialStore>());
        state = std::make_unique<AppState>(DeviceStore {QStringLiteral("Velvorn.devices"), prefs}, wiring, texts);
        registerPages(pages, *state, texts);
    }
    ~WindowOverAppState() override
    {
        state.reset();
        spinFor(std::chrono::milliseconds(50));
    }

    // The window at its smallest size, shown; none when it could not be shown.
    std::unique_ptr<MainWindow> openWindow()
    {
        auto window = std::make_unique<MainWindow>(texts, [this] { return &state->groupStatus(); }, nullptr, pages);
        window->resize(980, 640);
        window->show();
        return QTest::qWaitForWindowExposed(window.get()) ? std::move(window) : nullptr;
    }
    static bool visit(MainWindow& window, AppSection section)
    {
        QTest::mouseClick(window.content()->sidebar()->row(section), Qt::LeftButton);
        return waitUntilSettled(window);
    }

    std::shared_ptr<Store> prefs = std::make_shared<Store>();
    Localization texts {std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("de")}};
    std::unique_ptr<AppState> state;
    PageFactory pages;
};

} // namespace velvorn::test
