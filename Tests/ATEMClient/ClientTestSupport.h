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
    const std::optional<Error> error = errorOf<Error>(std::move(task));
    EXPECT_TRUE(error) << "the operation succeeded";
    return error ? error->message() : QString();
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

} // namespace velvorn::test
