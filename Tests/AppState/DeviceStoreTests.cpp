/*
 * Tests how a device list is loaded, saved and set aside in a preferences store. Most tests plant
 * a raw value under the list key, call load, and then look into the same in-memory store to see
 * what changed. load reports an unreadable document only as an empty result; unlesbareListeSichern
 * is the separate call that copies such a value to the backup key and returns whether it did. That
 * call has to come before the next save, because save overwrites the list key. The last two tests
 * take the same path through a settings file that is opened a second time.
 */
#include "AppState/DeviceStore.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Preferences/SettingsPreferencesStore.h"
#include "Support/FileBytes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velvorn {
namespace {

const QString devicesKey = QStringLiteral("Velvorn.devices");
// Only the list key is handed to DeviceStore, so this text has to equal what unlesbarKey()
// returns.
const QString backupKey = QStringLiteral("Velvorn.devices.unlesbar");

// QUuid::fromString takes lower case and braces, while the stored documents below carry the same
// ids in upper case without braces.
const QUuid idA = QUuid::fromString(QStringLiteral("{0f8e2a4c-1b3d-4e5f-8a9b-0c1d2e3f4a5b}"));
const QUuid idB = QUuid::fromString(QStringLiteral("{d1c2b3a4-9e8f-4d7c-a6b5-f4e3d2c1b0a9}"));
const QUuid idC = QUuid::fromString(QStringLiteral("{5a6b7c8d-1234-4abc-9def-aabbccddeeff}"));

// A missing value or bytes that are no JSON object give an empty object here, so a failed save
// shows up as failed expectations and not as a crash.
QJsonObject storedObject(const PreferencesStore& store)
{
    return QJsonDocument::fromJson(store.bytes(devicesKey).value_or(QByteArray())).object();
}

class DeviceStoreTest : public ::testing::Test {
protected:
    // Must be declared before store, whose initialiser reads it. Both share the one object, so a
    // test can plant values behind the store's back and read what it wrote.
    std::shared_ptr<MemoryPreferencesStore> defaults = std::make_shared<MemoryPreferencesStore>();
    DeviceStore store{devicesKey, defaults};

    // The first two lists are plain and can only be empty. The other three members are optional
    // and must have no value at all; an empty panel list would fail here.
    void expectEmpty(const DeviceStore::Saved& saved)
    {
        EXPECT_TRUE(saved.atems.empty());
        EXPECT_TRUE(saved.videohubs.empty());
        EXPECT_FALSE(saved.panels.has_value());
        EXPECT_FALSE(saved.hyperDecks.has_value());
        EXPECT_FALSE(saved.hyperDeckOccasion.has_value());
    }
};

TEST_F(DeviceStoreTest, NothingStoredLoadsEmptyAndSetsNothingAside)
{
    expectEmpty(store.load());
    // A missing value is nothing to keep, so the call returns false and creates no backup key.
    EXPECT_FALSE(store.unlesbareListeSichern());
    EXPECT_FALSE(defaults->contains(backupKey));
    EXPECT_EQ(store.unlesbarKey(), backupKey);
}

TEST_F(DeviceStoreTest, SaveWritesTheAlwaysWrittenKeysAndOnlyThePresentOptionalOnes)
{
    DeviceStore::Saved saved;
    // Designated initialisers leave simInputs, simOutputs, shortLabel and simModell without a
    // value; the contains checks below rely on that.
    saved.atems = {{.id = idA, .host = " 10.0.0.1 ", .name = "Studio", .discoveredName = "", .istSimulator = true}};
    saved.videohubs = {{.id = idB, .host = "", .name = "", .discoveredName = "Hub", .simInputs = 20, .simOutputs = 20}};
    // A present but empty list has to be written as [], otherwise the next load could not tell it
    // from a list that was never there.
    saved.panels = std::vector<DeviceStore::Entry>{};
    saved.hyperDecks = std::vector<DeviceStore::Entry>{
        {.id = idC, .host = "deck", .name = "D", .discoveredName = "", .shortLabel = "", .simModell = "HyperDeck Studio"}};
    // The optional holds a value, though the string in it is empty, so the key is written as ""
    // and not left out.
    saved.hyperDeckOccasion = QString();
    store.save(saved);

    const QByteArray bytes = *defaults->bytes(devicesKey);
    EXPECT_FALSE(bytes.contains('\n')) << "compact";
    EXPECT_TRUE(bytes.contains(R"("panels":[])"));
    EXPECT_TRUE(bytes.contains(R"("hyperDeckOccasion":"")"));

    const QJsonObject root = storedObject(*defaults);
    const QJsonObject atem = root["atems"].toArray().at(0).toObject();
    // idA was parsed from lower case with braces. QUuid::toString() would give that form back, so
    // the store has to format the id on its own terms.
    EXPECT_EQ(atem["id"].toString(), "0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B");
    EXPECT_EQ(atem["host"].toString(), " 10.0.0.1 ") << "addresses are kept as typed";
    EXPECT_EQ(atem["istSimulator"], QJsonValue(true));
    // Compares the JSON value and not toString(), because a missing key would also read as an
    // empty string but is an undefined value, which does not equal "".
    EXPECT_EQ(atem["discoveredName"], QJsonValue(QString()));
    EXPECT_FALSE(atem.contains("simInputs"));
    EXPECT_FALSE(atem.contains("shortLabel"));
    const QJsonObject hub = root["videohubs"].toArray().at(0).toObject();
    EXPECT_EQ(hub["simInputs"], QJsonValue(20));
    EXPECT_FALSE(hub.contains("istSimulator"));
    EXPECT_EQ(root["hyperDecks"].toArray().at(0).toObject()["shortLabel"], QJsonValue(QString()));

    // Full round trip: each absent optional must come back absent and each empty one present, or
    // the comparison fails.
    EXPECT_EQ(store.load(), saved);
    EXPECT_FALSE(store.unlesbareListeSichern());
}

TEST_F(DeviceStoreTest, ReadableDocumentsAndWhatTheyLoadAs)
{
    struct Case {
        const char* what;
        QByteArray document;
        // Returns void because the checks use ASSERT_EQ, which leaves the function it stands in
        // with a plain return.
        std::function<void(const DeviceStore::Saved&)> check;
    };
    const std::vector<Case> cases = {
        {"optional lists and occasion missing",
         R"({"atems":[],"videohubs":[{"id":"D1C2B3A4-9E8F-4D7C-A6B5-F4E3D2C1B0A9","host":"","name":"R"}]})",
         [](const DeviceStore::Saved& s) {
             // On failure this leaves only the lambda, which guards the index access at its end;
             // the loop still runs its own checks for the case.
             ASSERT_EQ(s.videohubs.size(), 1u);
             EXPECT_FALSE(s.panels.has_value());
             EXPECT_FALSE(s.hyperDecks.has_value());
             EXPECT_FALSE(s.hyperDeckOccasion.has_value());
             EXPECT_FALSE(s.videohubs[0].discoveredName.has_value());
         }},
        {"optional keys null, unknown keys present",
         R"({"atems":[{"id":"0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B","host":"h","name":"n","istSimulator":null,
             "simInputs":null,"future":{"x":1}}],"videohubs":[],"panels":null,"hyperDeckOccasion":null,"more":7})",
         [](const DeviceStore::Saved& s) {
             // A null counts as a missing key, and the unknown keys "future" and "more" are passed
             // over without making the document unreadable.
             ASSERT_EQ(s.atems.size(), 1u);
             EXPECT_FALSE(s.atems[0].istSimulator.has_value());
             EXPECT_FALSE(s.atems[0].simInputs.has_value());
             EXPECT_FALSE(s.panels.has_value());
             EXPECT_FALSE(s.hyperDeckOccasion.has_value());
         }},
        {"istSimulator false, panel with simInputs only",
         R"({"atems":[{"id":"0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B","host":"","name":"","istSimulator":false}],
             "videohubs":[],"panels":[{"id":"D1C2B3A4-9E8F-4D7C-A6B5-F4E3D2C1B0A9","host":"","name":"","simInputs":4}],
             "hyperDeckOccasion":"Probe"})",
         [](const DeviceStore::Saved& s) {
             // A stored false stays a value of its own and is not folded into "no value".
             EXPECT_EQ(s.atems.at(0).istSimulator, std::optional<bool>(false));
             // The two counts are read independently: simInputs 4 is kept although simOutputs is
             // missing.
             EXPECT_EQ(s.panels->at(0).simInputs, std::optional<qint64>(4));
             EXPECT_FALSE(s.panels->at(0).simOutputs.has_value());
             EXPECT_EQ(s.hyperDeckOccasion, std::optional<QString>("Probe"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture lives through the whole loop, so each case replaces the document of the one
        // before it.
        defaults->setBytes(devicesKey, c.document);
        c.check(store.load());
        EXPECT_FALSE(store.unlesbareListeSichern());
        EXPECT_FALSE(defaults->contains(backupKey));
    }
}

TEST_F(DeviceStoreTest, LowerCaseIdIsTheSameIdentityAndIsWrittenBackInUpperCase)
{
    defaults->setBytes(devicesKey,
                       R"({"atems":[{"id":"0f8e2a4c-1b3d-4e5f-8a9b-0c1d2e3f4a5b","host":"","name":""}],"videohubs":[]})");
    const DeviceStore::Saved loaded = store.load();
    ASSERT_EQ(loaded.atems.size(), 1u);
    // Ids are compared as parsed UUIDs, so the case of the stored letters does not matter for
    // identity.
    EXPECT_EQ(loaded.atems[0].id, idA);

    // Saving formats the parsed id anew, which is what turns the lower-case text into upper case
    // without any edit by the user.
    store.save(loaded);
    const QByteArray bytes = *defaults->bytes(devicesKey);
    EXPECT_TRUE(bytes.contains("0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B"));
    EXPECT_FALSE(bytes.contains("0f8e2a4c"));
}

TEST_F(DeviceStoreTest, AnUnreadableDocumentLoadsEmptyAndIsSetAsideUnchanged)
{
    // The %1 just before the closing brace takes further fields, which therefore have to begin
    // with a comma.
    const QString entry = R"({"id":"0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B","host":"10.0.0.1","name":"A"%1})";
    // Fills the entry first and then the frame. For example, document("", "") gives
    // {"atems":[{...}]} with no videohubs, while the default rest adds ,"videohubs":[] so that
    // only the extra field can be at fault.
    const auto document = [&](const QString& extra, const QString& rest = QStringLiteral(R"(,"videohubs":[])")) {
        return QStringLiteral(R"({"atems":[%1]%2})").arg(entry.arg(extra), rest).toUtf8();
    };
    // One bad field makes the whole document unreadable and not just its entry, even where the
    // field is optional, as with simInputs 1.5. QUuid::fromString would accept the id in braces,
    // so the store demands a stricter form. The last case passes its length of 4 because its bytes
    // include a zero, which would otherwise end the text early.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"entry without name", R"({"atems":[{"id":"0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B","host":""}],"videohubs":[]})"},
        {"no videohubs", document("", "")},
        {"id not a UUID", R"({"atems":[{"id":"studio","host":"","name":""}],"videohubs":[]})"},
        {"id in braces", R"({"atems":[{"id":"{0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B}","host":"","name":""}],"videohubs":[]})"},
        {"host a number", R"({"atems":[{"id":"0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B","host":5,"name":""}],"videohubs":[]})"},
        {"istSimulator as text", document(R"(,"istSimulator":"true")")},
        {"simInputs not whole", document(R"(,"simInputs":1.5,"simOutputs":2)")},
        {"panels not a list", document("", R"(,"videohubs":[],"panels":{})")},
        {"occasion a number", document("", R"(,"videohubs":[],"hyperDeckOccasion":1)")},
        {"not JSON", "{\"atems\":["},
        {"a list at the root", "[]"},
        {"not UTF-8 JSON at all", QByteArray("\xff\xfe\x00\x01", 4)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // Clears the backup of the case before, so whatever is found there afterwards was put
        // there by this pass.
        defaults->remove(backupKey);
        defaults->setBytes(devicesKey, bytes);
        expectEmpty(store.load());
        EXPECT_TRUE(store.unlesbareListeSichern());
        // The backup is the exact bytes, not a reformatted document; even the bytes that are no
        // text have to come through unchanged.
        EXPECT_EQ(defaults->bytes(backupKey), std::optional<QByteArray>(bytes));
        EXPECT_EQ(defaults->bytes(devicesKey), std::optional<QByteArray>(bytes)) << "setting aside does not write the list";
    }
}

TEST_F(DeviceStoreTest, AnEmptyValueNeverReplacesAnEarlierBackup)
{
    defaults->setBytes(backupKey, "earlier");
    // The key exists but holds zero bytes. There is nothing in it to rescue, and copying it would
    // wipe out the earlier backup.
    defaults->setBytes(devicesKey, QByteArray());
    EXPECT_FALSE(store.unlesbareListeSichern());
    EXPECT_EQ(defaults->bytes(backupKey), std::optional<QByteArray>("earlier"));

    // Empty text is treated like empty bytes, although other text counts as an unreadable value,
    // as the next test shows.
    defaults->setString(devicesKey, QString());
    EXPECT_FALSE(store.unlesbareListeSichern());
    EXPECT_EQ(defaults->bytes(backupKey), std::optional<QByteArray>("earlier"));

    // A newer unreadable document is the one worth keeping.
    defaults->setBytes(devicesKey, "{broken");
    EXPECT_TRUE(store.unlesbareListeSichern());
    EXPECT_EQ(defaults->bytes(backupKey), std::optional<QByteArray>("{broken"));
}

TEST_F(DeviceStoreTest, AValueThatIsNoBytesLoadsEmptyAndIsSetAsideAsItIs)
{
    // As bytes this would be a readable, empty list. Only the type it is stored under makes it
    // unreadable.
    const QString text = R"({"atems":[],"videohubs":[]})";
    defaults->setString(devicesKey, text);
    expectEmpty(store.load());
    EXPECT_TRUE(store.unlesbareListeSichern());
    // The backup keeps the type as well: it is read back with string(), without a conversion to
    // bytes.
    EXPECT_EQ(defaults->string(backupKey), std::optional<QString>(text));
}

TEST_F(DeviceStoreTest, ALaterEntryWithAnIdAlreadyUsedInAnyListIsDropped)
{
    // Builds an entry with just the required fields; the name tells the checks below which of
    // several entries with one id was kept.
    const auto entryJson = [](const char* id, const char* name) {
        return QStringLiteral(R"({"id":"%1","host":"","name":"%2"})").arg(QLatin1String(id), QLatin1String(name));
    };
    const char* a = "0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B";
    const char* aLower = "0f8e2a4c-1b3d-4e5f-8a9b-0c1d2e3f4a5b";
    const char* b = "D1C2B3A4-9E8F-4D7C-A6B5-F4E3D2C1B0A9";
    // Ids are claimed in the order atems, videohubs, panels, hyperDecks. "first" and "second"
    // claim a and b, so "same list", "other case", "other list" and "recorder" are dropped; only
    // "panel", with an id of its own, joins them. The case of the letters makes no difference to
    // the claim.
    const QString document =
        QStringLiteral(R"({"atems":[%1,%2,%3],"videohubs":[%4],"panels":[%5,%6],"hyperDecks":[%7]})")
            .arg(entryJson(a, "first"), entryJson(b, "second"), entryJson(a, "same list"), entryJson(aLower, "other case"),
                 entryJson(b, "other list"), entryJson("5A6B7C8D-1234-4ABC-9DEF-AABBCCDDEEFF", "panel"),
                 entryJson(b, "recorder"));
    // All seven placeholders are filled by one arg call, so the inserted entries are not searched
    // for placeholders again.
    defaults->setBytes(devicesKey, document.toUtf8());

    const DeviceStore::Saved loaded = store.load();
    ASSERT_EQ(loaded.atems.size(), 2u);
    EXPECT_EQ(loaded.atems[0].name, "first");
    EXPECT_EQ(loaded.atems[1].name, "second");
    EXPECT_TRUE(loaded.videohubs.empty());
    ASSERT_EQ(loaded.panels->size(), 1u);
    EXPECT_EQ(loaded.panels->at(0).id, idC);
    // A list that loses its last entry this way is still present: the optional has a value and the
    // list in it is empty.
    EXPECT_TRUE(loaded.hyperDecks->empty());
    EXPECT_FALSE(store.unlesbareListeSichern()) << "duplicates do not make the document unreadable";
}

TEST(DeviceStoreSettingsTest, ListAndBackupSurviveTheSettingsFile)
{
    // Declared first so that it is destroyed last, after the stores that write into the directory.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("prefs.ini");
    // The entry has no name, which is enough to make the document unreadable.
    const QByteArray broken = R"({"atems":[{"id":"0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B","host":"x"}],"videohubs":[]})";
    {
        // The block ends the life of this store and of the settings object it alone owns, so the
        // one opened below starts afresh on the same path.
        const DeviceStore store{devicesKey, std::make_shared<SettingsPreferencesStore>(path)};
        store.defaults->setBytes(devicesKey, broken);
        // Has to come before the save, which replaces the broken value under the list key.
        EXPECT_TRUE(store.unlesbareListeSichern());
        store.save({.atems = {{.id = idB, .host = "h", .name = "n"}}, .videohubs = {}});
    }
    const DeviceStore reopened{devicesKey, std::make_shared<SettingsPreferencesStore>(path)};
    // The broken bytes contain quotes, commas and braces, all of which have to pass through the
    // INI format unharmed.
    EXPECT_EQ(reopened.defaults->bytes(backupKey), std::optional<QByteArray>(broken));
    const DeviceStore::Saved loaded = reopened.load();
    ASSERT_EQ(loaded.atems.size(), 1u);
    EXPECT_EQ(loaded.atems[0].id, idB);
}

// A hand-edited list line reads back as a list: it is unreadable, kept aside exactly, and
// survives the next save and an empty value after it.
TEST(DeviceStoreSettingsTest, AListInTheSettingsFileIsKeptAsideExactly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("prefs.ini");
    // In Qt's INI format an unquoted comma splits a value into a string list, and keys under
    // [General] are read without a group name. The dot is an ordinary part of the key.
    ASSERT_TRUE(test::writeFileBytes(path, "[General]\nVelvorn.devices=Regie 10.0.0.1, Haus 10.0.0.2\n"));
    const QVariant list = QStringList{QStringLiteral("Regie 10.0.0.1"), QStringLiteral("Haus 10.0.0.2")};
    const auto preferences = std::make_shared<SettingsPreferencesStore>(path);
    const DeviceStore store{devicesKey, preferences};
    // The value is neither bytes nor a single text, so load finds no document in it.
    EXPECT_TRUE(store.load().atems.empty());
    EXPECT_TRUE(store.unlesbareListeSichern());
    store.save({.atems = {{.id = idA, .host = "h", .name = "n"}}, .videohubs = {}});
    // Puts an empty value where the saved list was; the call after it must return false and leave
    // the list backup alone.
    store.defaults->setString(devicesKey, QString());
    EXPECT_FALSE(store.unlesbareListeSichern());
    // The file is read directly below, so pending writes have to be finished first.
    ASSERT_TRUE(preferences->writeWaiting());

    const SettingsPreferencesStore reopened(path);
    // Read with anyValue because the backup is a string list, which has to keep its two elements.
    EXPECT_EQ(reopened.anyValue(backupKey), list);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Looks at the raw line as well: the backup has to appear in the same unquoted form as the
    // hand-edited original.
    EXPECT_TRUE(file.readAll().contains("Velvorn.devices.unlesbar=Regie 10.0.0.1, Haus 10.0.0.2\n"));
}

} // namespace
} // namespace velvorn
