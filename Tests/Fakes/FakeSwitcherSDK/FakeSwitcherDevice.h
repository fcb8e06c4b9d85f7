#pragma once

#include "BMDRef.h"
#include "FakeSwitcherModel.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velvorn::fake {

// One fake switcher: its state, the callbacks registered with its objects, the failures
// tests asked for, a log of the writes made, and a thread of its own on which it raises
// notifications and answers media-pool requests, as a real switcher library does.
class FakeSwitcherDevice : public std::enable_shared_from_this<FakeSwitcherDevice> {
public:
    explicit FakeSwitcherDevice(FakeSwitcherModel model);
    ~FakeSwitcherDevice();

    FakeSwitcherDevice(const FakeSwitcherDevice&) = delete;
    FakeSwitcherDevice& operator=(const FakeSwitcherDevice&) = delete;

    // ---- What tests use.

    FakeSwitcherModel model() const;
    void update(const std::function<void(FakeSwitcherModel&)>& change);

    // Makes the call named "<Interface>.<Method>" (for example "Input.SetLongName") answer
    // `result`; with `object`, only on the object at that position (input, multiview, box,
    // media player).
    void failCall(const std::string& call, HRESULT result, std::optional<std::size_t> object = {});
    void clearFailures();

    // Every write made, in order, as "<Interface>[<position>].<Method>(<arguments>)".
    std::vector<std::string> calls() const;
    void clearCalls();

    void setMediaPoolBehaviour(const FakeMediaPoolBehaviour& behaviour);
    bool mediaPoolLocked() const;
    int lockRequests() const;
    int unlockRequests() const;
    std::vector<std::uint8_t> lastUploadedFrameMemory() const;  // with padding, as sent
    // Grants the lock requests held back (lockGranted false), one after the other, on the
    // device's thread, as when the other controller lets go.
    void grantHeldLocks();

    std::size_t registeredCallbackCount() const;

    // Raised on the device's own thread; waitForNotifications() returns once everything
    // due by now was delivered.
    void raiseSwitcherEvent(BMDFourCC event);
    void raiseInputEvent(std::size_t input, BMDFourCC event);
    void raiseMultiviewEvent(std::size_t multiview, BMDFourCC event);
    void waitForNotifications();

    // Threads that raise input and multiview events (and, if asked, the disconnected
    // event) without pause until stopped.
    void startNotificationStorm(int threads, bool includeDisconnect);
    void stopNotificationStorm();

    // While held, a connect to this device waits before it is answered, so that a test can
    // act while a connect is surely under way. One held longer than a minute is answered.
    void holdConnects();
    void releaseConnects();

    // Stops every thread and drops every registered or pending callback.
    void shutDown();

    // ---- What the fake's SDK objects use.

    // The failure asked for this call, or S_OK. Writes also enter the log.
    HRESULT answer(const char* call, std::optional<std::size_t> object);
    HRESULT answerWrite(const char* call, std::optional<std::size_t> object, const std::string& arguments);
    // Returns when connects are no longer held.
    void awaitConnectRelease();

    template <typename F>
    auto withModel(F&& f) -> decltype(f(std::declval<FakeSwitcherModel&>()))
    {
        std::lock_guard lock(m_mutex);
        return f(m_model);
    }

    void addSwitcherCallback(IBMDSwitcherCallback* callback);
    void removeSwitcherCallback(IBMDSwitcherCallback* callback);
    void addInputCallback(std::size_t input, IBMDSwitcherInputCallback* callback);
    void removeInputCallback(std::size_t input, IBMDSwitcherInputCallback* callback);
    void addMultiviewCallback(std::size_t multiview, IBMDSwitcherMultiViewCallback* callback);
    void removeMultiviewCallback(std::size_t multiview, IBMDSwitcherMultiViewCallback* callback);
    void addStillsCallback(IBMDSwitcherStillsCallback* callback);
    void removeStillsCallback(IBMDSwitcherStillsCallback* callback);

    HRESULT lockMediaPool(IBMDSwitcherLockCallback* callback);
    HRESULT unlockMediaPool(IBMDSwitcherLockCallback* callback);
    HRESULT createFrame(std::uint32_t width, std::uint32_t height, IBMDSwitcherFrame** frame);
    HRESULT upload(std::uint32_t index, const char* name, IBMDSwitcherFrame* frame);

private:
    using Clock = std::chrono::steady_clock;

    void schedule(std::chrono::milliseconds delay, std::function<void()> task);
    void runNotifier();
    void deliverSwitcherEvent(BMDFourCC event);
    void deliverInputEvent(std::size_t input, BMDFourCC event);
    void deliverMultiviewEvent(std::size_t multiview, BMDFourCC event);
    void deliverStillsEvent(BMDFourCC event, IBMDSwitcherFrame* frame, std::int32_t index);
    void grantLock(const BMDRef<IBMDSwitcherLockCallback>& callback);

    struct FailureRule {
        std::string call;
        std::optional<std::size_t> object;
        HRESULT result;
    };

    mutable std::mutex m_mutex;
    FakeSwitcherModel m_model;
    std::vector<FailureRule> m_failures;
    std::vector<std::string> m_calls;
    FakeMediaPoolBehaviour m_mediaPoolBehaviour;
    bool m_mediaPoolLocked = false;
    IBMDSwitcherLockCallback* m_lockOwner = nullptr;
    int m_lockRequests = 0;
    int m_unlockRequests = 0;
    std::vector<BMDRef<IBMDSwitcherLockCallback>> m_ungrantedLocks;
    std::vector<std::uint8_t> m_lastUploadedFrameMemory;

    std::vector<BMDRef<IBMDSwitcherCallback>> m_switcherCallbacks;
    std::map<std::size_t, std::vector<BMDRef<IBMDSwitcherInputCallback>>> m_inputCallbacks;
    std::map<std::size_t, std::vector<BMDRef<IBMDSwitcherMultiViewCallback>>> m_multiviewCallbacks;
    std::vector<BMDRef<IBMDSwitcherStillsCallback>> m_stillsCallbacks;

    // The notification thread: tasks due at a time, run one at a time.
    std::condition_variable m_notifierWake;
    std::condition_variable m_notifierIdle;
    std::condition_variable m_connectRelease;
    bool m_connectsHeld = false;
    std::multimap<Clock::time_point, std::function<void()>> m_notifierTasks;
    bool m_notifierBusy = false;
    bool m_stopping = false;
    std::thread m_notifier;

    std::atomic<bool> m_storming = false;
    std::vector<std::thread> m_stormThreads;
};

} // namespace velvorn::fake
