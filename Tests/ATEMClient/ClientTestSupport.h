#pragma once

#include "ATEM/ATEMSwitcherClient.h"
#include "BMDSwitcherLoader.h"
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

// A small studio: two cameras, a media player, a SuperSource with four boxes, an aux
// output, two multiviews of ten windows, three macro slots (one empty), streaming,
// recording, a media pool of three stills and two media players.
FakeSwitcherModel studioModel();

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

// A task left running on the event loop, whose end a test can wait for.
template <typename T>
struct RunningTask {
    std::shared_ptr<detail::TaskOutcome<T>> outcome;
    QCoro::Task<void> driver;

    bool done() const { return outcome->done; }
    // The message of the error it ended with; empty when it succeeded.
    QString failure() const
    {
        if (!outcome->error)
            return {};
        try {
            std::rethrow_exception(outcome->error);
        } catch (const Error& error) {
            return error.message();
        }
    }
};

template <typename T>
RunningTask<T> startTask(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<detail::TaskOutcome<T>>();
    auto driver = detail::drive(std::move(task), outcome);
    return {outcome, std::move(driver)};
}

// The bridge's error a task ends with, to see that it came through unchanged.
template <typename T>
std::optional<ATEMBridgeError> bridgeErrorOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const ATEMBridgeError& error) {
        return error;
    } catch (const Error& error) {
        ADD_FAILURE() << "not a bridge error: " << error.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "the operation succeeded";
    return std::nullopt;
}

} // namespace velvorn::test
