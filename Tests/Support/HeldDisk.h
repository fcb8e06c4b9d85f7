#pragma once

#include "Files/ScratchReplace.h"
#include "Preferences/SettingsPreferencesStore.h"
#include "Support/AsyncTest.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace velvorn::test {

// The settings store's disk as a test holds it: full (every replacement fails), held (a
// replacement waits in it, as in a frozen disk, until it is let go; before the gate or, as
// inside the rename, past it) or working; the replacements that went through are counted.
class HeldDisk {
public:
    SettingsPreferencesStore::Options options(std::chrono::milliseconds retry = std::chrono::hours(1),
                                              std::chrono::milliseconds hangNotice = std::chrono::seconds(3)) const
    {
        return {.retryInterval = retry,
                .hangNotice = hangNotice,
                .replaceFile = [state = m_state](const QString& path, const QByteArray& data,
                                                 CommitGate& gate) -> std::optional<QString> {
                    // Held while landing: past the gate, as inside the rename.
                    const bool landing = state->whileLanding;
                    if (landing && !gate.enter())
                        return QStringLiteral("The write was given up");
                    {
                        std::unique_lock lock(state->mutex);
                        ++state->inside;
                        state->changed.wait(lock, [&] { return !state->held || state->passes > 0; });
                        if (state->held)
                            --state->passes;
                        --state->inside;
                    }
                    std::optional<QString> failure = QStringLiteral("No space left on device");
                    if (!state->full)
                        failure = replaceThroughScratch(path, data, landing ? nullptr : &gate);
                    if (landing)
                        gate.passed();
                    if (!failure)
                        ++state->replaced;
                    return failure;
                }};
    }

    void setFull(bool full) { m_state->full = full; }
    // Holds the next replacements once they passed the gate, as a disk that freezes inside
    // the rename does.
    void holdWhileLanding()
    {
        m_state->whileLanding = true;
        hold();
    }
    void hold()
    {
        std::lock_guard lock(m_state->mutex);
        m_state->held = true;
    }
    void letGo()
    {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->held = false;
        }
        m_state->changed.notify_all();
    }
    // Lets one replacement through the held disk, the next waits again.
    void letOneThrough()
    {
        {
            std::lock_guard lock(m_state->mutex);
            ++m_state->passes;
        }
        m_state->changed.notify_all();
    }
    // Whether a replacement waits in the held disk.
    bool holdsAWrite() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->inside > 0;
    }
    int replaced() const { return m_state->replaced; }
    // Whether no writer uses the disk any more: a store's writer keeps it while it runs, one
    // given up included.
    bool unused() const { return m_state.use_count() == 1; }
    // Lets go of the disk and waits until every writer is done with it.
    bool letGoAndWaitForTheWriters()
    {
        letGo();
        return waitUntil([this] { return unused(); });
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false;
        int inside = 0;
        int passes = 0;
        std::atomic<bool> full = false;
        std::atomic<bool> whileLanding = false;
        std::atomic<int> replaced = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace velvorn::test
