/*
 * Follows the preset catalogue from JSON text to the store that the app reads it through. The
 * first tests give PresetCatalog::fromDocument small documents made by catalogue() and check what
 * is read, what is rejected and how pauses add up. The store tests write files into a temporary
 * folder and check where PresetCatalogStore looks, in which order, and that loadIfNeeded makes a
 * single attempt per store, so a new store is needed to see a changed file. The last test loads
 * the catalogue from the build folder and checks its contents preset by preset.
 */
#include "Desktop/ApplicationDataFolders.h"
#include "Json/JsonError.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"
#include "SuperSource/PresetCatalog.h"
#include "SuperSource/PresetCatalogStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace velvorn {
namespace {

// The rejection tests cut pieces such as "crop":false, and "src":"Camera1", out of this text
// literally, so its spacing and key order matter to them.
const char* const boxJson = R"({"i":0,"on":true,"src":"Camera1","size":0.5,"x":-8,"y":0,"crop":false,
                                "cl":0,"cr":0,"ct":0,"cb":0})";

// A catalogue with one still and one moving preset; `presetExtra` is spliced into the
// still preset, `macrosJson` is the moving preset's "macros" value.
QByteArray catalogue(const QString& presetExtra = {}, const QString& macrosJson = QStringLiteral(
                         R"([{"name":"Hin","s":[{"b":[{"i":0,"x":4},{"i":1}],"p":10},{"b":[],"p":0},
                                               {"b":[{"i":0,"on":false,"cb":1.5}],"p":25}]}])"))
{
    // The arg call with several strings fills all places in one pass, so a percent sign in an
    // inserted piece is not taken for a place. The text for %2 follows the closing bracket of
    // "boxes" and must bring its own leading comma.
    return QStringLiteral(R"({"version":0,"packs":[
        {"id":"still","kind":"static","title":"Layouts","chapters":[
            {"id":"zwei","title":"Zwei Bilder","presets":[{"id":"a","boxes":[%1]%2}]}]},
        {"id":"bewegt","kind":"animated","title":"Bewegungen","chapters":[
            {"id":"b","title":"Bewegungen","presets":[{"id":"m","boxes":[],"macros":%3}]}]}]})")
        .arg(QLatin1String(boxJson), presetExtra, macrosJson)
        .toUtf8();
}

TEST(PresetCatalog, ReadsPacksChaptersPresetsAndMovements)
{
    // The unknown key "extra" with a nested object must be skipped without an error.
    const PresetCatalog catalog = PresetCatalog::fromDocument(catalogue(QStringLiteral(R"(,"extra":{"x":1})")));
    ASSERT_EQ(catalog.packs.size(), 2u);
    const PresetLayout& still = catalog.packs[0].chapters.at(0).presets.at(0);
    EXPECT_EQ(still.id, QStringLiteral("a"));
    EXPECT_EQ(still.boxes.at(0).sourceName, QStringLiteral("Camera1"));
    EXPECT_FALSE(still.isAnimated());
    EXPECT_EQ(still.activeBoxCount(), 1);

    const PresetLayout& moving = catalog.packs[1].chapters.at(0).presets.at(0);
    ASSERT_TRUE(moving.isAnimated());
    const SuperSourceMacro& macro = moving.macros->at(0);
    // The pauses of the default movement: 10 + 0 + 25.
    EXPECT_EQ(macro.totalFrames(), 35);
    // A change with only "i" changes nothing; a step without changes is a pure pause.
    SuperSourceBoxChange onlyIndex;
    onlyIndex.index = 1;
    EXPECT_EQ(macro.steps[0].changes.at(1), onlyIndex);
    EXPECT_EQ(macro.steps[0].changes.at(0).x, 4.0);
    // A key that is left out reads as no value, not as 0, so the change leaves the box's size as
    // it is.
    EXPECT_FALSE(macro.steps[0].changes.at(0).size.has_value());
    EXPECT_TRUE(macro.steps[1].changes.empty());
    EXPECT_EQ(macro.steps[2].changes.at(0).isEnabled, false);
    EXPECT_EQ(macro.steps[2].changes.at(0).cropBottom, 1.5);
}

// The still preset in the test above covers the case with no "macros" key at all.
TEST(PresetCatalog, MovementsAbsentNullOrEmptyMakeAStillPreset)
{
    for (const char* macros : {R"(null)", R"([])"}) {
        const PresetCatalog catalog = PresetCatalog::fromDocument(catalogue({}, QLatin1String(macros)));
        const PresetLayout& preset = catalog.packs[1].chapters[0].presets[0];
        EXPECT_FALSE(preset.isAnimated()) << macros;
        // Both documents make a still preset, but the difference is kept: null leaves macros
        // without a value, [] gives an empty list.
        EXPECT_EQ(preset.macros.has_value(), QLatin1String(macros) == QLatin1String("[]"));
    }
    SuperSourceMacro empty;
    EXPECT_EQ(empty.totalFrames(), 0);
}

TEST(PresetCatalog, LongestPausesReadAndAddUpWithoutOverflow)
{
    const PresetCatalog catalog = PresetCatalog::fromDocument(catalogue(
        {}, QStringLiteral(R"([{"name":"Lang","s":[{"b":[],"p":4294967295},{"b":[],"p":4294967295}]}])")));
    // 4294967295 is the largest pause a document may hold. Two of them make 8589934590, which no
    // longer fits 32 bits, so the sum has to be kept in 64.
    EXPECT_EQ(catalog.packs[1].chapters[0].presets[0].macros->at(0).totalFrames(), 2 * std::int64_t(4294967295));

    // A pause of 0 or less records nothing and adds nothing.
    const auto macro = [](std::vector<std::int64_t> pauses) {
        // Built in memory, since a document could not carry pauses beyond 32 bits.
        SuperSourceMacro m{QStringLiteral("m"), {}};
        for (const std::int64_t p : pauses)
            m.steps.push_back({{}, p});
        return m;
    };
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    // The -3 is skipped, not subtracted: 10 + 25 = 35, not 32. Two pauses of the largest value
    // stay at that value instead of wrapping round to a negative total, and neither a further 1
    // nor the most negative pause moves it from there.
    const struct {
        std::vector<std::int64_t> pauses;
        std::int64_t total;
    } cases[] = {
        {{10, -3, 0, 25}, 35},
        {{least, least, 7}, 7},
        {{most, most}, most},
        {{most, 1, least}, most},
    };
    for (const auto& c : cases)
        EXPECT_EQ(macro(c.pauses).totalFrames(), c.total) << c.total;
}

// One bad record anywhere rejects the whole document.
TEST(PresetCatalog, AnyUnreadableRecordRejectsTheWholeCatalogue)
{
    const QByteArray good = catalogue();
    // Each case spoils one spot of a good document. QByteArray(good) makes a copy first, because
    // replace changes the array it is called on. Two cases sit right at a limit: 4294967296 is one
    // more than the largest pause allowed, and 9223372036854775808 is one more than a signed
    // 64-bit index can hold. "steps" and "pauseFrames" are names of C++ members; the document
    // knows only "s" and "p".
    const struct {
        const char* what;
        QByteArray document;
    } cases[] = {
        {"box without crop", QByteArray(good).replace(R"("crop":false,)", "")},
        {"steps under their member name", QByteArray(good).replace(R"("s":[)", R"("steps":[)")},
        {"pause under its member name", QByteArray(good).replace(R"("p":10)", R"("pauseFrames":10)")},
        {"version missing", QByteArray(good).replace(R"("version":0,)", "")},
        {"title null", QByteArray(good).replace(R"("title":"Layouts")", R"("title":null)")},
        {"pause not whole", QByteArray(good).replace(R"("p":25)", R"("p":2.5)")},
        {"pause beyond 32 bits", QByteArray(good).replace(R"("p":25)", R"("p":4294967296)")},
        {"largest pause", QByteArray(good).replace(R"("p":25)", R"("p":9223372036854775807)")},
        {"index too large", QByteArray(good).replace(R"("i":1})", R"("i":9223372036854775808})")},
        {"size as text", QByteArray(good).replace(R"("x":4)", R"("x":"4")")},
        {"empty text", QByteArray()},
        {"not JSON", QByteArray("{\"version\":")},
    };
    for (const auto& c : cases) {
        // If the search text no longer occurs in the document, replace changes nothing and the
        // case would try the good catalogue. This stops the test with the case's name instead.
        ASSERT_NE(c.document, good) << c.what;
        EXPECT_THROW(PresetCatalog::fromDocument(c.document), JsonReadError) << c.what;
    }
    // Any whole version reads, a box without "src" too.
    EXPECT_NO_THROW(PresetCatalog::fromDocument(QByteArray(good).replace(R"("version":0)", R"("version":-7)")));
    EXPECT_NO_THROW(PresetCatalog::fromDocument(QByteArray(good).replace(R"("src":"Camera1",)", "")));
}

TEST(PresetCatalog, FirstPackOfEachKindIsOffered)
{
    // Title and chapters stay empty, as the choice between packs depends on kind and order alone.
    const auto pack = [](const char* id, const char* kind) { return PresetPack{.id = id, .kind = kind, .title = {}, .chapters = {}}; };
    const PresetCatalog mixed{.version = 1,
                              .packs = {pack("a1", "animated"), pack("s1", "Animated"), pack("a2", "animated"),
                                        pack("s2", "static")}};
    EXPECT_EQ(mixed.animatedPack()->id, QStringLiteral("a1"));
    EXPECT_EQ(mixed.staticPack()->id, QStringLiteral("s1")); // kind differs in case only: still
    const PresetCatalog onlyAnimated{.version = 1, .packs = {pack("a1", "animated")}};
    // A missing kind gives no pack; the animated one does not stand in for it.
    EXPECT_FALSE(onlyAnimated.staticPack().has_value());
    EXPECT_FALSE(PresetCatalog::empty().animatedPack().has_value());
}

// Each test gets its own instance and so its own empty folder, which QTemporaryDir deletes
// afterwards. Stores are local to the test bodies and therefore go before the folder and the texts
// they were given.
class PresetCatalogStoreTest : public ::testing::Test {
protected:
    // Missing parent folders are created, and a second write to the same path replaces the
    // content. The file is closed on return, so a store can read it straight away. A failed ASSERT
    // leaves only this helper: the calling test is marked as failed but runs on.
    void write(const QString& relativePath, const QByteArray& content)
    {
        const QString path = folder.filePath(relativePath);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir folder;
    // Preferences in memory and a fixed "de" keep the machine's own settings and language out, so
    // the German messages can be compared word for word.
    Localization texts{std::make_shared<MemoryPreferencesStore>(), QStringList{QStringLiteral("de")}};
};

TEST_F(PresetCatalogStoreTest, FindsTheCatalogueInPresetsFirstThenAtTheTopLevel)
{
    write(QStringLiteral("Velvorn_VelvornApp.bundle/presets.json"), catalogue());
    {
        PresetCatalogStore top(folder.path(), texts);
        top.loadIfNeeded();
        EXPECT_FALSE(top.loadError().has_value());
        EXPECT_EQ(top.staticPack()->id, QStringLiteral("still"));
        EXPECT_EQ(top.animatedPack()->id, QStringLiteral("bewegt"));
    }
    // The top-level file stays where it is, with version 0. Reading version 3 therefore proves
    // that the Presets folder was tried first.
    write(QStringLiteral("Velvorn_VelvornApp.bundle/Presets/presets.json"),
          QByteArray(R"({"version":3,"packs":[]})"));
    PresetCatalogStore inPresets(folder.path(), texts);
    inPresets.loadIfNeeded();
    EXPECT_EQ(inPresets.catalog().version, 3);
}

TEST_F(PresetCatalogStoreTest, MissingCatalogueSaysSoOnce)
{
    PresetCatalogStore store(folder.path(), texts);
    store.loadIfNeeded();
    // didLoad tells that the attempt was made, not that it succeeded; the catalogue is empty here.
    EXPECT_TRUE(store.didLoad());
    EXPECT_EQ(store.loadError(), QStringLiteral("Die Vorlagen sind in dieser App-Fassung nicht enthalten."));
    EXPECT_EQ(store.catalog(), PresetCatalog::empty());
    // The text follows a later change of language.
    texts.setLanguage(AppLanguage::en);
    EXPECT_EQ(store.loadError(), QStringLiteral("The presets are not included in this version of the app."));
}

// A failed load is not repeated, even once the file is readable.
TEST_F(PresetCatalogStoreTest, UnreadableCatalogueIsReportedAndNotReadAgain)
{
    // An empty file exists but does not parse, which leads to another message than a missing one.
    write(QStringLiteral("Velvorn_VelvornApp.bundle/Presets/presets.json"), QByteArray());
    PresetCatalogStore store(folder.path(), texts);
    int changes = 0;
    // Connected before the first load, so that its signal is counted.
    QObject::connect(&store, &PresetCatalogStore::changed, [&] { ++changes; });
    store.loadIfNeeded();
    ASSERT_TRUE(store.loadError().has_value());
    EXPECT_TRUE(store.loadError()->startsWith(QStringLiteral("Die Vorlagen ließen sich nicht lesen: ")))
        << store.loadError()->toStdString();
    // Something must follow the fixed beginning, so the message also carries a cause.
    EXPECT_GT(store.loadError()->size(), QStringLiteral("Die Vorlagen ließen sich nicht lesen: ").size());
    const auto firstError = store.loadError();

    // The file at the same path is now good. The same store still keeps its error and its empty
    // catalogue.
    write(QStringLiteral("Velvorn_VelvornApp.bundle/Presets/presets.json"), catalogue());
    store.loadIfNeeded();
    EXPECT_EQ(store.loadError(), firstError);
    EXPECT_EQ(store.catalog(), PresetCatalog::empty());
    // One signal after two calls: the second loadIfNeeded did nothing.
    EXPECT_EQ(changes, 1);
}

// The build tree's places first, then the installed data folder relative to the
// executable, then the desktop's data folders; each once, relative desktop entries ignored.
TEST(ApplicationDataFolders, BuildTreeThenInstalledPrefixThenDesktopFolders)
{
    // The "../share/velvorn" is resolved against the executable's folder and gives
    // /opt/x/share/velvorn. The desktop's /opt/x/share leads to that same folder and is not listed
    // twice, the relative "share" is dropped, and the closing slash of /usr/local/share/ makes no
    // double slash.
    EXPECT_EQ(applicationDataFolders(QStringLiteral("/opt/x/bin"), QStringLiteral("../share/velvorn"),
                                     {QStringLiteral("/home/u/.local/share"), QStringLiteral("share"),
                                      QStringLiteral("/usr/local/share/"), QStringLiteral("/opt/x/share")}),
              (QStringList {QStringLiteral("/opt/x/bin/Velvorn_VelvornApp.bundle"), QStringLiteral("/opt/x/bin"),
                            QStringLiteral("/opt/x/share/velvorn"), QStringLiteral("/home/u/.local/share/velvorn"),
                            QStringLiteral("/usr/local/share/velvorn")}));
    // Without an installed folder or an executable folder only the rest remains.
    EXPECT_EQ(applicationDataFolders(QStringLiteral("/b"), QString(), {}),
              (QStringList {QStringLiteral("/b/Velvorn_VelvornApp.bundle"), QStringLiteral("/b")}));
    // Without an executable folder the relative data path has nothing to start from, so it drops
    // out together with the build tree's places.
    EXPECT_EQ(applicationDataFolders(QString(), QStringLiteral("../share/velvorn"), {QStringLiteral("/usr/share")}),
              QStringList {QStringLiteral("/usr/share/velvorn")});
    // The build's install layout: program in bin, data in share/velvorn.
    EXPECT_EQ(installedDataFromExecutable(), QStringLiteral("../share/velvorn"));
}

// An installed tree (prefix/bin beside prefix/share/velvorn) and a desktop data folder:
// the prefix's own catalogue wins over the desktop's, the build tree's over both.
TEST_F(PresetCatalogStoreTest, FindsTheInstalledCatalogueBeforeTheDesktopsAndAfterTheBuildTrees)
{
    const QString bin = folder.filePath(QStringLiteral("prefix/bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    // The three catalogues are written from the weakest place to the strongest and none is
    // removed, so each later version has to win against those already there. Their versions 1, 2
    // and 3 tell which one was read.
    write(QStringLiteral("desktop/velvorn/Presets/presets.json"), QByteArray(R"({"version":1,"packs":[]})"));
    const QStringList desktop {folder.filePath(QStringLiteral("desktop"))};
    // A new store for every call, since a store that has loaded does not look again. The -1 for a
    // failed load cannot be mistaken for one of the versions.
    const auto versionRead = [&] {
        PresetCatalogStore store(applicationDataFolders(bin, installedDataFromExecutable(), desktop), texts);
        store.loadIfNeeded();
        return store.loadError() ? -1 : store.catalog().version;
    };
    EXPECT_EQ(versionRead(), 1);
    write(QStringLiteral("prefix/share/velvorn/Presets/presets.json"), QByteArray(R"({"version":2,"packs":[]})"));
    EXPECT_EQ(versionRead(), 2);
    write(QStringLiteral("prefix/bin/Velvorn_VelvornApp.bundle/Presets/presets.json"),
          QByteArray(R"({"version":3,"packs":[]})"));
    EXPECT_EQ(versionRead(), 3);
}

// What the build puts beside the executable, read through the real store.
TEST(ShippedCatalogue, IsReadableWellMadeAndInsideTheFrame)
{
    Localization texts{std::make_shared<MemoryPreferencesStore>(), QStringList{QStringLiteral("de")}};
    PresetCatalogStore store(QStringLiteral(VELVORN_BUILD_DIR), texts);
    // The path is checked before loading, so that a catalogue found in some other place cannot
    // pass for the one the build put there.
    ASSERT_TRUE(store.presetsPath().endsWith(QLatin1String("Velvorn_VelvornApp.bundle/Presets/presets.json")));
    store.loadIfNeeded();
    // The message after << is evaluated only when the check fails, which is when loadError has a
    // value to dereference.
    ASSERT_FALSE(store.loadError().has_value()) << store.loadError()->toStdString();

    const auto stillPack = store.staticPack();
    const auto movingPack = store.animatedPack();
    ASSERT_TRUE(stillPack && movingPack);
    EXPECT_EQ(movingPack->title, QStringLiteral("Bewegungen"));

    // Chapters of both packs must take their titles from this set, but only the still pack has to
    // use all ten of them, which the comparison after the loops checks.
    const std::set<QString> chapterTitles{"Ein Bild", "Zwei Bilder", "Drei Bilder", "Vier Bilder",
                                          "Ein kleines, ein großes", "Zwei kleine, ein großes",
                                          "Drei kleine, ein großes", "Präsentation", "Fenster", "Spielereien"};
    std::set<QString> stillTitles;
    std::set<QString> ids;
    std::size_t stillPresets = 0;
    std::size_t movingPresets = 0;
    // Edges computed in floating point can miss 0 or 1 by a rounding error, so a box flush with
    // the frame needs this margin.
    constexpr double tolerance = 1e-9;
    // The pointers lead into the two locals above, so comparing addresses tells which pack is
    // being walked.
    for (const PresetPack* pack : {&*stillPack, &*movingPack}) {
        for (const PresetChapter& chapter : pack->chapters) {
            EXPECT_TRUE(chapterTitles.contains(chapter.title)) << chapter.title.toStdString();
            if (pack == &*stillPack)
                stillTitles.insert(chapter.title);
            EXPECT_FALSE(chapter.presets.empty());
            for (const PresetLayout& preset : chapter.presets) {
                // The set spans both packs: an id may not come back in the other pack either.
                EXPECT_TRUE(ids.insert(preset.id).second) << "twice: " << preset.id.toStdString();
                EXPECT_EQ(preset.isAnimated(), pack == &*movingPack) << preset.id.toStdString();
                EXPECT_GE(preset.activeBoxCount(), 1) << preset.id.toStdString();
                (pack == &*stillPack ? stillPresets : movingPresets) += 1;
                std::set<std::int64_t> boxIndices;
                for (const SuperSourceBox& box : preset.boxes) {
                    // With indices 0 to 3 and no repeats, a preset has at most four boxes. The
                    // insert comes last, so an index out of range is never recorded.
                    EXPECT_TRUE(box.index >= 0 && box.index < 4 && boxIndices.insert(box.index).second);
                    // A disabled box may lie outside the frame, but its index is already recorded,
                    // so a movement may refer to it.
                    if (!box.isEnabled)
                        continue;
                    const SuperSourceRect r = box.unitRect();
                    EXPECT_TRUE(r.width > 0 && r.height > 0 && r.x >= -tolerance && r.y >= -tolerance
                                && r.x + r.width <= 1 + tolerance && r.y + r.height <= 1 + tolerance)
                        << preset.id.toStdString() << " box " << box.index;
                }
                // The dereference of macros below relies on this check, as a still preset may have
                // no list at all.
                if (!preset.isAnimated())
                    continue;
                for (const SuperSourceMacro& macro : *preset.macros) {
                    // Smooth: many small steps, not a jump.
                    EXPECT_GE(macro.steps.size(), 8u) << preset.id.toStdString();
                    EXPECT_GT(macro.totalFrames(), 0);
                    for (const SuperSourceStep& step : macro.steps) {
                        // A single pause of 0 is allowed, as long as the movement as a whole lasts
                        // longer than 0 frames.
                        EXPECT_TRUE(step.pauseFrames >= 0 && step.pauseFrames <= 4);
                        // A movement may only change boxes that the preset lists, so a box that
                        // appears on the way has to be in "boxes" from the start, if need be
                        // disabled.
                        for (const SuperSourceBoxChange& change : step.changes)
                            EXPECT_TRUE(boxIndices.contains(change.index)) << preset.id.toStdString();
                    }
                }
            }
        }
    }
    EXPECT_EQ(stillTitles, chapterTitles);
    // Lower bounds, so that presets can be added without touching the test.
    EXPECT_GE(stillPresets, 30u);
    EXPECT_GE(movingPresets, 4u);
}

} // namespace
} // namespace velvorn
