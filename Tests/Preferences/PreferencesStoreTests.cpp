#include "Preferences/MemoryPreferencesStore.h"
#include "Preferences/SettingsPreferencesStore.h"
#include "Support/FileBytes.h"

#include <QFile>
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

TEST_P(PreferencesStoreTest, KeepAsideKeepsAnyValueAsItIsAndNothingEmptyReplacesIt)
{
    const QString aside = QStringLiteral("Velvorn.devices.unlesbar");
    const QVariant list = QStringList{QStringLiteral("Regie 10.0.0.1"), QStringLiteral("Haus 10.0.0.2")};
    EXPECT_FALSE(store->keepAside(aside, QVariant()));
    EXPECT_FALSE(store->contains(aside));

    EXPECT_TRUE(store->keepAside(aside, list));
    EXPECT_EQ(store->anyValue(aside), list);

    const struct {
        const char* what;
        QVariant value;
    } empty[] = {
        {"nothing", QVariant()},
        {"empty text", QVariant(QString())},
        {"blank text", QVariant(QStringLiteral(""))},
        {"empty bytes", QVariant(QByteArray())},
        {"empty list", QVariant(QStringList())},
        {"empty variant list", QVariant(QVariantList())},
    };
    for (const auto& e : empty) {
        EXPECT_FALSE(store->keepAside(aside, e.value)) << e.what;
        EXPECT_EQ(store->anyValue(aside), list) << e.what;
    }

    // Something newer with content is the one worth keeping.
    EXPECT_TRUE(store->keepAside(aside, QByteArray("{kaputt")));
    EXPECT_EQ(store->bytes(aside), QByteArray("{kaputt"));
    EXPECT_TRUE(store->keepAside(aside, QStringLiteral("Text")));
    EXPECT_EQ(store->string(aside), QStringLiteral("Text"));
}

// A key whose kept form is empty would stand for every key of a settings file: a write or a
// removal of it is refused and recorded as a failure, and every value stays.
TEST_P(PreferencesStoreTest, AKeyThatStandsForNoKeyIsRefused)
{
    const struct {
        const char* what;
        std::function<void(PreferencesStore&)> change;
    } refused[] = {
        {"remove /", [](PreferencesStore& s) { s.remove(QStringLiteral("/")); }},
        {"remove //", [](PreferencesStore& s) { s.remove(QStringLiteral("//")); }},
        {"remove ///", [](PreferencesStore& s) { s.remove(QStringLiteral("///")); }},
        {"remove nothing", [](PreferencesStore& s) { s.remove(QString()); }},
        {"text under nothing", [](PreferencesStore& s) { s.setString(QString(), QStringLiteral("x")); }},
        {"bytes under /", [](PreferencesStore& s) { s.setBytes(QStringLiteral("/"), QByteArray("x")); }},
        {"flag under //", [](PreferencesStore& s) { s.setBool(QStringLiteral("//"), true); }},
    };
    int number = 0;
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        const std::unique_ptr<PreferencesStore> fresh =
            GetParam().make(directory.filePath(QString::number(++number)));
        fresh->setString(QStringLiteral("app.sprache"), QStringLiteral("fr"));
        fresh->setBytes(QStringLiteral("Velvorn.devices"), QByteArray("[]"));
        // Nothing the writer does may come between a refusal and its check.
        if (auto* settings = dynamic_cast<SettingsPreferencesStore*>(fresh.get())) {
            ASSERT_TRUE(settings->writeWaiting());
        }
        EXPECT_EQ(fresh->writeStatus().failedAt(), std::nullopt);
        r.change(*fresh);
        EXPECT_TRUE(fresh->writeStatus().failedAt().has_value());
        EXPECT_EQ(fresh->string(QStringLiteral("app.sprache")), QStringLiteral("fr"));
        EXPECT_EQ(fresh->bytes(QStringLiteral("Velvorn.devices")), QByteArray("[]"));
        EXPECT_FALSE(fresh->contains(QStringLiteral("/")));
    }
    // A key with slashes around it is the key itself.
    store->setString(QStringLiteral("/gruppe//name/"), QStringLiteral("Regie"));
    EXPECT_EQ(store->string(QStringLiteral("gruppe/name")), QStringLiteral("Regie"));
    store->remove(QStringLiteral("//gruppe/name"));
    EXPECT_FALSE(store->contains(QStringLiteral("gruppe/name")));
    EXPECT_EQ(store->writeStatus().failedAt(), std::nullopt);
}

// Refused keys never reach the file: what it held stays.
TEST(SettingsPreferencesStore, ARefusedKeyLeavesTheFileAsItWas)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("preferences.ini"));
    {
        SettingsPreferencesStore store(path);
        store.setString(QStringLiteral("app.sprache"), QStringLiteral("fr"));
        store.setBytes(QStringLiteral("Velvorn.devices"), QByteArray("[]"));
        ASSERT_TRUE(store.writeWaiting());
        store.remove(QStringLiteral("/"));
        store.setString(QString(), QStringLiteral("x"));
        EXPECT_EQ(store.writeStatus().failedAt(), path);
    }
    const SettingsPreferencesStore reopened(path);
    EXPECT_EQ(reopened.string(QStringLiteral("app.sprache")), QStringLiteral("fr"));
    EXPECT_EQ(reopened.bytes(QStringLiteral("Velvorn.devices")), QByteArray("[]"));
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferencesStoreTest, ::testing::ValuesIn(storeKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsPreferencesStore, WritesReachTheFile)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("preferences.ini"));
    SettingsPreferencesStore writer(path);
    writer.setString(QStringLiteral("app.sprache"), QStringLiteral("en"));
    writer.setBytes(QStringLiteral("Velvorn.devices"), QByteArray("[]"));
    ASSERT_TRUE(writer.writeWaiting());

    const SettingsPreferencesStore reader(path);
    EXPECT_EQ(reader.string(QStringLiteral("app.sprache")), QStringLiteral("en"));
    EXPECT_EQ(reader.bytes(QStringLiteral("Velvorn.devices")), QByteArray("[]"));

    writer.remove(QStringLiteral("app.sprache"));
    ASSERT_TRUE(writer.writeWaiting());
    EXPECT_FALSE(SettingsPreferencesStore(path).contains(QStringLiteral("app.sprache")));
}

// A hand-edited line with commas reads back from an INI file as a list; kept aside it
// is written back as the same line.
TEST(SettingsPreferencesStore, AListFromAHandEditedFileIsKeptAsideAsTheSameLine)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("preferences.ini"));
    ASSERT_TRUE(test::writeFileBytes(path, "[General]\nVelvorn.devices=Regie 10.0.0.1, Haus 10.0.0.2\n"));
    SettingsPreferencesStore store(path);
    const QVariant held = store.anyValue(QStringLiteral("Velvorn.devices"));
    EXPECT_EQ(held.typeId(), QMetaType::QStringList);
    EXPECT_TRUE(store.keepAside(QStringLiteral("Velvorn.devices.unlesbar"), held));
    ASSERT_TRUE(store.writeWaiting());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Velvorn.devices.unlesbar=Regie 10.0.0.1, Haus 10.0.0.2\n"));
    EXPECT_EQ(SettingsPreferencesStore(path).anyValue(QStringLiteral("Velvorn.devices.unlesbar")), held);
}
