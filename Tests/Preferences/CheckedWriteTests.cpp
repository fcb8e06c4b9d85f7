#include "Files/AtomicFile.h"
#include "Preferences/SettingsPreferencesStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velvorn;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs `write` in a child process whose files may grow to `limit` bytes at most (as on a
// nearly full disk); the child ignores SIGXFSZ, so a write past the limit fails with EFBIG.
// Gives whether the write said it worked.
bool writesUnderSizeLimit(rlim_t limit, const std::function<bool()>& write)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &size) != 0)
            ::_exit(3);
        // _exit: no exit handlers or sanitizer reports of the parent's state in the child.
        ::_exit(write() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return false;
    EXPECT_NE(WEXITSTATUS(status), 3) << "the size limit could not be set";
    return WEXITSTATUS(status) == 0;
}

struct Writer {
    const char* name;
    // Fills the file with what a cut write must leave whole.
    std::function<void(const QString& path)> prepare;
    // Writes something longer than the prepared file; gives whether it said it worked.
    std::function<bool(const QString& path)> write;
    // Whether the file holds what `write` meant.
    std::function<bool(const QString& path)> holdsTheNewContent;
};

const QString bigKey = QStringLiteral("Velvorn.simulator.atem.0F0E");

const Writer writers[] = {
    {"preferences store",
     [](const QString& path) {
         SettingsPreferencesStore store(path);
         store.setString(QStringLiteral("app.sprache"), QStringLiteral("fr"));
         store.setBool(QStringLiteral("einstellungen.uebernommen.aus.tarnwell"), true);
         store.setBytes(QStringLiteral("Velvorn.devices"), QByteArray(3000, 'd'));
     },
     [](const QString& path) {
         SettingsPreferencesStore store(path);
         store.setBytes(bigKey, QByteArray(6000, 's'));
         return store.writeWaiting() && !store.writeStatus().failedAt().has_value();
     },
     [](const QString& path) {
         const SettingsPreferencesStore store(path);
         return store.bytes(bigKey) == QByteArray(6000, 's')
             && store.bytes(QStringLiteral("Velvorn.devices")) == QByteArray(3000, 'd')
             && store.string(QStringLiteral("app.sprache")) == QStringLiteral("fr");
     }},
    {"atomic file helper", [](const QString& path) { ASSERT_TRUE(writeBytes(path, QByteArray(3000, 'o'))); },
     [](const QString& path) { return !writeFileAtomically(path, QByteArray(6000, 'n')).has_value(); },
     [](const QString& path) { return fileBytes(path) == QByteArray(6000, 'n'); }},
};

} // namespace

// A nearly full disk: a write cut short must leave the earlier file whole, byte for byte,
// and say it failed; one that fits replaces it.
TEST(CheckedWrite, ACutWriteLeavesTheEarlierFileWholeAndOneThatFitsReplacesIt)
{
    enum class Limit { fits, afterSomeBytes, rightAfterTheOldSize };
    const struct {
        const char* name;
        Limit limit;
    } limits[] = {{"fits", Limit::fits},
                  {"cut after some bytes", Limit::afterSomeBytes},
                  {"cut right after the old size", Limit::rightAfterTheOldSize}};

    for (const Writer& writer : writers) {
        for (const auto& l : limits) {
            SCOPED_TRACE(std::string(writer.name) + ", " + l.name);
            QTemporaryDir directory;
            ASSERT_TRUE(directory.isValid());
            const QString path = directory.filePath(QStringLiteral("Velvorn.conf"));
            writer.prepare(path);
            const QByteArray before = fileBytes(path);
            ASSERT_GT(before.size(), 2000);

            const rlim_t limit = l.limit == Limit::fits             ? rlim_t(1) << 24
                                 : l.limit == Limit::afterSomeBytes ? rlim_t(1000)
                                                                    : rlim_t(before.size());
            const bool worked = writesUnderSizeLimit(limit, [&] { return writer.write(path); });

            if (l.limit == Limit::fits) {
                EXPECT_TRUE(worked);
                EXPECT_TRUE(writer.holdsTheNewContent(path));
            } else {
                EXPECT_FALSE(worked);
                EXPECT_EQ(fileBytes(path), before);
            }
            // No scratch or temporary file is left beside it.
            EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Velvorn.conf"});
        }
    }
}

// Only a regular file is read or replaced: a pipe, a folder, or a link to one is left as it
// is, and reading never waits on it. A link to a regular file is followed and stays a link.
TEST(CheckedWrite, OnlyARegularFileIsReadOrReplacedAndNothingWaitsOnAPipe)
{
    enum class Kind { fifo, linkToFifo, folder, linkToRegularFile };
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {{"pipe", Kind::fifo},
                 {"link to a pipe", Kind::linkToFifo},
                 {"folder", Kind::folder},
                 {"link to a regular file", Kind::linkToRegularFile}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        const QString path = directory.filePath(QStringLiteral("Velvorn.conf"));
        const QString target = directory.filePath(QStringLiteral("target"));
        const QByteArray targetPath = QFile::encodeName(target);
        switch (c.kind) {
        case Kind::fifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        case Kind::linkToFifo:
            ASSERT_EQ(::mkfifo(targetPath.constData(), 0600), 0);
            ASSERT_TRUE(QFile::link(target, path));
            break;
        case Kind::folder:
            ASSERT_TRUE(QDir().mkdir(path));
            break;
        case Kind::linkToRegularFile:
            ASSERT_TRUE(writeBytes(target, "[General]\napp.sprache=en\n"));
            ASSERT_TRUE(QFile::link(target, path));
            break;
        }
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);

        struct Outcome {
            std::optional<QString> readLanguage;
            std::optional<QString> storeFailedAt;
            bool helperWorked = false;
        };
        auto running = std::async(std::launch::async, [&path] {
            Outcome outcome;
            SettingsPreferencesStore store(path);
            outcome.readLanguage = store.string(QStringLiteral("app.sprache"));
            store.setString(QStringLiteral("app.sprache"), QStringLiteral("de"));
            store.writeWaiting();
            outcome.storeFailedAt = store.writeStatus().failedAt();
            if (!outcome.storeFailedAt)
                outcome.helperWorked = !writeFileAtomically(path, "[General]\napp.sprache=fr\n").has_value();
            else
                outcome.helperWorked = !writeFileAtomically(path, "replaced").has_value();
            return outcome;
        });
        if (running.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            // Let a reader stuck on the pipe go, so that the test ends.
            const int release = ::open(c.kind == Kind::fifo ? QFile::encodeName(path).constData() : targetPath.constData(),
                                       O_RDWR | O_NONBLOCK);
            running.wait();
            if (release >= 0)
                ::close(release);
            FAIL() << "reading or writing waited on the pipe";
        }
        const Outcome outcome = running.get();

        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << "the kind of file stays";
        EXPECT_EQ(after.st_ino, before.st_ino) << "the same file stays";

        if (c.kind == Kind::linkToRegularFile) {
            EXPECT_EQ(outcome.readLanguage, QStringLiteral("en"));
            EXPECT_EQ(outcome.storeFailedAt, std::nullopt);
            EXPECT_TRUE(outcome.helperWorked);
            EXPECT_EQ(fileBytes(target), QByteArray("[General]\napp.sprache=fr\n"));
        } else {
            EXPECT_EQ(outcome.readLanguage, std::nullopt);
            EXPECT_EQ(outcome.storeFailedAt, path);
            EXPECT_FALSE(outcome.helperWorked);
            if (c.kind == Kind::folder) {
                EXPECT_TRUE(QDir(path).isEmpty());
            }
            struct stat behind {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &behind), 0);
            EXPECT_EQ(S_ISFIFO(behind.st_mode), c.kind != Kind::folder) << "the pipe behind it stays";
        }
    }
}

// Nothing stored: the first write that fails names where it tried; a later one that works
// clears it.
TEST(CheckedWrite, TheWriteStatusNamesWhereAFailedWriteTriedUntilOneWorks)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // A file where the folder should be: no one, root included, can make the folder.
    const QString blocker = directory.filePath(QStringLiteral("Quorvel"));
    ASSERT_TRUE(writeBytes(blocker, "not a folder"));
    const QString path = blocker + QStringLiteral("/Velvorn.conf");
    SettingsPreferencesStore store(path);
    int changes = 0;
    QObject::connect(&store.writeStatus(), &PreferencesWriteStatus::changed, [&changes] { ++changes; });

    EXPECT_EQ(store.writeStatus().failedAt(), std::nullopt);
    store.setBytes(QStringLiteral("Velvorn.devices"), "[]");
    EXPECT_FALSE(store.writeWaiting());
    EXPECT_EQ(store.writeStatus().failedAt(), path);
    store.setString(QStringLiteral("app.sprache"), QStringLiteral("en"));
    EXPECT_FALSE(store.writeWaiting());
    EXPECT_EQ(store.writeStatus().failedAt(), path);
    EXPECT_EQ(changes, 1) << "a second failure is no news";

    ASSERT_TRUE(QFile::remove(blocker));
    store.setString(QStringLiteral("app.sprache"), QStringLiteral("de"));
    EXPECT_TRUE(store.writeWaiting());
    EXPECT_EQ(store.writeStatus().failedAt(), std::nullopt);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(SettingsPreferencesStore(path).string(QStringLiteral("app.sprache")), QStringLiteral("de"));
    EXPECT_EQ(SettingsPreferencesStore(path).bytes(QStringLiteral("Velvorn.devices")), QByteArray("[]"));
}

// The store reads the very file QSettings uses for the application, and what QSettings wrote
// there reads back unchanged.
TEST(CheckedWrite, TheUsersStoreIsTheFileQSettingsUses)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QByteArray earlier = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", directory.path().toUtf8());
    const QString expected =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvel"), QStringLiteral("Velvorn"))
            .fileName();
    {
        QSettings earlierProgram(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvel"),
                                 QStringLiteral("Velvorn"));
        earlierProgram.setValue(QStringLiteral("Velvorn.devices"), QByteArray("{\"atems\":[]}"));
        earlierProgram.setValue(QStringLiteral("app.sprache"), QStringLiteral("fr"));
    }
    const SettingsPreferencesStore store(QStringLiteral("Quorvel"), QStringLiteral("Velvorn"));
    const QString path = store.filePath();
    const std::optional<QByteArray> devices = store.bytes(QStringLiteral("Velvorn.devices"));
    const std::optional<QString> language = store.string(QStringLiteral("app.sprache"));
    qputenv("XDG_CONFIG_HOME", earlier);

    EXPECT_EQ(path, expected);
    EXPECT_EQ(devices, QByteArray("{\"atems\":[]}"));
    EXPECT_EQ(language, QStringLiteral("fr"));
}
