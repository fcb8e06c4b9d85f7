#pragma once

#include "Files/CommitGate.h"
#include "Preferences/PreferenceValues.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace velvorn {

// Writes a store's values whenever changes wait, on a thread of its own: each write takes
// all values as they are then, once the changes pause (a burst of changes becomes one or a
// few writes, and the writer keeps out of its way while it lasts). A write
// that fails leaves the changes waiting; it is tried again at the next change and every
// `retryInterval`. The thread starts with the first change and ends with the object, after
// a last try at whatever still waits.
//
// A write may hang in a disk that does not answer: the end waits for it only so long. Then
// the writer gives up: its gate is shut, so that the write no longer replaces the file if
// it ever comes back, and the thread is left to end by itself. It holds what it uses of
// the writer, but not what the program tears down at its end (Qt's own data among it): a
// program whose writer's thread has not ended must end without tearing down.
class PreferencesWriter {
public:
    // Writes all values, landing only through `gate`; none when they were written, else why
    // not. It and `Outcome` must not need the object that made the writer: a write given up
    // may end after it.
    using Write = std::function<std::optional<QString>(const PreferenceValues::Map&, CommitGate& gate)>;
    // A write begins, on the writer's thread.
    using Begins = std::function<void()>;
    // The outcome of every write, and whether everything changed is written with it; on the
    // writer's thread, never once the writer gave up.
    using Outcome = std::function<void(const std::optional<QString>& failure, bool everythingWritten)>;

    PreferencesWriter(std::shared_ptr<const PreferenceValues> values, Write write, Begins begins, Outcome outcome,
                      std::chrono::milliseconds retryInterval);
    // Ends as stop() does, within its bound.
    ~PreferencesWriter();

    PreferencesWriter(const PreferencesWriter&) = delete;
    PreferencesWriter& operator=(const PreferencesWriter&) = delete;

    // A change waits: never waits itself.
    void changed();
    // Has everything changed so far written, and waits for it up to `limit`. Whether all
    // of it is written.
    bool writeNow(std::chrono::milliseconds limit);
    // Whether changes wait that no write has stored yet.
    bool waiting() const;

    // How the end went: everything written, changes left unwritten, or a write given up
    // while it was replacing the file (it may still land).
    enum class End { written, notWritten, mayStillLand };
    // Tries what waits a last time and ends the thread, waiting for that at most `limit`;
    // then gives up (see giveUp()). Later changes are not written.
    End stop(std::chrono::milliseconds limit);
    // Ends at once: no write starts any more, and one under way does not replace the file
    // unless it was doing so already. Later changes are not written. Once given up, stop()
    // and giveUp() answer as the first give-up did.
    End giveUp();
    // Whether the thread has ended, or never began.
    bool threadEnded();

private:
    struct Shared;
    static void run(const std::shared_ptr<Shared>& shared);
    void startLocked();
    End giveUpLocked(std::unique_lock<std::mutex>& lock);
    End ended(bool mayStillLand) const;

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
    // How the first give-up ended.
    std::optional<End> m_givenUp;
};

} // namespace velvorn
