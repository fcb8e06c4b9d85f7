// Quitting the application with sessions of every kind, as the program's own end does it.
#include "AppState/AppState.h"
#include "Concurrency/PostedWork.h"
#include "Credentials/MemoryCredentialStore.h"
#include "FakeSwitcherClient.h"
#include "FakeTcpDevice.h"
#include "Files/ScratchReplace.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Preferences/SettingsPreferencesStore.h"
#include "Shell/MainWindow.h"
#include "Shell/Pages.h"
#include "Shell/SettingsOnClose.h"
#include "Shell/VelvornApp.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/SimulatorSpeicher.h"
#include "Simulator/VideohubModelle.h"
#include "Sprache/Localization.h"
#include "Support/AsyncTest.h"
#include "Support/DialogAnswers.h"
#include "Support/HeldDisk.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>

using namespace velvorn;
using namespace velvorn::test;

namespace {

struct Answered {
    int questions = 0;
    QString said;
};

// Closes `window`, accepting every box the close shows: how many there were and what the
// last one said.
Answered closeAnswering(QWidget& window)
{
    Answered answered;
    const DialogAnswerer<QMessageBox> answerer([&answered](QMessageBox& box) {
        answered.said = box.text();
        box.accept();
    });
    window.close();
    answered.questions = answerer.answered();
    return answered;
}

// Every session has a listening task that waits on its client's event stream. "Beenden"
// (Ctrl+Q) closes the window; the program then releases the window and the application
// state, and runs what their release posted: the end of each client's stream reaches its
// session's task, which ends and is freed. A task left waiting would be reported by the
// leak check when the process ends.
TEST(Quit, EndsTheListeningTaskOfEverySession)
{
    FakeTcpDevice router;
    router.setGreeting("VIDEOHUB DEVICE:\nDevice present: true\nModel name: Smart Videohub 12x12\n"
                       "Video inputs: 12\nVideo outputs: 12\n\n");
    FakeTcpDevice panel;
    panel.setGreeting("SMART DEVICE:\nModel: Videohub Smart Control\nLabel: Pult\nInput count: 40\n"
                      "Inputs across: 10\nInputs down: 4\nOutput count: 40\n\n");
    FakeTcpDevice recorder;
    recorder.setGreeting("500 connection info:\r\nprotocol version: 1.11\r\nmodel: HyperDeck Studio HD Plus\r\n\r\n");
    recorder.setResponder("\n", [](const QByteArray&) { return QByteArray("200 ok\r\n"); });
    const std::map<DeviceGroup, quint16> ports{
        {DeviceGroup::videohub, router.port()}, {DeviceGroup::panel, panel.port()},
        {DeviceGroup::hyperDeck, recorder.port()}};

    auto prefs = std::make_shared<MemoryPreferencesStore>();
    Localization german{prefs, {QStringLiteral("de")}};
    std::unique_ptr<AppState> state;
    {
        // Built as the program builds itself, with stand-ins for the user's settings and devices.
        AppServices services;
        services.localization = [&german]() -> Localization& { return german; };
        services.appState = [&]() -> const DeviceGroupStatus* {
            AppStateWiring wiring;
            wiring.simulatorSpeicher =
                std::make_shared<SimulatorSpeicher>(prefs, std::make_shared<MemoryCredentialStore>());
            wiring.switcherClient = [] { return std::make_shared<FakeSwitcherClient>(); };
            wiring.geraetePort = [&ports](DeviceGroup group) { return ports.at(group); };
            state = std::make_unique<AppState>(DeviceStore{QStringLiteral("Velvorn.devices"), prefs}, wiring, german);
            return &state->groupStatus();
        };
        services.seitenEintragen = [&](PageFactory& seiten) { registerPages(seiten, *state, german); };
        VelvornApp app(std::move(services));
        app.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.window()));
        ASSERT_TRUE(state);

        const QString host = QStringLiteral("127.0.0.1");
        state->addATEMSimulator(AtemModelle::ausstattung(AtemModelle::voreinstellung()), QStringLiteral("Regie"));
        state->addVideohubSimulator(VideohubModelle::voreinstellung(), QStringLiteral("Halle"));
        state->addPanelSimulator(PanelModelle::voreinstellung(), QStringLiteral("Pult"));
        state->addHyperDeckSimulator(HyperDeckModelle::voreinstellung(), QStringLiteral("Aufnahme"), QString());
        ATEMSession* atem = state->addATEM(host, {}, {});
        VideohubSession* realRouter = state->addVideohub(host, {}, {});
        PanelSession* realPanel = state->addPanel(host, {}, {});
        HyperDeckSession* realRecorder = state->addHyperDeck(host, {}, {}, {});
        state->addVideohub(QStringLiteral("192.0.2.1"), QStringLiteral("Nie verbunden"), {});
        runTask(atem->connect());
        runTask(realRouter->connect());
        runTask(realPanel->connect());
        runTask(realRecorder->connect());

        // Of each kind the simulator and the real device; one router is never connected.
        const auto connected = [](const auto& sessions) {
            return std::count_if(sessions.begin(), sessions.end(),
                                 [](const auto* session) { return session->state().isConnected(); });
        };
        ASSERT_TRUE(waitUntil([&] {
            return connected(state->atems()) == 2 && connected(state->videohubs()) == 2
                && connected(state->panels()) == 2 && connected(state->hyperDecks()) == 2;
        }));

        QTest::keyClick(&app.window(), Qt::Key_Q, Qt::ControlModifier);
        EXPECT_FALSE(app.window().isVisible());
    } // the window goes first, as at the program's end
    state.reset();
    runPostedWork();
}

// The settings' waiting changes are written as the window closes; when they cannot be, the
// window says so before it goes, and where it tried.
TEST(Quit, WritesTheWaitingSettingsAndSaysSoWhenThatFails)
{
    for (const bool diskFull : {false, true}) {
        SCOPED_TRACE(diskFull ? "disk full" : "room on the disk");
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        const QString path = directory.filePath(QStringLiteral("Velvorn.conf"));
        SettingsPreferencesStore store(
            path, {.retryInterval = std::chrono::hours(1),
                   .replaceFile = [diskFull](const QString& file, const QByteArray& data,
                                              CommitGate& gate) -> std::optional<QString> {
                       if (diskFull)
                           return QStringLiteral("No space left on device");
                       return replaceThroughScratch(file, data, &gate);
                   }});
        const Localization german{std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("de")}};
        QWidget window;
        new SettingsOnClose(window, store, german);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        store.setString(QStringLiteral("app.sprache"), QStringLiteral("fr"));

        const auto [answered, said] = closeAnswering(window);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(answered, diskFull ? 1 : 0);
        if (diskFull) {
            EXPECT_EQ(said, QStringLiteral("Die Einstellungen konnten beim Beenden nicht gespeichert werden (versucht: "
                                           "%1). Die Änderungen seit dem letzten Speichern gehen verloren.")
                                .arg(path));
        } else {
            EXPECT_TRUE(said.isEmpty());
            EXPECT_EQ(SettingsPreferencesStore(path).string(QStringLiteral("app.sprache")), QStringLiteral("fr"));
        }
    }
}

// A disk that does not answer: after the bounded wait the window says what is not stored
// and goes, and the program's end says the same. A write held before it replaces the file
// does not land afterwards; one held inside its rename may still land, and the box says so.
// The thread that still waits is told apart until it ends, so that the program does not tear
// down what it uses.
TEST(Quit, ADiskThatDoesNotAnswerHoldsUpNoQuitAndTheBoxStaysTrue)
{
    const struct {
        const char* what;
        bool whileLanding;
        SettingsPreferencesStore::End end;
        QString said;
        QString stored;
    } cases[] = {
        {"held before the file is replaced", false, SettingsPreferencesStore::End::notWritten,
         QStringLiteral("Die Einstellungen konnten beim Beenden nicht gespeichert werden (versucht: %1). Die "
                        "Änderungen seit dem letzten Speichern gehen verloren."),
         QStringLiteral("de")},
        {"held inside the rename", true, SettingsPreferencesStore::End::mayStillLand,
         QStringLiteral("Die Einstellungen ließen sich beim Beenden nicht zu Ende speichern (versucht: %1). Ob die "
                        "Änderungen seit dem letzten Speichern erhalten sind, zeigt erst der nächste Start."),
         QStringLiteral("fr")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        const QString path = directory.filePath(QStringLiteral("Velvorn.conf"));
        HeldDisk disk;
        {
            SettingsPreferencesStore store(path, disk.options());
            store.setString(QStringLiteral("app.sprache"), QStringLiteral("de"));
            ASSERT_TRUE(store.writeWaiting());
            const Localization german{std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("de")}};
            QWidget window;
            new SettingsOnClose(window, store, german, std::chrono::milliseconds(200));
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            if (c.whileLanding)
                disk.holdWhileLanding();
            else
                disk.hold();
            store.setString(QStringLiteral("app.sprache"), QStringLiteral("fr"));
            ASSERT_TRUE(waitUntil([&] { return disk.holdsAWrite(); }));

            const auto [answered, said] = closeAnswering(window);
            EXPECT_FALSE(window.isVisible());
            EXPECT_EQ(answered, 1);
            EXPECT_EQ(said, c.said.arg(path));
            // What the program's end hears, after the window went.
            EXPECT_EQ(store.finishWriting(std::chrono::milliseconds(100)), c.end);
            EXPECT_FALSE(store.writingEnded()) << "the write still waits in the disk";
            disk.letGo();
            EXPECT_TRUE(waitUntil([&] { return store.writingEnded(); }));
            EXPECT_EQ(store.finishWriting(std::chrono::milliseconds(100)), c.end);
        }
        ASSERT_TRUE(disk.letGoAndWaitForTheWriters());
        EXPECT_EQ(SettingsPreferencesStore(path).string(QStringLiteral("app.sprache")), c.stored);
    }
}

} // namespace
