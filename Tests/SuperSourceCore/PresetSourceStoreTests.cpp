/*
 * Checks a table of source assignments, keyed by preset id, that is kept as one JSON value in a
 * preferences store. setTabelle changes the table in memory and sichern writes it, so the tests
 * open a second store over the same preferences to see what was really saved. A value that cannot
 * be read counts as an empty table and is copied to a second key before a save replaces it. The
 * early tests keep preferences in memory; the last one goes through a settings file, where a value
 * can come back as a list, text or bytes.
 */
#include "Json/JsonError.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Preferences/SettingsPreferencesStore.h"
#include "SuperSource/PresetSourceStore.h"
#include "Support/FileBytes.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velvorn {
namespace {

// Spelled out here rather than taken from the store, so a renamed key fails these tests instead of
// orphaning tables already saved.
const QString key = QStringLiteral("supersource.presetQuellen");
const QString asideKey = QStringLiteral("supersource.presetQuellen.unlesbar");

PresetSourceAssignment assignment(std::optional<std::int64_t> background, std::map<std::int64_t, std::int64_t> boxes)
{
    PresetSourceAssignment a;
    a.background = background;
    a.boxes = std::move(boxes);
    return a;
}

TEST(PresetSourceStore, NothingStoredMeansNothingKnown)
{
    PresetSourceStore store(std::make_shared<MemoryPreferencesStore>());
    EXPECT_TRUE(store.tabelle().empty());
    EXPECT_FALSE(store.hasStored(QStringLiteral("raster")));
    EXPECT_FALSE(store.stored(QStringLiteral("raster")).has_value());
}

TEST(PresetSourceStore, SavedTableReadsBackInTheStoredForm)
{
    auto preferences = std::make_shared<MemoryPreferencesStore>();
    PresetSourceStore store(preferences);
    store.setTabelle({{QStringLiteral("raster"), assignment(5, {{0, 1}, {1, 2}})},
                      {QStringLiteral("leer"), assignment(std::nullopt, {})}});
    EXPECT_FALSE(preferences->contains(key)) << "a change alone is not saved";
    store.sichern();

    const QJsonObject stored = QJsonDocument::fromJson(*preferences->bytes(key)).object();
    // Both sides are parsed first, so key order and spacing do not matter. A missing background is
    // left out rather than written as null, and box indexes turn into text because JSON object
    // keys are strings.
    EXPECT_EQ(stored, QJsonDocument::fromJson(R"({"raster":{"background":5,"boxes":{"0":1,"1":2}},
                                                   "leer":{"boxes":{}}})").object());

    PresetSourceStore again(preferences);
    EXPECT_EQ(again.tabelle(), store.tabelle());
    // An entry without background or boxes still counts as stored, unlike an id that was not
    // saved.
    EXPECT_TRUE(again.hasStored(QStringLiteral("leer")));

    // Removing an entry and saving forgets it.
    auto table = again.tabelle();
    table.erase(QStringLiteral("raster"));
    again.setTabelle(table);
    again.sichern();
    EXPECT_FALSE(PresetSourceStore(preferences).hasStored(QStringLiteral("raster")));
    EXPECT_FALSE(preferences->contains(asideKey));
}

TEST(PresetSourceStore, ReadsTheStoredFormLeniently)
{
    auto preferences = std::make_shared<MemoryPreferencesStore>();
    // A null background reads as none, the signed keys "-1" and "+2" become -1 and 2, and the
    // unknown field x is ignored.
    preferences->setBytes(key, R"({"a":{"background":null,"boxes":{"-1":3,"+2":4}},"b":{"boxes":{},"x":1}})");
    PresetSourceStore store(preferences);
    EXPECT_EQ(store.stored(QStringLiteral("a")), assignment(std::nullopt, {{-1, 3}, {2, 4}}));
    EXPECT_EQ(store.stored(QStringLiteral("b")), assignment(std::nullopt, {}));
}

// An unreadable value reads as empty and is set aside before the first save replaces it.
TEST(PresetSourceStore, UnreadableValueIsSetAsideBeforeItIsOverwritten)
{
    // One fault per value: a box key that is no number, missing boxes, a fractional input id, an
    // array at the top, and text that is no JSON. A single bad entry empties the table.
    const QByteArray unreadable[] = {
        R"({"a":{"boxes":{"eins":3}}})",
        R"({"a":{"background":2}})",
        R"({"a":{"boxes":{"0":1.5}}})",
        R"(["a"])",
        "kein JSON",
    };
    for (const QByteArray& value : unreadable) {
        auto preferences = std::make_shared<MemoryPreferencesStore>();
        preferences->setBytes(key, value);
        PresetSourceStore store(preferences);
        EXPECT_TRUE(store.tabelle().empty()) << value.constData();
        EXPECT_FALSE(preferences->contains(asideKey)) << "loading alone writes nothing";

        store.setTabelle({{QStringLiteral("neu"), assignment(1, {})}});
        store.sichern();
        EXPECT_EQ(preferences->bytes(asideKey), value);
        EXPECT_TRUE(PresetSourceStore(preferences).hasStored(QStringLiteral("neu")));

        // Set aside once: a later save leaves the copy alone.
        preferences->setBytes(asideKey, "älter");
        store.sichern();
        EXPECT_EQ(preferences->bytes(asideKey), QByteArray("älter"));
    }
}

// Over a real settings file: whatever type the unreadable value reads back as is kept
// exactly, and an empty value later never replaces the copy.
TEST(PresetSourceStore, UnreadableValueOfAnyTypeIsKeptAsideExactly)
{
    const QVariant list = QStringList{QStringLiteral("Regie 10.0.0.1"), QStringLiteral("Haus 10.0.0.2")};
    // QSettings picks the type from the text of the line: unquoted commas make a string list,
    // plain text a string, and @ByteArray(...) a byte array. The kept copy has to match in type as
    // well as content.
    const struct {
        const char* what;
        QByteArray line;
        QVariant kept;
    } cases[] = {
        {"a list", "supersource.presetQuellen=Regie 10.0.0.1, Haus 10.0.0.2", list},
        {"text", "supersource.presetQuellen=kein JSON", QStringLiteral("kein JSON")},
        {"broken bytes", "supersource.presetQuellen=@ByteArray({kaputt)", QByteArray("{kaputt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        const QString path = directory.filePath(QStringLiteral("preferences.ini"));
        ASSERT_TRUE(test::writeFileBytes(path, "[General]\n" + c.line + "\n"));
        auto preferences = std::make_shared<SettingsPreferencesStore>(path);
        PresetSourceStore store(preferences);
        EXPECT_TRUE(store.tabelle().empty());
        store.setTabelle({{QStringLiteral("neu"), assignment(1, {})}});
        store.sichern();
        // The file has to be written before a second settings store opened on the same path can
        // see the copy.
        ASSERT_TRUE(preferences->writeWaiting());
        EXPECT_EQ(SettingsPreferencesStore(path).anyValue(asideKey), c.kept);

        // An empty value read later is not worth keeping over the copy.
        preferences->setString(key, QString());
        PresetSourceStore later(preferences);
        later.sichern();
        ASSERT_TRUE(preferences->writeWaiting());
        EXPECT_EQ(SettingsPreferencesStore(path).anyValue(asideKey), c.kept);
        EXPECT_TRUE(PresetSourceStore(preferences).tabelle().empty());
    }
}

} // namespace
} // namespace velvorn
