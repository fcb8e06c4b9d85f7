/*
 * Implements the device behind the fake SDK objects: state shared under one mutex, a notifier
 * thread, and the media-pool calls. SDK objects first ask answer() or answerWrite(), which apply
 * the failure rules and, for writes, fill the log; then they touch the model. Raised events, lock
 * grants and transfer results pass through schedule() into a time-ordered queue that runNotifier()
 * empties, while storm threads call the deliver methods directly. The mutex is not recursive, so
 * SDK callbacks run with it unlocked. An upload needs a granted media-pool lock first, and
 * shutDown() ends the threads and empties the queues.
 */
#include "FakeSwitcherDevice.h"

#include "FakeSwitcherObjects.h"

#include <algorithm>

namespace velvorn::fake {

namespace {

// Takes out the first entry that holds `callback` and hands its reference to `removed`, so the
// caller decides when it is released. A callback registered twice needs two removals; one that is
// not in the list changes nothing.
template <typename T>
void removeCallback(std::vector<BMDRef<T>>& list, T* callback, std::vector<BMDRef<T>>& removed)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == callback) {
            // Moved out before the erase, since dropping the last reference here would run the
            // callback's destructor under the caller's lock. The erase invalidates `it`, so the
            // loop has to end right after it.
            removed.push_back(std::move(*it));
            list.erase(it);
            return;
        }
    }
}

} // namespace

// The thread starts inside the initialiser list. m_notifier is declared after the mutex, the
// condition variables, the queue and m_stopping, so these exist before runNotifier() touches them;
// moving it up in the class would break that.
FakeSwitcherDevice::FakeSwitcherDevice(FakeSwitcherModel model)
    : m_model(std::move(model))
    , m_notifier([this] { runNotifier(); })
{
}

FakeSwitcherDevice::~FakeSwitcherDevice()
{
    shutDown();
    // The last reference may go away on the notification thread itself.
    if (m_notifier.joinable()) {
        if (m_notifier.get_id() == std::this_thread::get_id())
            m_notifier.detach();
        else
            m_notifier.join();
    }
}

FakeSwitcherModel FakeSwitcherDevice::model() const
{
    std::lock_guard lock(m_mutex);
    return m_model;
}

// `change` runs with the mutex held, so it must work on the model it is given and not call back
// into the device, which would lock the same mutex again. No event is raised for the change; a
// test does that itself.
void FakeSwitcherDevice::update(const std::function<void(FakeSwitcherModel&)>& change)
{
    std::lock_guard lock(m_mutex);
    change(m_model);
}

// Rules add up and answer() takes the first match, so a later rule for the same call and object
// has no effect until clearFailures(). The order can serve as an exception: S_OK for object 1
// first, then E_FAIL without an object, fails the call on the others.
void FakeSwitcherDevice::failCall(const std::string& call, HRESULT result, std::optional<std::size_t> object)
{
    std::lock_guard lock(m_mutex);
    m_failures.push_back({call, object, result});
}

void FakeSwitcherDevice::clearFailures()
{
    std::lock_guard lock(m_mutex);
    m_failures.clear();
}

std::vector<std::string> FakeSwitcherDevice::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void FakeSwitcherDevice::clearCalls()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

void FakeSwitcherDevice::setMediaPoolBehaviour(const FakeMediaPoolBehaviour& behaviour)
{
    std::lock_guard lock(m_mutex);
    m_mediaPoolBehaviour = behaviour;
}

bool FakeSwitcherDevice::mediaPoolLocked() const
{
    std::lock_guard lock(m_mutex);
    return m_mediaPoolLocked;
}

int FakeSwitcherDevice::lockRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_lockRequests;
}

int FakeSwitcherDevice::unlockRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_unlockRequests;
}

std::vector<std::uint8_t> FakeSwitcherDevice::lastUploadedFrameMemory() const
{
    std::lock_guard lock(m_mutex);
    return m_lastUploadedFrameMemory;
}

// Counts registrations, not distinct callbacks: one added twice counts as two. Pending lock
// requests are not included.
std::size_t FakeSwitcherDevice::registeredCallbackCount() const
{
    std::lock_guard lock(m_mutex);
    std::size_t count = m_switcherCallbacks.size() + m_stillsCallbacks.size();
    for (const auto& [input, list] : m_inputCallbacks)
        count += list.size();
    for (const auto& [multiview, list] : m_multiviewCallbacks)
        count += list.size();
    return count;
}

HRESULT FakeSwitcherDevice::answer(const char* call, std::optional<std::size_t> object)
{
    std::lock_guard lock(m_mutex);
    for (const FailureRule& rule : m_failures) {
        // A rule without an object fits any call of that name. One with an object needs the same
        // position, so a rule for object 2 fits neither object 1 nor a call made without a
        // position.
        if (rule.call == call && (!rule.object || rule.object == object))
            return rule.result;
    }
    return S_OK;
}

// Logs the write before looking for a failure, so a write that is made to fail still shows up in
// calls().
HRESULT FakeSwitcherDevice::answerWrite(const char* call, std::optional<std::size_t> object, const std::string& arguments)
{
    {
        std::string entry = call;
        if (object) {
            const auto dot = entry.find('.');
            // The position goes in front of the dot: "Input.SetLongName" on object 2 with the
            // argument "Cam" is logged as "Input[2].SetLongName(Cam)". The name must contain a
            // dot, because insert() throws when find() returned npos.
            entry.insert(dot, "[" + std::to_string(*object) + "]");
        }
        std::lock_guard lock(m_mutex);
        m_calls.push_back(entry + "(" + arguments + ")");
    }
    // Called after the block above has let go of the mutex, since answer() locks it again.
    return answer(call, object);
}

// ---- Callbacks

void FakeSwitcherDevice::addSwitcherCallback(IBMDSwitcherCallback* callback)
{
    std::lock_guard lock(m_mutex);
    m_switcherCallbacks.push_back(BMDRef<IBMDSwitcherCallback>::retain(callback));
}

void FakeSwitcherDevice::removeSwitcherCallback(IBMDSwitcherCallback* callback)
{
    std::vector<BMDRef<IBMDSwitcherCallback>> removed; // released after the lock
    std::lock_guard lock(m_mutex);
    removeCallback(m_switcherCallbacks, callback, removed);
}

void FakeSwitcherDevice::addInputCallback(std::size_t input, IBMDSwitcherInputCallback* callback)
{
    std::lock_guard lock(m_mutex);
    m_inputCallbacks[input].push_back(BMDRef<IBMDSwitcherInputCallback>::retain(callback));
}

void FakeSwitcherDevice::removeInputCallback(std::size_t input, IBMDSwitcherInputCallback* callback)
{
    std::vector<BMDRef<IBMDSwitcherInputCallback>> removed;
    std::lock_guard lock(m_mutex);
    // operator[] leaves an empty list behind for an input without callbacks, which adds nothing to
    // registeredCallbackCount().
    removeCallback(m_inputCallbacks[input], callback, removed);
}

void FakeSwitcherDevice::addMultiviewCallback(std::size_t multiview, IBMDSwitcherMultiViewCallback* callback)
{
    std::lock_guard lock(m_mutex);
    m_multiviewCallbacks[multiview].push_back(BMDRef<IBMDSwitcherMultiViewCallback>::retain(callback));
}

void FakeSwitcherDevice::removeMultiviewCallback(std::size_t multiview, IBMDSwitcherMultiViewCallback* callback)
{
    std::vector<BMDRef<IBMDSwitcherMultiViewCallback>> removed;
    std::lock_guard lock(m_mutex);
    removeCallback(m_multiviewCallbacks[multiview], callback, removed);
}

void FakeSwitcherDevice::addStillsCallback(IBMDSwitcherStillsCallback* callback)
{
    std::lock_guard lock(m_mutex);
    m_stillsCallbacks.push_back(BMDRef<IBMDSwitcherStillsCallback>::retain(callback));
}

void FakeSwitcherDevice::removeStillsCallback(IBMDSwitcherStillsCallback* callback)
{
    std::vector<BMDRef<IBMDSwitcherStillsCallback>> removed;
    std::lock_guard lock(m_mutex);
    removeCallback(m_stillsCallbacks, callback, removed);
}

// ---- Delivery: the callbacks are copied (with references) and called without the lock,
// so a callback removed meanwhile still lives through its call.

void FakeSwitcherDevice::deliverSwitcherEvent(BMDFourCC event)
{
    std::vector<BMDRef<IBMDSwitcherCallback>> callbacks;
    {
        std::lock_guard lock(m_mutex);
        // The receivers are settled here, at delivery. A callback added after the event was raised
        // but before its turn in the queue gets it too, and one removed by then does not.
        callbacks = m_switcherCallbacks;
    }
    for (const auto& callback : callbacks)
        callback->Notify(event);
}

void FakeSwitcherDevice::deliverInputEvent(std::size_t input, BMDFourCC event)
{
    std::vector<BMDRef<IBMDSwitcherInputCallback>> callbacks;
    {
        std::lock_guard lock(m_mutex);
        // find() instead of operator[], so that delivering to an input nobody listens to does not
        // add a list for it.
        if (auto it = m_inputCallbacks.find(input); it != m_inputCallbacks.end())
            callbacks = it->second;
    }
    for (const auto& callback : callbacks)
        callback->Notify(event);
}

void FakeSwitcherDevice::deliverMultiviewEvent(std::size_t multiview, BMDFourCC event)
{
    std::vector<BMDRef<IBMDSwitcherMultiViewCallback>> callbacks;
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_multiviewCallbacks.find(multiview); it != m_multiviewCallbacks.end())
            callbacks = it->second;
    }
    for (const auto& callback : callbacks)
        callback->Notify(event);
}

void FakeSwitcherDevice::deliverStillsEvent(BMDFourCC event, IBMDSwitcherFrame* frame, std::int32_t index)
{
    std::vector<BMDRef<IBMDSwitcherStillsCallback>> callbacks;
    {
        std::lock_guard lock(m_mutex);
        callbacks = m_stillsCallbacks;
    }
    for (const auto& callback : callbacks)
        callback->Notify(event, frame, index);
}

void FakeSwitcherDevice::raiseSwitcherEvent(BMDFourCC event)
{
    // A zero delay makes the event due at once, but it still runs on the notifier thread and not
    // inside this call.
    schedule({}, [this, event] { deliverSwitcherEvent(event); });
}

void FakeSwitcherDevice::raiseInputEvent(std::size_t input, BMDFourCC event)
{
    schedule({}, [this, input, event] { deliverInputEvent(input, event); });
}

void FakeSwitcherDevice::raiseMultiviewEvent(std::size_t multiview, BMDFourCC event)
{
    schedule({}, [this, multiview, event] { deliverMultiviewEvent(multiview, event); });
}

void FakeSwitcherDevice::waitForNotifications()
{
    // Taken before waiting, so an event raised earlier by this thread is due by `now` and is
    // waited for, while a task delayed beyond it, such as a slow transfer, does not hold the
    // caller up.
    const auto now = Clock::now();
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough: the running task has already left it, and m_notifierBusy
    // stands for that one. A callback on the notifier thread must not wait here, as its own task
    // keeps the flag set.
    m_notifierIdle.wait(lock, [&] {
        return m_stopping || (!m_notifierBusy && (m_notifierTasks.empty() || m_notifierTasks.begin()->first > now));
    });
}

void FakeSwitcherDevice::startNotificationStorm(int threads, bool includeDisconnect)
{
    m_storming = true;
    for (int t = 0; t < threads; ++t) {
        m_stormThreads.emplace_back([this, includeDisconnect] {
            // The counts are read once per thread, so inputs or multiviews added during the storm
            // get no events from it.
            const auto [inputs, multiviews] = withModel([](FakeSwitcherModel& m) {
                return std::pair{m.inputs.size(), m.multiviews.size()};
            });
            for (unsigned round = 0; m_storming; ++round) {
                for (std::size_t i = 0; i < inputs; ++i)
                    deliverInputEvent(i, bmdInputEventProgramTallyChanged);
                for (std::size_t i = 0; i < multiviews; ++i)
                    deliverMultiviewEvent(i, bmdFourCC("mvlc"));
                // Sent in rounds 15, 31, 47 and so on, so the disconnect falls between many
                // ordinary events.
                if (includeDisconnect && round % 16 == 15)
                    deliverSwitcherEvent(bmdSwitcherEventDisconnected);
                std::this_thread::yield();
            }
        });
    }
}

void FakeSwitcherDevice::stopNotificationStorm()
{
    // The flag has to drop before the joins, as the threads loop until they see it. The joins also
    // mean this must not be called from a callback that a storm thread is running.
    m_storming = false;
    for (std::thread& thread : m_stormThreads)
        thread.join();
    m_stormThreads.clear();
}

void FakeSwitcherDevice::holdConnects()
{
    std::lock_guard lock(m_mutex);
    m_connectsHeld = true;
}

void FakeSwitcherDevice::releaseConnects()
{
    {
        std::lock_guard lock(m_mutex);
        m_connectsHeld = false;
    }
    m_connectRelease.notify_all();
}

void FakeSwitcherDevice::awaitConnectRelease()
{
    std::unique_lock lock(m_mutex);
    // m_stopping is part of the condition so that shutDown() frees a waiting connect without
    // releaseConnects().
    m_connectRelease.wait_for(lock, std::chrono::minutes(1), [this] { return !m_connectsHeld || m_stopping; });
}

void FakeSwitcherDevice::shutDown()
{
    // Storm threads go first, so that none of them is still delivering events while the callback
    // lists are emptied. Without a storm this does nothing.
    stopNotificationStorm();
    std::multimap<Clock::time_point, std::function<void()>> tasks;
    std::vector<BMDRef<IBMDSwitcherCallback>> switcherCallbacks;
    std::map<std::size_t, std::vector<BMDRef<IBMDSwitcherInputCallback>>> inputCallbacks;
    std::map<std::size_t, std::vector<BMDRef<IBMDSwitcherMultiViewCallback>>> multiviewCallbacks;
    std::vector<BMDRef<IBMDSwitcherStillsCallback>> stillsCallbacks;
    std::vector<BMDRef<IBMDSwitcherLockCallback>> ungrantedLocks;
    {
        std::lock_guard lock(m_mutex);
        // Set under the same lock as the swaps: schedule() then drops new tasks, so the emptied
        // queue stays empty. Nothing resets the flag, so a device that was shut down stays that
        // way.
        m_stopping = true;
        tasks.swap(m_notifierTasks);
        switcherCallbacks.swap(m_switcherCallbacks);
        inputCallbacks.swap(m_inputCallbacks);
        multiviewCallbacks.swap(m_multiviewCallbacks);
        stillsCallbacks.swap(m_stillsCallbacks);
        ungrantedLocks.swap(m_ungrantedLocks);
    }
    m_notifierWake.notify_all();
    m_notifierIdle.notify_all();
    m_connectRelease.notify_all();
    // A callback may cause the shutdown on the notifier thread itself, and a thread cannot join
    // itself; there the loop ends once the running task returns.
    if (m_notifier.joinable() && m_notifier.get_id() != std::this_thread::get_id())
        m_notifier.join();
    // Everything taken out above is released here, without the lock.
}

// ---- The notification thread

void FakeSwitcherDevice::schedule(std::chrono::milliseconds delay, std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        // The multimap sorts by due time and keeps insertion order for equal times, so events
        // raised one after the other are delivered in that order. After a shutdown the task is
        // dropped without notice.
        m_notifierTasks.emplace(Clock::now() + delay, std::move(task));
    }
    m_notifierWake.notify_all();
}

void FakeSwitcherDevice::runNotifier()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_stopping)
            return;
        if (m_notifierTasks.empty()) {
            m_notifierIdle.notify_all();
            // Waits without a condition, because `continue` checks everything afresh and a
            // spurious wakeup does no harm. The same holds for the timed wait below, which a new,
            // earlier task can cut short.
            m_notifierWake.wait(lock);
            continue;
        }
        const auto due = m_notifierTasks.begin()->first;
        if (due > Clock::now()) {
            m_notifierIdle.notify_all();
            m_notifierWake.wait_until(lock, due);
            continue;
        }
        auto task = std::move(m_notifierTasks.begin()->second);
        m_notifierTasks.erase(m_notifierTasks.begin());
        // Set before unlocking, so waitForNotifications() cannot take the emptied queue for a
        // finished one.
        m_notifierBusy = true;
        lock.unlock();
        task();
        // Destroys the captured references while the mutex is free, since a release may run code
        // that calls the device.
        task = nullptr;
        lock.lock();
        m_notifierBusy = false;
    }
}

// ---- Media pool

HRESULT FakeSwitcherDevice::lockMediaPool(IBMDSwitcherLockCallback* callback)
{
    if (!callback)
        return E_POINTER;
    if (const HRESULT result = answerWrite("Stills.Lock", {}, ""); result != S_OK)
        return result;
    auto reference = BMDRef<IBMDSwitcherLockCallback>::retain(callback);
    FakeMediaPoolBehaviour behaviour;
    {
        std::lock_guard lock(m_mutex);
        ++m_lockRequests;
        behaviour = m_mediaPoolBehaviour;
        // The request succeeds, yet Obtained() does not come until grantHeldLocks() is called, as
        // when someone else holds the pool.
        if (!behaviour.lockGranted) {
            m_ungrantedLocks.push_back(std::move(reference));
            return S_OK;
        }
    }
    schedule(behaviour.lockDelay, [this, reference] { grantLock(reference); });
    return S_OK;
}

void FakeSwitcherDevice::grantHeldLocks()
{
    std::vector<BMDRef<IBMDSwitcherLockCallback>> held;
    {
        std::lock_guard lock(m_mutex);
        held.swap(m_ungrantedLocks);
    }
    for (auto& callback : held)
        schedule({}, [this, callback = std::move(callback)] { grantLock(callback); });
}

void FakeSwitcherDevice::grantLock(const BMDRef<IBMDSwitcherLockCallback>& callback)
{
    {
        std::lock_guard lock(m_mutex);
        // The state is set before Obtained(), and the mutex is let go, so the callback can upload
        // or unlock right away.
        m_mediaPoolLocked = true;
        m_lockOwner = callback.get();
    }
    callback->Obtained();
}

HRESULT FakeSwitcherDevice::unlockMediaPool(IBMDSwitcherLockCallback* callback)
{
    if (const HRESULT result = answerWrite("Stills.Unlock", {}, ""); result != S_OK)
        return result;
    std::lock_guard lock(m_mutex);
    ++m_unlockRequests;
    // A request from a callback that does not own the lock is logged and counted and gets S_OK,
    // but the pool stays locked.
    if (m_mediaPoolLocked && m_lockOwner == callback) {
        m_mediaPoolLocked = false;
        m_lockOwner = nullptr;
    }
    return S_OK;
}

HRESULT FakeSwitcherDevice::createFrame(std::uint32_t width, std::uint32_t height, IBMDSwitcherFrame** frame)
{
    FakeMediaPoolBehaviour behaviour;
    {
        std::lock_guard lock(m_mutex);
        behaviour = m_mediaPoolBehaviour;
    }
    // A width of 1920 with extraRowBytes 64 gives 1920 * 4 + 64 = 7744 bytes per row. The reported
    // length follows it unless the behaviour sets another one.
    const std::int32_t memoryRowBytes = std::int32_t(width * 4) + behaviour.extraRowBytes;
    *frame = new FakeFrame(width, height, memoryRowBytes, behaviour.reportedRowBytes.value_or(memoryRowBytes),
                           !behaviour.frameWithoutMemory);
    return S_OK;
}

HRESULT FakeSwitcherDevice::upload(std::uint32_t index, const char* name, IBMDSwitcherFrame* frame)
{
    if (const HRESULT result = answerWrite("Stills.Upload", {}, std::to_string(index) + "," + name); result != S_OK)
        return result;
    auto* fakeFrame = dynamic_cast<FakeFrame*>(frame);
    if (!fakeFrame)
        return E_INVALIDARG;
    FakeMediaPoolBehaviour behaviour;
    {
        std::lock_guard lock(m_mutex);
        // The checks come after the log entry and the failure rules, so a refused upload is still
        // in calls(). Slots count from 0: with 20 stills, index 20 fails.
        if (!m_mediaPoolLocked || !m_model.mediaPool || index >= m_model.mediaPool->size())
            return E_FAIL;
        behaviour = m_mediaPoolBehaviour;
        // Kept with its padding whatever the transfer event is; the still itself changes just for
        // a completed transfer.
        m_lastUploadedFrameMemory = fakeFrame->memory();
        FakeStill& still = (*m_model.mediaPool)[index];
        if (behaviour.transferEvent == bmdStillsEventTransferCompleted) {
            still.valid = true;
            still.name = name;
            still.width = fakeFrame->width();
            still.height = fakeFrame->height();
            still.argb.clear();
            const std::size_t rowLength = std::size_t(fakeFrame->width()) * 4;
            for (std::uint32_t row = 0; row < fakeFrame->height(); ++row) {
                // Steps by the row length in memory but copies the pixels alone. With width 2 and
                // 12-byte rows, row 1 starts at byte 12 and gives 8 bytes, so the padding does not
                // reach the still.
                const auto begin = fakeFrame->memory().begin() + std::ptrdiff_t(row) * fakeFrame->memoryRowBytes();
                still.argb.insert(still.argb.end(), begin, begin + std::ptrdiff_t(rowLength));
            }
        }
    }
    if (behaviour.transferReported) {
        // The reference keeps the frame alive until the event is delivered, even if the caller
        // releases it straight after this call. The model is already updated by then, so a
        // listener finds the new still.
        auto reference = BMDRef<IBMDSwitcherFrame>::retain(frame);
        const std::int32_t slot = std::int32_t(index);
        schedule(behaviour.transferDelay, [this, reference, event = behaviour.transferEvent, slot] {
            deliverStillsEvent(event, reference.get(), slot);
        });
    }
    return S_OK;
}

} // namespace velvorn::fake
