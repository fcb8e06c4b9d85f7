// The settings file written by the store's own writer: what waits, what a failed write
// keeps, what a burst costs, and what is left beside the file.
#include "Files/CommitGate.h"
#include "Files/ScratchReplace.h"
#include "Preferences/SettingsPreferencesStore.h"
#include "Support/AsyncTest.h"
#include "Support/HeldDisk.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>

using namespace velvorn;
using namespace velvorn::test;
using namespace std::chrono_literals;

namespace {

// A disk that can be made full: while `full` is set every replacement fails; the rest go
// through the real one and are counted.
struct BreakableDisk {
    std::shared_ptr<std::atomic<bool>> full = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> replaced = std::make_shared<std::atomic<int>>(0);

    SettingsPreferencesStore::Options options(std::chrono::milliseconds retry = 1h) const
    {
        return {.retryInterval = retry,
                .replaceFile = [full = full, replaced = replaced](const QString& path,
                                                                  const QByteArray& data,
                                                                  CommitGate& gate) -> std::optional<QString> {
                    if (*full)
                        return QStringLiteral("No space left on device");
                    auto failure = replaceThroughScratch(path, data, &gate);
                    if (!failure)
                        ++*replaced;
                    return failure;
                }};
    }
};

struct SettingsWriterTest : testing::Test {
    QTemporaryDir directory;
    QString path = directory.filePath(QStringLiteral("Velvorn.conf"));
};

} // namespace

// Every change made while writing fails waits, and all of them reach the file once one
// write works; the notice stays until then.
TEST_F(SettingsWriterTest, ChangesMadeWhileWritesFailAreAllWrittenOnceOneWorks)
{
    BreakableDisk disk;
    {
        SettingsPreferencesStore store(path, disk.options());
        store.setString(QStringLiteral("Videohub.Regie.name"), QStringLiteral("alt"));
        ASSERT_TRUE(store.writeWaiting());
        *disk.full = true;
        store.setString(QStringLiteral("Videohub.Regie.name"), QStringLiteral("Regie neu"));
        store.setString(QStringLiteral("Videohub.Regie.input.3"), QStringLiteral("Kamera 3"));
        EXPECT_FALSE(store.writeWaiting());
        EXPECT_EQ(store.writeStatus().failedAt(), path);
        // Reads answer from memory meanwhile.
        EXPECT_EQ(store.string(QStringLiteral("Videohub.Regie.name")), QStringLiteral("Regie neu"));
        EXPECT_TRUE(store.changesWaiting());

        *disk.full = false;
        store.setString(QStringLiteral("Panel.name"), QStringLiteral("Pult"));
        EXPECT_TRUE(store.writeWaiting());
        EXPECT_EQ(store.writeStatus().failedAt(), std::nullopt);
        EXPECT_FALSE(store.changesWaiting());
    }
    const SettingsPreferencesStore reopened(path);
    EXPECT_EQ(reopened.string(QStringLiteral("Videohub.Regie.name")), QStringLiteral("Regie neu"));
    EXPECT_EQ(reopened.string(QStringLiteral("Videohub.Regie.input.3")), QStringLiteral("Kamera 3"));
    EXPECT_EQ(reopened.string(QStringLiteral("Panel.name")), QStringLiteral("Pult"));
}

// Without a further change, a failed write is tried again at the store's interval.
TEST_F(SettingsWriterTest, AFailedWriteIsTriedAgainWithoutAFurtherChange)
{
    BreakableDisk disk;
    *disk.full = true;
    SettingsPreferencesStore store(path, disk.options(20ms));
    store.setBytes(QStringLiteral("Velvorn.devices"), QByteArray("{\"atems\":[]}"));
    ASSERT_TRUE(waitUntil([&] { return store.writeStatus().failedAt().has_value(); }));
    *disk.full = false;
    EXPECT_TRUE(waitUntil([&] { return !store.writeStatus().failedAt().has_value(); }));
    EXPECT_EQ(SettingsPreferencesStore(path).bytes(QStringLiteral("Velvorn.devices")), QByteArray("{\"atems\":[]}"));
}

// A burst of changes becomes a few writes of the whole file, not one each.
TEST_F(SettingsWriterTest, ABurstOfChangesBecomesAFewWrites)
{
    BreakableDisk disk;
    SettingsPreferencesStore store(path, disk.options());
    for (int i = 0; i < 200; ++i)
        store.setString(QStringLiteral("Videohub.Regie.lock"), QString::number(i));
    ASSERT_TRUE(store.writeWaiting());
    EXPECT_GE(*disk.replaced, 1);
    EXPECT_LE(*disk.replaced, 100);
    EXPECT_EQ(SettingsPreferencesStore(path).string(QStringLiteral("Videohub.Regie.lock")), QStringLiteral("199"));
}

// The scratch files are the settings file's own neighbours: a temporary folder that cannot
// take a file changes nothing.
TEST_F(SettingsWriterTest, WritingNeedsNoTemporaryFolder)
{
    const QByteArray earlier = qgetenv("TMPDIR");
    qputenv("TMPDIR", directory.filePath(QStringLiteral("missing/folder")).toUtf8());
    bool written = false;
    {
        SettingsPreferencesStore store(path);
        store.setString(QStringLiteral("app.sprache"), QStringLiteral("fr"));
        written = store.writeWaiting();
    }
    qputenv("TMPDIR", earlier);
    EXPECT_TRUE(written);
    EXPECT_EQ(SettingsPreferencesStore(path).string(QStringLiteral("app.sprache")), QStringLiteral("fr"));
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Velvorn.conf"});
}

// A line that does not read back equal to itself (a NaN, a line without "=") no longer
// stops every later write; the file keeps it.
TEST_F(SettingsWriterTest, ALineThatDoesNotReadBackEqualStopsNoWrite)
{
    {
        QSettings earlier(path, QSettings::IniFormat);
        earlier.setValue(QStringLiteral("messwert"), std::nan(""));
        earlier.setValue(QStringLiteral("app.sprache"), QStringLiteral("de"));
    }
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("von Hand ohne Gleichheitszeichen\n");
    }
    {
        SettingsPreferencesStore store(path);
        store.setString(QStringLiteral("app.sprache"), QStringLiteral("en"));
        EXPECT_TRUE(store.writeWaiting());
        EXPECT_EQ(store.writeStatus().failedAt(), std::nullopt);
        store.setString(QStringLiteral("app.sprache"), QStringLiteral("fr"));
        EXPECT_TRUE(store.writeWaiting());
    }
    const SettingsPreferencesStore reopened(path);
    EXPECT_EQ(reopened.string(QStringLiteral("app.sprache")), QStringLiteral("fr"));
    EXPECT_TRUE(std::isnan(reopened.anyValue(QStringLiteral("messwert")).toDouble()));
}

// What a killed copy left beside the file goes at the next start; nothing else does.
TEST_F(SettingsWriterTest, ScratchFilesOfAKilledCopyGoAtTheNextStartAndNothingElse)
{
    const QStringList leftovers{QStringLiteral("Velvorn.conf.scratch-Ab12Cd"),
                                QStringLiteral("Velvorn.conf.scratch-Ab12Cd.Xy34Zw"),
                                QStringLiteral("Velvorn.conf.scratch-Ef56Gh.lock")};
    const QStringList others{QStringLiteral("Velvorn.conf.backup"), QStringLiteral("Velvorn.conf.scratch-kurz"),
                             QStringLiteral("Velvorn.conf.scratch-Ab12Cd.alt.bak"),
                             QStringLiteral("Andere.conf.scratch-Ab12Cd"), QStringLiteral("Velvorn.conf.lock"),
                             QStringLiteral("Velvorn.conf.scratch-Ab12Cd.lockx"),
                             QStringLiteral("Velvorn.conf.scratch-Ab12Cd.Xy34Zw.lock"),
                             QStringLiteral("Velvorn.conf.scratch-Link12")};
    for (const QString& name : leftovers + others.mid(0, others.size() - 1)) {
        QFile file(directory.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(directory.filePath(QStringLiteral("Velvorn.conf.backup")),
                            directory.filePath(QStringLiteral("Velvorn.conf.scratch-Link12"))));

    const auto listing = [&] {
        return QDir(directory.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    };
    const QStringList before = listing();
    const SettingsPreferencesStore store(path);
    EXPECT_EQ(listing(), before) << "opening the store alone removes nothing: another copy may be writing";
    store.removeScratchFilesOfAKilledCopy();
    QStringList expected = others;
    expected.sort();
    EXPECT_EQ(listing(), expected);
}

// The copies earlier versions left in the temporary folder go; only files of that name.
TEST_F(SettingsWriterTest, CopiesEarlierVersionsLeftInTheTemporaryFolderGo)
{
    const QStringList left{QStringLiteral("velvorn-settings-aB3dE9.ini")};
    const QStringList others{QStringLiteral("velvorn-settings-zu-lang.ini"), QStringLiteral("velvorn-settings-aB3dE9.ini.bak"),
                             QStringLiteral("anderes-aB3dE9.ini")};
    for (const QString& name : left + others) {
        QFile file(directory.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    SettingsPreferencesStore::removeOldScratchCopies(directory.path());
    QStringList expected = others;
    expected.sort();
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files, QDir::Name), expected);
}

// A disk that does not answer holds up no end: finishing and the store's own end return
// while the write waits in it, and that write, given up, never replaces the file when the
// disk answers again (its scratch file goes).
TEST_F(SettingsWriterTest, AWriteHeldUpInTheDiskIsGivenUpAndNeverLands)
{
    using End = SettingsPreferencesStore::End;
    const auto listing = [&] { return QDir(directory.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); };
    for (const bool byFinishing : {true, false}) {
        SCOPED_TRACE(byFinishing ? "finishing" : "the store's end");
        QFile::remove(path);
        HeldDisk disk;
        {
            SettingsPreferencesStore store(path, disk.options());
            store.setString(QStringLiteral("app.sprache"), QStringLiteral("de"));
            ASSERT_TRUE(store.writeWaiting());
            disk.hold();
            store.setString(QStringLiteral("app.sprache"), QStringLiteral("fr"));
            EXPECT_FALSE(store.writeWaiting(50ms));
            ASSERT_TRUE(waitUntil([&] { return disk.holdsAWrite(); }));
            if (byFinishing) {
                EXPECT_EQ(store.finishWriting(100ms), End::notWritten);
                // Nothing more is written after it, nor waited for.
                store.setString(QStringLiteral("app.sprache"), QStringLiteral("en"));
                EXPECT_EQ(store.finishWriting(100ms), End::notWritten);
            }
        } // gives up after its own bound
        EXPECT_FALSE(disk.unused()) << "the write given up still waits in the disk";
        ASSERT_TRUE(disk.letGoAndWaitForTheWriters());
        EXPECT_EQ(SettingsPreferencesStore(path).string(QStringLiteral("app.sprache")), QStringLiteral("de"));
        EXPECT_EQ(disk.replaced(), 1);
        EXPECT_EQ(listing(), QStringList{QStringLiteral("Velvorn.conf")});
    }
}

// The gate a write passes as it lands: shut, no write lands any more, and shutting tells
// whether one was landing then.
TEST(CommitGate, ShutLetsNoWriteLandAndTellsOfOneLanding)
{
    CommitGate idle;
    EXPECT_FALSE(idle.shut());
    EXPECT_TRUE(idle.isShut());
    EXPECT_FALSE(idle.enter());

    CommitGate landing;
    ASSERT_TRUE(landing.enter());
    EXPECT_TRUE(landing.shut());
    landing.passed();
    EXPECT_TRUE(landing.isShut());
    EXPECT_FALSE(landing.enter());
    EXPECT_FALSE(landing.shut());

    CommitGate landed;
    ASSERT_TRUE(landed.enter());
    landed.passed();
    ASSERT_TRUE(landed.enter());
    landed.passed();
    EXPECT_FALSE(landed.shut());
}

// A shut gate leaves the file as it was and no scratch file behind.
TEST_F(SettingsWriterTest, AReplacementThroughAShutGateLeavesTheFileAsItWas)
{
    ASSERT_FALSE(replaceThroughScratch(path, "vorher\n").has_value());
    CommitGate gate;
    gate.shut();
    EXPECT_TRUE(replaceThroughScratch(path, "nachher\n", &gate).has_value());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("vorher\n"));
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Velvorn.conf"});
}

// The write status follows "everything written", not the last write: a write that works
// while a further change is made keeps the notice of an earlier failure, as that change
// still waits; a write that hangs is told as one that failed, until everything is written.
// A write that takes longer than the hang limit (as on a busy machine) and ends as already
// told is no news.
TEST_F(SettingsWriterTest, TheWriteStatusNamesTheFileUntilEverythingIsWritten)
{
    for (const auto hangLimit : {100ms, 0ms}) {
        SCOPED_TRACE(hangLimit.count());
        QFile::remove(path);
        HeldDisk disk;
        SettingsPreferencesStore store(path, disk.options(1h, hangLimit));
        int reports = 0;
        QObject::connect(&store.writeStatus(), &PreferencesWriteStatus::changed, [&reports] { ++reports; });
        disk.setFull(true);
        store.setString(QStringLiteral("a"), QStringLiteral("1"));
        EXPECT_FALSE(store.writeWaiting());
        ASSERT_EQ(store.writeStatus().failedAt(), path);

        // Room again, but slow: a change comes while the write is under way; that write gets
        // through, the next finds the disk full again.
        disk.setFull(false);
        disk.hold();
        store.setString(QStringLiteral("b"), QStringLiteral("2"));
        ASSERT_TRUE(waitUntil([&] { return disk.holdsAWrite(); }));
        store.setString(QStringLiteral("c"), QStringLiteral("3"));
        disk.letOneThrough();
        ASSERT_TRUE(waitUntil([&] { return disk.replaced() == 1; }));
        disk.setFull(true);
        ASSERT_TRUE(waitUntil([&] { return disk.holdsAWrite(); }));
        // The file is named all along, as "c" waits.
        EXPECT_EQ(store.writeStatus().failedAt(), path);
        EXPECT_TRUE(store.changesWaiting());
        disk.letGo();
        EXPECT_FALSE(store.writeWaiting());
        EXPECT_EQ(store.writeStatus().failedAt(), path);
        EXPECT_EQ(reports, 1) << "the notice never went";

        // A write that hangs is named once it took too long, and stays named until all is in.
        disk.setFull(false);
        disk.hold();
        store.setString(QStringLiteral("d"), QStringLiteral("4"));
        store.writeStatus().record(std::nullopt);
        ASSERT_TRUE(waitUntil([&] { return disk.holdsAWrite(); }));
        EXPECT_TRUE(waitUntil([&] { return store.writeStatus().failedAt() == path; }));
        disk.letGo();
        EXPECT_TRUE(store.writeWaiting());
        EXPECT_EQ(store.writeStatus().failedAt(), std::nullopt);
        EXPECT_TRUE(store.writeStatus().everythingWritten());
        EXPECT_EQ(SettingsPreferencesStore(path).string(QStringLiteral("c")), QStringLiteral("3"));
    }
}
