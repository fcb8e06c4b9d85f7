// The notice that nothing can be stored, over a settings file whose folder cannot be made.
#include "AppStateFixture.h"

#include "Files/ScratchReplace.h"
#include "Preferences/SettingsPreferencesStore.h"
#include "Simulator/SimulatorSpeicher.h"
#include "Sprache/Localization.h"
#include "Support/FileBytes.h"
#include "Support/HeldDisk.h"

#include <QFile>
#include <QTemporaryDir>

#include <atomic>

using namespace velvorn;
using namespace velvorn::test;

namespace {

struct DamagedRouter {
    QString stateKey;
    QByteArray damaged;
};

// A settings file from an earlier run: one simulated router called `name`, whose stored state
// cannot be read.
DamagedRouter writeDamagedRouter(const QString& path, const QString& name)
{
    const QUuid router = QUuid::fromString(QStringLiteral("0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B"));
    DamagedRouter written{SimulatorSpeicher::schluessel(SimulatorSpeicher::videohubArt(), router),
                          QByteArray(R"({"inputs":[{"index":0,"label":)")};
    SettingsPreferencesStore earlier(path);
    earlier.setBytes(devicesKey, QStringLiteral(R"({"atems":[],"videohubs":[{"id":"%1","host":"","name":"%2",)"
                                                R"("simInputs":20,"simOutputs":20}]})")
                                     .arg(router.toString(QUuid::WithoutBraces).toUpper(), name)
                                     .toUtf8());
    earlier.setBytes(written.stateKey, written.damaged);
    return written;
}

} // namespace

TEST(Ablagehinweise, TheFirstFailedStoreNamesWhereItTriedAndALaterOneThatWorksClearsIt)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // A file where the folder should be: no one, root included, can make the folder.
    const QString blocker = directory.filePath(QStringLiteral("Quorvel"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString path = blocker + QStringLiteral("/Velvorn.conf");
    auto store = std::make_shared<SettingsPreferencesStore>(path);
    const Localization german{std::make_shared<CountingStore>(), {QStringLiteral("de")}};
    auto made = std::make_unique<AppState>(DeviceStore{devicesKey, store}, AppStateWiring{}, german);
    AppState& app = *made;
    // The start already stored the (empty) list, and failed.
    EXPECT_FALSE(store->writeWaiting());
    EXPECT_EQ(app.hinweise().nichtGespeichertIn(), path);
    ASSERT_TRUE(waitUntilIdle());
    int changes = 0;
    QObject::connect(&app.hinweise(), &Ablagehinweise::changed, [&changes] { ++changes; });

    app.addVideohub(QStringLiteral("10.0.0.1"), QStringLiteral("Haus"), QString());
    app.addVideohub(QStringLiteral("10.0.0.2"), QStringLiteral("Regie"), QString());
    EXPECT_FALSE(store->writeWaiting());
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(app.hinweise().nichtGespeichertIn(), path);
    EXPECT_EQ(app.hinweise().texte(german),
              QStringList{QStringLiteral("Einstellungen können nicht gespeichert werden (versucht: %1).").arg(path)});
    EXPECT_EQ(changes, 0) << "one notice, however many stores fail";

    ASSERT_TRUE(QFile::remove(blocker));
    // The changes made meanwhile wait; the next one has them all written.
    app.save();
    EXPECT_TRUE(store->writeWaiting());
    EXPECT_EQ(app.hinweise().nichtGespeichertIn(), std::nullopt);
    EXPECT_TRUE(app.hinweise().texte(german).isEmpty());
    EXPECT_TRUE(waitUntil([&] { return changes == 1; }));
    EXPECT_EQ(DeviceStore({devicesKey, std::make_shared<SettingsPreferencesStore>(path)}).load().videohubs.size(), 2u);

    // The routers' listening ends with the state, in the event loop.
    made.reset();
    EXPECT_TRUE(waitUntilIdle());
}

// A damaged router state on a full disk: the copy kept aside waits with every other change,
// the window says it will be set aside rather than that it was, and once there is room the
// copy reaches the file with the rest.
TEST(Ablagehinweise, ACopyKeptAsideOnAFullDiskWaitsUntilItIsWritten)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("Velvorn.conf"));
    const DamagedRouter written = writeDamagedRouter(path, QStringLiteral("Regie"));
    const QString& stateKey = written.stateKey;
    const QByteArray& damaged = written.damaged;

    auto full = std::make_shared<std::atomic<bool>>(true);
    auto store = std::make_shared<SettingsPreferencesStore>(
        path, SettingsPreferencesStore::Options{
                  .retryInterval = std::chrono::hours(1),
                  .replaceFile = [full](const QString& file, const QByteArray& data,
                                         CommitGate& gate) -> std::optional<QString> {
                      if (*full)
                          return QStringLiteral("No space left on device");
                      return replaceThroughScratch(file, data, &gate);
                  }});
    const Localization german{std::make_shared<CountingStore>(), {QStringLiteral("de")}};
    AppStateWiring wiring;
    wiring.simulatorSpeicher = std::make_shared<SimulatorSpeicher>(store, nullptr);
    auto made = std::make_unique<AppState>(DeviceStore{devicesKey, store}, std::move(wiring), german);
    AppState& app = *made;
    EXPECT_EQ(app.hinweise().nichtWiederhergestellt(), QStringList{QStringLiteral("Regie")});

    // Something for the writer to do on the full disk.
    app.setHyperDeckOccasion(QStringLiteral("Probe"));
    EXPECT_FALSE(store->writeWaiting());
    EXPECT_EQ(app.hinweise().texte(german),
              (QStringList{QStringLiteral("Einstellungen können nicht gespeichert werden (versucht: %1).").arg(path),
                           QStringLiteral("Der gespeicherte Zustand von „Regie“ war unlesbar: Der Simulator beginnt "
                                          "mit den Vorgaben seines Modells, der alte Zustand wird beiseitegelegt, "
                                          "sobald die Einstellungen gespeichert werden können.")}));
    EXPECT_EQ(SettingsPreferencesStore(path).bytes(stateKey + QStringLiteral(".unlesbar")), std::nullopt);

    *full = false;
    app.setHyperDeckOccasion(QStringLiteral("Gottesdienst"));
    ASSERT_TRUE(store->writeWaiting());
    EXPECT_EQ(app.hinweise().texte(german),
              QStringList{QStringLiteral("Der gespeicherte Zustand von „Regie“ war unlesbar: Der Simulator beginnt "
                                         "mit den Vorgaben seines Modells, der alte Zustand ist beiseitegelegt.")});
    const SettingsPreferencesStore reopened(path);
    EXPECT_EQ(reopened.bytes(stateKey + QStringLiteral(".unlesbar")), damaged);
    const DeviceStore::Saved saved = DeviceStore({devicesKey, std::make_shared<SettingsPreferencesStore>(path)}).load();
    EXPECT_EQ(saved.videohubs.size(), 1u);
    EXPECT_EQ(saved.hyperDeckOccasion, QStringLiteral("Gottesdienst"));

    made.reset();
    EXPECT_TRUE(waitUntilIdle());
}

// A write that hangs in the disk: after a while the window names the file as for a failed
// write, and the copy of a damaged state kept aside is said to be set aside only once it
// is in the file.
TEST(Ablagehinweise, AHangingWriteIsToldAndACopyIsSetAsideOnlyOnceWritten)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("Velvorn.conf"));
    const DamagedRouter written = writeDamagedRouter(path, QStringLiteral("R&D Regie"));
    const QString& stateKey = written.stateKey;
    const QByteArray& damaged = written.damaged;

    HeldDisk disk;
    disk.hold();
    auto store = std::make_shared<SettingsPreferencesStore>(path, disk.options(std::chrono::hours(1),
                                                                               std::chrono::milliseconds(200)));
    const Localization german{std::make_shared<CountingStore>(), {QStringLiteral("de")}};
    AppStateWiring wiring;
    wiring.simulatorSpeicher = std::make_shared<SimulatorSpeicher>(store, nullptr);
    auto made = std::make_unique<AppState>(DeviceStore{devicesKey, store}, std::move(wiring), german);
    AppState& app = *made;
    int changes = 0;
    QObject::connect(&app.hinweise(), &Ablagehinweise::changed, [&changes] { ++changes; });
    const QString waits = QStringLiteral("Der gespeicherte Zustand von „R&D Regie“ war unlesbar: Der Simulator beginnt "
                                         "mit den Vorgaben seines Modells, der alte Zustand wird beiseitegelegt, "
                                         "sobald die Einstellungen gespeichert werden können.");
    const QString setAside = QStringLiteral("Der gespeicherte Zustand von „R&D Regie“ war unlesbar: Der Simulator "
                                            "beginnt mit den Vorgaben seines Modells, der alte Zustand ist "
                                            "beiseitegelegt.");
    const QString notStored =
        QStringLiteral("Einstellungen können nicht gespeichert werden (versucht: %1).").arg(path);

    // The copy is only in memory while the first write waits in the disk.
    ASSERT_TRUE(waitUntil([&] { return disk.holdsAWrite(); }));
    EXPECT_EQ(app.hinweise().texte(german), QStringList{waits});
    // Once it took too long, the window says so, and hears of it by itself.
    ASSERT_TRUE(waitUntil([&] { return changes > 0; }));
    EXPECT_EQ(app.hinweise().nichtGespeichertIn(), path);
    EXPECT_EQ(app.hinweise().texte(german), (QStringList{notStored, waits}));

    // Once everything is written, both go.
    disk.letGo();
    ASSERT_TRUE(store->writeWaiting());
    ASSERT_TRUE(waitUntil([&] { return app.hinweise().texte(german) == QStringList{setAside}; }));
    EXPECT_EQ(app.hinweise().nichtGespeichertIn(), std::nullopt);
    EXPECT_EQ(SettingsPreferencesStore(path).bytes(stateKey + QStringLiteral(".unlesbar")), damaged);
    // A later change waiting does not take it back.
    app.setHyperDeckOccasion(QStringLiteral("Probe"));
    EXPECT_EQ(app.hinweise().texte(german), QStringList{setAside});

    made.reset();
    EXPECT_TRUE(waitUntilIdle());
}

// Lines of the settings file that would not be written back as they are: the window names
// them once, says they will be set aside until a write of everything worked and that they
// are then; the next start has nothing to say.
TEST(Ablagehinweise, LinesOfTheFileKeptAsideAreNamedOnce)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("Velvorn.conf"));
    ASSERT_TRUE(writeFileBytes(path, "[General]\napp.sprache=de\nodd//double=1\n[Videohub/]\nodd.slash=1\n"));
    const Localization german{std::make_shared<CountingStore>(), {QStringLiteral("de")}};
    const auto said = [](const char* state) {
        return QStringLiteral("Einige Zeilen der Einstellungen ließen sich nicht unverändert zurückschreiben "
                              "(odd//double, Videohub//odd.slash): Sie %1.")
            .arg(QString::fromUtf8(state));
    };
    HeldDisk disk;
    disk.hold();
    {
        auto store = std::make_shared<SettingsPreferencesStore>(path, disk.options());
        auto made = std::make_unique<AppState>(DeviceStore{devicesKey, store}, AppStateWiring{}, german);
        EXPECT_EQ(made->hinweise().texte(german),
                  QStringList{said("werden unter „einstellungen.beiseitegelegt“ beiseitegelegt, sobald die "
                                   "Einstellungen gespeichert werden können")});
        disk.letGo();
        ASSERT_TRUE(store->writeWaiting());
        ASSERT_TRUE(waitUntil([&] {
            return made->hinweise().texte(german)
                == QStringList{said("sind unter „einstellungen.beiseitegelegt“ beiseitegelegt")};
        }));
        made.reset();
        EXPECT_TRUE(waitUntilIdle());
    }
    auto store = std::make_shared<SettingsPreferencesStore>(path);
    auto made = std::make_unique<AppState>(DeviceStore{devicesKey, store}, AppStateWiring{}, german);
    EXPECT_TRUE(made->hinweise().texte(german).isEmpty());
    EXPECT_EQ(store->string(QStringLiteral("app.sprache")), QStringLiteral("de"));
    made.reset();
    EXPECT_TRUE(waitUntilIdle());
}
