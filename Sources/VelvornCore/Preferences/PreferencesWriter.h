#pragma once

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
class PreferencesWriter {
public:
    // Writes all values; none when they were written, else why not.
    using Write = std::function<std::optional<QString>(const PreferenceValues::Map&)>;
    // The outcome of every write, on the writer's thread.
    using Outcome = std::function<void(const std::optional<QString>& failure)>;

    PreferencesWriter(std::shared_ptr<const PreferenceValues> values, Write write, Outcome outcome,
                      std::chrono::milliseconds retryInterval);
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
    // Tries what waits a last time and ends the thread; later changes are not written.
    void stop();

private:
    void run();
    void settle(std::unique_lock<std::mutex>& lock);
    void startLocked();

    const std::shared_ptr<const PreferenceValues> m_values;
    const Write m_write;
    const Outcome m_outcome;
    const std::chrono::milliseconds m_retryInterval;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    // Set under the mutex; read without it where a change asks for a write.
    std::atomic<bool> m_asked = false;
    bool m_ending = false;
    // Someone waits for the write: no pause for a burst to end.
    bool m_urgent = false;
    bool m_failed = false;
    std::uint64_t m_written = 0;
    std::uint64_t m_started = 0;
    std::uint64_t m_finished = 0;
    std::thread m_thread;
};

} // namespace velvorn
