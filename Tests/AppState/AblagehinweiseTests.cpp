// The notice that nothing can be stored, over a settings file whose folder cannot be made.
#include "AppStateFixture.h"

#include "Preferences/SettingsPreferencesStore.h"
#include "Sprache/Localization.h"

#include <QFile>
#include <QTemporaryDir>

using namespace velvorn;
using namespace velvorn::test;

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
    EXPECT_EQ(app.hinweise().nichtGespeichertIn(), path);
    int changes = 0;
    QObject::connect(&app.hinweise(), &Ablagehinweise::changed, [&changes] { ++changes; });

    app.addVideohub(QStringLiteral("10.0.0.1"), QStringLiteral("Haus"), QString());
    app.addVideohub(QStringLiteral("10.0.0.2"), QStringLiteral("Regie"), QString());
    EXPECT_EQ(app.hinweise().nichtGespeichertIn(), path);
    EXPECT_EQ(app.hinweise().texte(german),
              QStringList{QStringLiteral("Einstellungen können nicht gespeichert werden (versucht: %1).").arg(path)});
    EXPECT_EQ(changes, 0) << "one notice, however many stores fail";

    ASSERT_TRUE(QFile::remove(blocker));
    app.save();
    EXPECT_EQ(app.hinweise().nichtGespeichertIn(), std::nullopt);
    EXPECT_TRUE(app.hinweise().texte(german).isEmpty());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(DeviceStore({devicesKey, std::make_shared<SettingsPreferencesStore>(path)}).load().videohubs.size(), 2u);

    // The routers' listening ends with the state, in the event loop.
    made.reset();
    EXPECT_TRUE(waitUntilIdle());
}
