#pragma once

#include "Files/CommitGate.h"
#include "Preferences/PreferenceValues.h"
#include "Preferences/PreferencesStore.h"
#include "Preferences/PreferencesWriter.h"

#include <QByteArray>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace velvorn {

struct SettingsFileContents;

// The preferences store on QSettings' INI format: the user's own settings of an application,
// or one INI file (tests use a file in a temporary directory).
//
// The file is read once, when the store is made; from then on the values live in memory,
// every read answers from there and a change costs its caller next to nothing. A writer on
// a thread of its own writes the whole file while changes wait, through a scratch file in
// the file's own folder that is checked to the last byte before it replaces the file. A
// write that fails keeps every change waiting and is tried again at the next change and at
// a steady interval; the write status names the file from then until a write of everything
// works. Scratch files a killed process left beside the file are removed when the store is
// made. Lines of the file that QSettings would not write back equal are kept aside, byte for
// byte, under `otherLinesKey`, and named in the write status.
//
// Only a regular file is read or replaced (a link to one is followed and stays a link).
// Anything else in its place is left alone: nothing is read from it and every write fails.
class SettingsPreferencesStore final : public PreferencesStore {
public:
    // Writes `data` whole over the file at `path`, landing only through `gate`; none when it
    // did, else why not. The seam through which tests and the bench see, block or break the
    // file's replacement.
    using ReplaceFile =
        std::function<std::optional<QString>(const QString& path, const QByteArray& data, CommitGate& gate)>;
    using End = PreferencesWriter::End;

    struct Options {
        std::chrono::milliseconds retryInterval = std::chrono::seconds(5);
        // How long a write may take before the write status tells of it as of a failed one.
        std::chrono::milliseconds hangNotice = std::chrono::seconds(3);
        // Empty: the checked replacement through a scratch file.
        ReplaceFile replaceFile;
    };

    // The file QSettings gives this application for its user settings.
    SettingsPreferencesStore(const QString& organization, const QString& application);
    explicit SettingsPreferencesStore(QString iniFilePath);
    SettingsPreferencesStore(QString iniFilePath, Options options);
    // Has what waits written before it ends, waiting for that 10 s at most.
    ~SettingsPreferencesStore() override;

    SettingsPreferencesStore(const SettingsPreferencesStore&) = delete;
    SettingsPreferencesStore& operator=(const SettingsPreferencesStore&) = delete;

    // Where QSettings keeps an application's user settings, worked out without opening it.
    static QString userFilePath(const QString& organization, const QString& application);
    // Removes the scratch copies earlier versions left in `folder` (the temporary folder):
    // regular files of this user named "velvorn-settings-XXXXXX.ini", nothing else.
    static void removeOldScratchCopies(const QString& folder);

    // Removes the scratch files a killed copy left beside the file. Only the copy that holds
    // the settings folder's lock may call it: another copy's scratch file may be in use.
    void removeScratchFilesOfAKilledCopy() const;

    const QString& filePath() const { return m_path; }

    // Has every change made so far written and waits for that up to `limit` (for the end of
    // the program, and tests). Whether all of it is in the file.
    bool writeWaiting(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Whether changes wait that are not in the file yet.
    bool changesWaiting() const;
    // Writes what waits a last time and ends the writer's thread, for a store that outlives
    // the application object: no thread may still write while the program winds down. Waits
    // at most `limit`, then gives up as giveUpWriting() does. Later changes stay in memory.
    End finishWriting(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Ends writing at once: a write under way no longer replaces the file, unless it was
    // doing so already (then it may still land), and nothing more is written. Once given up,
    // finishing answers the same.
    End giveUpWriting();
    // Whether the writer's thread has ended (or never began): a write given up may still
    // wait in the disk, and then the program must end without tearing down what it uses.
    bool writingEnded();

    // Where the lines of the file that would not be written back equal are kept.
    static constexpr auto otherLinesKey = "einstellungen.beiseitegelegt";

protected:
    bool hasKey(const QString& key) const override;
    QVariant storedValue(const QString& key) const override;
    void storeValue(const QString& key, const QVariant& value) override;
    void removeKey(const QString& key) override;
    QString location() const override { return m_path; }

private:
    void keepOtherLinesAside(const SettingsFileContents& contents);

    const QString m_path;
    const ReplaceFile m_replaceFile;
    bool m_readable = true;
    // The writer's thread only, while it reports.
    std::optional<QString> m_loggedFailure;
    std::shared_ptr<PreferenceValues> m_values;
    std::unique_ptr<PreferencesWriter> m_writer;
};

} // namespace velvorn
