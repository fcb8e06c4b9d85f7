#include "Preferences/MemoryPreferencesStore.h"
#include "Preferences/SettingsPreferencesStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace velvorn;

namespace {

// Both stores must answer alike, so every behaviour runs against each.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<PreferencesStore>(const QString& directory)> make;
};

const StoreKind storeKinds[] = {
    {"memory", [](const QString&) { return std::make_unique<MemoryPreferencesStore>(); }},
    {"settings",
     [](const QString& directory) {
         return std::make_unique<SettingsPreferencesStore>(directory + QStringLiteral("/preferences.ini"));
     }},
};

void PrintTo(const StoreKind& kind, std::ostream* out)
{
    *out << kind.name;
}

struct PreferencesStoreTest : ::testing::TestWithParam<StoreKind> {
    QTemporaryDir directory;
    std::unique_ptr<PreferencesStore> store = GetParam().make(directory.path());
};

} // namespace

TEST_P(PreferencesStoreTest, ValuesComeBackAsTheyWereWritten)
{
    ASSERT_TRUE(directory.isValid());
    EXPECT_FALSE(store->contains(QStringLiteral("app.sprache")));
    EXPECT_EQ(store->string(QStringLiteral("app.sprache")), std::nullopt);

    const QByteArray json = R"([{"name":"Regie „A“","address":"10.0.0.1"}])";
    const QString text = QStringLiteral("@Français ü; a=b, \"quoted\"");
    store->setString(QStringLiteral("app.sprache"), QStringLiteral("fr"));
    store->setString(QStringLiteral("text"), text);
    store->setString(QStringLiteral("empty"), QString());
    store->setBool(QStringLiteral("einstellungen.uebernommen.aus.tarnwell"), true);
    store->setBool(QStringLiteral("off"), false);
    store->setBytes(QStringLiteral("Velvorn.devices"), json);

    EXPECT_EQ(store->string(QStringLiteral("app.sprache")), QStringLiteral("fr"));
    EXPECT_EQ(store->string(QStringLiteral("text")), text);
    EXPECT_EQ(store->string(QStringLiteral("empty")), QString());
    EXPECT_TRUE(store->contains(QStringLiteral("empty")));
    EXPECT_EQ(store->boolean(QStringLiteral("einstellungen.uebernommen.aus.tarnwell")), true);
    EXPECT_EQ(store->boolean(QStringLiteral("off")), false);
    EXPECT_EQ(store->bytes(QStringLiteral("Velvorn.devices")), json);

    // A value of another kind is not read as this one.
    EXPECT_EQ(store->bytes(QStringLiteral("app.sprache")), std::nullopt);
    EXPECT_EQ(store->string(QStringLiteral("Velvorn.devices")), std::nullopt);
    EXPECT_EQ(store->boolean(QStringLiteral("app.sprache")), std::nullopt);
}

TEST_P(PreferencesStoreTest, RemoveTakesOnlyThatKey)
{
    store->setString(QStringLiteral("a"), QStringLiteral("1"));
    store->setString(QStringLiteral("b"), QStringLiteral("2"));
    store->remove(QStringLiteral("a"));
    store->remove(QStringLiteral("never.written"));
    store->remove(QString());
    EXPECT_FALSE(store->contains(QStringLiteral("a")));
    EXPECT_EQ(store->string(QStringLiteral("b")), QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferencesStoreTest, ::testing::ValuesIn(storeKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsPreferencesStore, WritesReachTheFileAtOnce)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("preferences.ini"));
    SettingsPreferencesStore writer(path);
    writer.setString(QStringLiteral("app.sprache"), QStringLiteral("en"));
    writer.setBytes(QStringLiteral("Velvorn.devices"), QByteArray("[]"));

    const SettingsPreferencesStore reader(path);
    EXPECT_EQ(reader.string(QStringLiteral("app.sprache")), QStringLiteral("en"));
    EXPECT_EQ(reader.bytes(QStringLiteral("Velvorn.devices")), QByteArray("[]"));

    writer.remove(QStringLiteral("app.sprache"));
    EXPECT_FALSE(SettingsPreferencesStore(path).contains(QStringLiteral("app.sprache")));
}
