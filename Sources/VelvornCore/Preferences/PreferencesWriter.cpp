#include "Preferences/PreferencesWriter.h"

namespace velvorn {

namespace {

// How long changes must pause before a burst is written, and how long a stream of them
// waits at most.
constexpr std::chrono::milliseconds settlePause{15};
constexpr std::chrono::milliseconds settleAtMost{300};

} // namespace

// What the thread uses: it may outlive the writer when a write was given up.
struct PreferencesWriter::Shared {
    Shared(std::shared_ptr<const PreferenceValues> values, Write write, Begins begins, Outcome outcome,
           std::chrono::milliseconds retryInterval)
        : values(std::move(values))
        , write(std::move(write))
        , begins(std::move(begins))
        , outcome(std::move(outcome))
        , retryInterval(retryInterval)
    {
    }

    void settle(std::unique_lock<std::mutex>& lock);

    const std::shared_ptr<const PreferenceValues> values;
    const Write write;
    const Begins begins;
    const Outcome outcome;
    const std::chrono::milliseconds retryInterval;
    CommitGate gate;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    // Set under the mutex; read without it where a change asks for a write.
    std::atomic<bool> asked = false;
    bool ending = false;
    // Someone waits for the write: no pause for a burst to end.
    bool urgent = false;
    bool failed = false;
    bool running = false;
    std::uint64_t written = 0;
    std::uint64_t started = 0;
    std::uint64_t finished = 0;
    // Held while an outcome is reported, so that giving up waits for a report under way
    // (never for a write) and none follows it.
    std::mutex reporting;
    bool givenUp = false;
};

PreferencesWriter::PreferencesWriter(std::shared_ptr<const PreferenceValues> values, Write write, Begins begins,
                                     Outcome outcome, std::chrono::milliseconds retryInterval)
    : m_shared(std::make_shared<Shared>(std::move(values), std::move(write), std::move(begins), std::move(outcome),
                                        retryInterval))
{
}

PreferencesWriter::~PreferencesWriter()
{
    stop(std::chrono::seconds(10));
    // A thread held up in the disk ends by itself, with what it uses.
    if (m_thread.joinable() && !threadEnded())
        m_thread.detach();
}

bool PreferencesWriter::threadEnded()
{
    {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->running)
            return false;
    }
    // It is past its last use of anything: joining takes no time.
    if (m_thread.joinable())
        m_thread.join();
    return true;
}

PreferencesWriter::End PreferencesWriter::ended(bool mayStillLand) const
{
    if (mayStillLand)
        return End::mayStillLand;
    std::lock_guard lock(m_shared->mutex);
    return m_shared->values->changes() == m_shared->written ? End::written : End::notWritten;
}

PreferencesWriter::End PreferencesWriter::stop(std::chrono::milliseconds limit)
{
    Shared& shared = *m_shared;
    {
        std::unique_lock lock(shared.mutex);
        if (m_givenUp)
            return *m_givenUp;
        if (!shared.ending) {
            // Changes made without a thread (none was needed yet) still get their last try.
            if (shared.values->changes() != shared.written)
                startLocked();
            shared.ending = true;
            shared.asked = true;
            shared.urgent = true;
            shared.wake.notify_all();
        }
        if (m_thread.joinable() && !shared.done.wait_for(lock, limit, [&] { return !shared.running; }))
            return giveUpLocked(lock);
    }
    if (m_thread.joinable())
        m_thread.join();
    return ended(false);
}

PreferencesWriter::End PreferencesWriter::giveUp()
{
    std::unique_lock lock(m_shared->mutex);
    return giveUpLocked(lock);
}

PreferencesWriter::End PreferencesWriter::giveUpLocked(std::unique_lock<std::mutex>& lock)
{
    Shared& shared = *m_shared;
    if (m_givenUp)
        return *m_givenUp;
    shared.ending = true;
    shared.asked = true;
    const bool mayStillLand = shared.gate.shut();
    shared.wake.notify_all();
    lock.unlock();
    {
        std::lock_guard reporting(shared.reporting);
        shared.givenUp = true;
    }
    // A thread held up in the disk ends by itself; the process need not wait for it.
    m_givenUp = ended(mayStillLand);
    return *m_givenUp;
}

void PreferencesWriter::startLocked()
{
    if (!m_thread.joinable() && !m_shared->ending) {
        m_shared->running = true;
        m_thread = std::thread([shared = m_shared] { run(shared); });
    }
}

void PreferencesWriter::changed()
{
    // A writer already asked takes this change with the others (it looks at the values only
    // after it took the request back): a burst asks once, and the rest costs no lock.
    Shared& shared = *m_shared;
    if (shared.asked)
        return;
    {
        std::lock_guard lock(shared.mutex);
        if (shared.asked)
            return;
        shared.asked = true;
        startLocked();
    }
    shared.wake.notify_one();
}

bool PreferencesWriter::waiting() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->values->changes() != m_shared->written;
}

bool PreferencesWriter::writeNow(std::chrono::milliseconds limit)
{
    Shared& shared = *m_shared;
    const std::uint64_t meant = shared.values->changes();
    std::unique_lock lock(shared.mutex);
    if (shared.written == meant || shared.ending)
        return shared.written == meant;
    // The next write to start takes everything changed until now.
    const std::uint64_t next = shared.started + 1;
    shared.asked = true;
    shared.urgent = true;
    startLocked();
    shared.wake.notify_all();
    // Only once that write is reported, so that whoever waited finds its outcome recorded.
    shared.done.wait_for(lock, limit, [&] { return shared.finished >= next; });
    return shared.written >= meant;
}

void PreferencesWriter::Shared::settle(std::unique_lock<std::mutex>& lock)
{
    // While changes keep coming, the request stands (they ask nothing more) and the writer
    // stays out of their way; the burst is written once it pauses, or after a bound.
    const auto quiet = [this] { return urgent || ending; };
    const auto bound = std::chrono::steady_clock::now() + settleAtMost;
    std::uint64_t seen = values->changes();
    while (!quiet() && std::chrono::steady_clock::now() < bound) {
        wake.wait_for(lock, settlePause, quiet);
        const std::uint64_t now = values->changes();
        if (now == seen)
            return;
        seen = now;
    }
}

void PreferencesWriter::run(const std::shared_ptr<Shared>& shared)
{
    Shared& s = *shared;
    std::unique_lock lock(s.mutex);
    for (;;) {
        const auto asked = [&s] { return s.asked.load(); };
        if (s.failed)
            s.wake.wait_for(lock, s.retryInterval, asked);
        else
            s.wake.wait(lock, asked);
        s.settle(lock);
        const bool last = s.ending;
        s.urgent = false;
        s.asked = false;
        ++s.started;
        const bool due = !s.gate.isShut() && s.values->changes() != s.written;
        lock.unlock();

        std::optional<QString> failure;
        std::uint64_t changes = 0;
        if (due) {
            {
                std::lock_guard reporting(s.reporting);
                if (!s.givenUp)
                    s.begins();
            }
            PreferenceValues::Snapshot snapshot = s.values->snapshot();
            changes = snapshot.changes;
            failure = s.write(snapshot.values, s.gate);
        }

        lock.lock();
        if (due) {
            s.failed = failure.has_value();
            if (!failure)
                s.written = changes;
        }
        const bool everythingWritten = s.values->changes() == s.written;
        lock.unlock();
        if (due) {
            // Reported before anyone waiting hears of it, so that they find it reported.
            std::lock_guard reporting(s.reporting);
            if (!s.givenUp)
                s.outcome(failure, everythingWritten);
        }
        lock.lock();
        ++s.finished;
        if (last || s.gate.isShut()) {
            s.running = false;
            s.done.notify_all();
            return;
        }
        s.done.notify_all();
    }
}

} // namespace velvorn
