/*
 * Turns the bridge's asynchronous, callback-based interface into calls a test can wait on. A test
 * hands an operation to awaitRead or awaitCommand, which pass it a completion that feeds a
 * CompletionProbe; the probe checks thread and call count and wakes the waiting test.
 * Notifications take another path, into a RecordingDelegate that collects them under a mutex. The
 * BridgeTest fixture owns the connection on which these helpers are used.
 */
#pragma once

#include "ATEMBridgeConnection.h"
#include "BMDSwitcherLoader.h"
#include "FakeStudioSwitcher.h"
#include "FakeSwitcherSDK.h"

#include <QString>

#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velvorn::test {

using namespace std::chrono_literals;
using fake::FakeSwitcherDevice;
using fake::FakeSwitcherModel;
using fake::FakeSwitcherSDK;
using fake::studioModel;

// Both members start empty. A probe that times out returns this default, so neither a value nor an
// error means that no completion came.
template <typename T>
struct BridgeOutcome {
    std::optional<T> value;
    std::optional<ATEMBridgeError> error;
};

// A four-character code from a table of texts.
inline BMDFourCC fourCC(const char* code)
{
    // Reads exactly four characters, the first into the highest byte: "lgnm" gives 0x6C676E6D. The
    // casts to unsigned char keep bytes from 0x80 up from being sign-extended into the higher
    // ones.
    return (BMDFourCC(static_cast<unsigned char>(code[0])) << 24) | (BMDFourCC(static_cast<unsigned char>(code[1])) << 16)
        | (BMDFourCC(static_cast<unsigned char>(code[2])) << 8) | BMDFourCC(static_cast<unsigned char>(code[3]));
}

inline std::string currentThreadName()
{
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// Waits for one completion and checks the calling convention on the way: it comes
// exactly once, on the connection's queue.
template <typename Result>
class CompletionProbe {
public:
    // The state is shared by all copies of the probe, so a completion that comes after a timed-out
    // wait still finds it alive.
    CompletionProbe() : m_shared(std::make_shared<Shared>()) {}

    void deliver(Result result) const { m_shared->deliver(std::move(result)); }

    Result wait(std::chrono::milliseconds deadline = 10s) const
    {
        std::unique_lock lock(m_shared->mutex);
        // The predicate is tested before sleeping, so a result delivered before the wait began
        // returns at once.
        if (!m_shared->done.wait_for(lock, deadline, [&] { return m_shared->result.has_value(); })) {
            ADD_FAILURE() << "the completion was not called";
            return Result{};
        }
        return *m_shared->result;
    }

    bool delivered() const
    {
        std::lock_guard lock(m_shared->mutex);
        return m_shared->result.has_value();
    }

    std::shared_ptr<void> keepAlive() const { return m_shared; }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Result> result;
        int calls = 0;

        void deliver(Result value)
        {
            // Linux keeps at most 15 characters of a thread name, so the 24-character label is
            // compared by its last 15.
            const std::string expectedThread = QStringLiteral("com.Quorvel.Velvorn.atem").right(15).toStdString();
            EXPECT_EQ(currentThreadName(), expectedThread) << "completions run on the connection's queue";
            std::lock_guard lock(mutex);
            EXPECT_EQ(++calls, 1) << "a completion is called exactly once";
            // A second call is reported above but does not replace the first result.
            if (!result)
                result = std::move(value);
            done.notify_all();
        }
    };
    std::shared_ptr<Shared> m_shared;
};

// Starts an operation with a completion and waits for it.
template <typename T, typename Start>
BridgeOutcome<T> awaitRead(Start start)
{
    CompletionProbe<BridgeOutcome<T>> probe;
    start(ATEMBridgeCompletion<T>([probe](std::optional<T> value, std::optional<ATEMBridgeError> error) {
        probe.deliver({std::move(value), std::move(error)});
    }));
    return probe.wait();
}

// The outer optional tells whether a completion came, the inner one whether it carried an error. A
// success is thus an engaged outer holding an empty inner. A timeout also returns nullopt, but
// wait() has by then recorded a test failure.
template <typename Start>
std::optional<ATEMBridgeError> awaitCommand(Start start)
{
    CompletionProbe<std::optional<std::optional<ATEMBridgeError>>> probe;
    start(ATEMBridgeCommandCompletion([probe](std::optional<ATEMBridgeError> error) { probe.deliver(std::move(error)); }));
    const auto outcome = probe.wait();
    return outcome ? *outcome : std::nullopt;
}

// A delegate that records what it hears, from any thread.
class RecordingDelegate : public ATEMBridgeConnectionDelegate {
public:
    void atemBridgeConnectionDidFail(const std::optional<ATEMBridgeError>& error) override
    {
        // The hook is copied under the lock and run after its release, so it may call this
        // delegate's own methods without deadlocking on the mutex.
        std::function<void()> hook;
        {
            std::lock_guard lock(m_mutex);
            m_failures.push_back(error.has_value());
            hook = m_onFail;
        }
        if (hook)
            hook();
    }
    void atemBridgeInputDidChange(std::int64_t inputId) override
    {
        std::lock_guard lock(m_mutex);
        m_inputs.push_back(inputId);
    }
    void atemBridgeMultiviewDidChange(std::uint64_t index) override
    {
        std::lock_guard lock(m_mutex);
        m_multiviews.push_back(index);
    }

    void onFail(std::function<void()> hook)
    {
        std::lock_guard lock(m_mutex);
        m_onFail = std::move(hook);
    }

    std::vector<bool> failures() const { std::lock_guard lock(m_mutex); return m_failures; }
    std::vector<std::int64_t> inputs() const { std::lock_guard lock(m_mutex); return m_inputs; }
    std::vector<std::uint64_t> multiviews() const { std::lock_guard lock(m_mutex); return m_multiviews; }
    std::size_t heard() const
    {
        // One lock covers the three sizes, so the sum belongs to a single moment.
        std::lock_guard lock(m_mutex);
        return m_failures.size() + m_inputs.size() + m_multiviews.size();
    }

private:
    mutable std::mutex m_mutex;
    std::function<void()> m_onFail;
    std::vector<bool> m_failures;  // whether an error came along
    std::vector<std::int64_t> m_inputs;
    std::vector<std::uint64_t> m_multiviews;
};

// Every test runs against the fake library, loaded once per process by the real loader.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs `model` at a fresh address and connects the fixture's connection to it.
    std::shared_ptr<FakeSwitcherDevice> connectTo(FakeSwitcherModel model = studioModel());
    BridgeOutcome<QString> connect(const std::string& address);
    void disconnect();
    std::string nextAddress();

    std::unique_ptr<ATEMBridgeConnection> connection;

private:
    // Counts per fixture object, and googletest builds a new one for each test, so the first
    // address is fake-switcher-1 in each test.
    int m_addresses = 0;
};

// The error's code and message, for compact expectations.
inline std::pair<int, QString> codeAndText(const std::optional<ATEMBridgeError>& error)
{
    // Success reads as code 0 with an empty text, so one comparison covers both cases.
    if (!error)
        return {0, QString()};
    return {error->code(), error->message()};
}

} // namespace velvorn::test
