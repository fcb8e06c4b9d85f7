#pragma once

#include "ATEM/ATEMSwitcherClient.h"
#include "BMDSwitcherLoader.h"
#include "FakeStudioSwitcher.h"
#include "FakeSwitcherSDK.h"
#include "Support/AsyncTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace velvorn::test {

using fake::FakeSwitcherDevice;
using fake::FakeSwitcherModel;
using fake::FakeSwitcherSDK;
using fake::studioModel;

// The message of the error a task ends with; a task that succeeds fails the test.
template <typename T>
QString failureOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const Error& error) {
        return error.message();
    }
    ADD_FAILURE() << "the operation succeeded";
    return {};
}

// Marks every text it looks up, so a test sees which texts went through the lookup,
// whatever language the machine's user chose.
inline QString testTextLookup(const QString& german)
{
    return QStringLiteral("«%1»").arg(german);
}

inline const QString notConnectedText = QStringLiteral("Nicht mit dem Switcher verbunden.");

// Every test drives a real client over the bridge and the fake switcher library, loaded
// once per process through the ordinary loader.
class ClientTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs `model` at a fresh address, connects, and forgets the connection's events.
    std::shared_ptr<FakeSwitcherDevice> connectTo(FakeSwitcherModel model = studioModel());
    std::string nextAddress();

    // The events yielded so far, taken from the stream.
    std::vector<SwitcherClientEvent> takeEvents();
    // Runs the event loop until `count` events are there, then a little longer to catch
    // any that should not come; returns all that came.
    std::vector<SwitcherClientEvent> waitForEvents(std::size_t count);

    // The writes the switcher received, and forgets them.
    std::vector<std::string> takeWrites();

    std::unique_ptr<ATEMSwitcherClient> client;
    std::shared_ptr<FakeSwitcherDevice> device;

private:
    int m_addresses = 0;
};

// The message of the error a started task ended with; empty when it succeeded.
inline QString failureOf(const StartedTask& task)
{
    if (!task.error)
        return {};
    try {
        std::rethrow_exception(task.error);
    } catch (const Error& error) {
        return error.message();
    } catch (...) {
        ADD_FAILURE() << "not an error of the program";
        return {};
    }
}

// The error of type E a task ends with; a task that succeeds or ends otherwise fails the test.
template <typename E, typename T>
std::optional<E> failureAs(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const E& error) {
        return error;
    } catch (const Error& error) {
        ADD_FAILURE() << "another error: " << error.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "the operation succeeded";
    return std::nullopt;
}

// The bridge's error a task ends with, to see that it came through unchanged.
template <typename T>
std::optional<ATEMBridgeError> bridgeErrorOf(QCoro::Task<T> task)
{
    return failureAs<ATEMBridgeError>(std::move(task));
}

} // namespace velvorn::test
