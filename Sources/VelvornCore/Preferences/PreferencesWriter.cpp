#include "Preferences/PreferencesWriter.h"

namespace velvorn {

namespace {

// How long changes must pause before a burst is written, and how long a stream of them
// waits at most.
constexpr std::chrono::milliseconds settlePause{15};
constexpr std::chrono::milliseconds settleAtMost{300};

} // namespace

PreferencesWriter::PreferencesWriter(std::shared_ptr<const PreferenceValues> values, Write write, Outcome outcome,
                                     std::chrono::milliseconds retryInterval)
    : m_values(std::move(values))
    , m_write(std::move(write))
    , m_outcome(std::move(outcome))
    , m_retryInterval(retryInterval)
{
}

PreferencesWriter::~PreferencesWriter()
{
    stop();
}

void PreferencesWriter::stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_ending)
            return;
        // Changes made without a thread (none was needed yet) still get their last try.
        if (m_values->changes() != m_written)
            startLocked();
        m_ending = true;
        m_asked = true;
        m_urgent = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void PreferencesWriter::startLocked()
{
    if (!m_thread.joinable() && !m_ending)
        m_thread = std::thread([this] { run(); });
}

void PreferencesWriter::changed()
{
    // A writer already asked takes this change with the others (it looks at the values only
    // after it took the request back): a burst asks once, and the rest costs no lock.
    if (m_asked)
        return;
    {
        std::lock_guard lock(m_mutex);
        if (m_asked)
            return;
        m_asked = true;
        startLocked();
    }
    m_wake.notify_one();
}

bool PreferencesWriter::waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_values->changes() != m_written;
}

bool PreferencesWriter::writeNow(std::chrono::milliseconds limit)
{
    const std::uint64_t meant = m_values->changes();
    std::unique_lock lock(m_mutex);
    if (m_written == meant || m_ending)
        return m_written == meant;
    // The next write to start takes everything changed until now.
    const std::uint64_t next = m_started + 1;
    m_asked = true;
    m_urgent = true;
    startLocked();
    m_wake.notify_all();
    m_done.wait_for(lock, limit, [&] { return m_written >= meant || m_finished >= next; });
    return m_written >= meant;
}

void PreferencesWriter::settle(std::unique_lock<std::mutex>& lock)
{
    // While changes keep coming, the request stands (they ask nothing more) and the writer
    // stays out of their way; the burst is written once it pauses, or after a bound.
    const auto quiet = [this] { return m_urgent || m_ending; };
    const auto bound = std::chrono::steady_clock::now() + settleAtMost;
    std::uint64_t seen = m_values->changes();
    while (!quiet() && std::chrono::steady_clock::now() < bound) {
        m_wake.wait_for(lock, settlePause, quiet);
        const std::uint64_t now = m_values->changes();
        if (now == seen)
            return;
        seen = now;
    }
}

void PreferencesWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        const auto asked = [this] { return m_asked.load(); };
        if (m_failed)
            m_wake.wait_for(lock, m_retryInterval, asked);
        else
            m_wake.wait(lock, asked);
        settle(lock);
        const bool last = m_ending;
        m_urgent = false;
        m_asked = false;
        ++m_started;
        lock.unlock();

        PreferenceValues::Snapshot snapshot = m_values->snapshot();
        lock.lock();
        const bool due = snapshot.changes != m_written;
        lock.unlock();
        std::optional<QString> failure;
        if (due) {
            failure = m_write(snapshot.values);
            // Reported before anyone waiting hears of it, so that they find it reported.
            m_outcome(failure);
        }

        lock.lock();
        if (due) {
            m_failed = failure.has_value();
            if (!failure)
                m_written = snapshot.changes;
        }
        ++m_finished;
        m_done.notify_all();
        if (last)
            return;
    }
}

} // namespace velvorn
