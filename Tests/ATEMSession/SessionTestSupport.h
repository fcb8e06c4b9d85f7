#pragma once

#include "ATEM/ATEMSession.h"
#include "FakeSwitcherClient.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"
#include "Support/AsyncTest.h"
#include "Support/ConnectionStatePrinter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace velvorn::test {

inline const QString notConnectedText = QStringLiteral("Nicht mit dem Switcher verbunden.");

// A layout that names only its multiview.
inline MultiviewLayout multiviewWithIndex(std::int64_t index)
{
    MultiviewLayout layout;
    layout.multiviewIndex = index;
    return layout;
}

// The names of the members called, in order.
std::vector<QString> memberNames(const std::vector<FakeSwitcherClient::Call>& calls);
// The calls of the full refresh, in their fixed order.
std::vector<QString> fullRefreshCalls();

// What a simulated session wrote to its store, and how many calls its simulator had had
// by then.
struct StoreWrite {
    QUuid id;
    SimulierterAtemStand stand;
    std::size_t callsBefore;
};

// A session over a fake client (or a fake standing in for a simulator) with a German text
// lookup, and the calls of its two callbacks counted.
class SessionTest : public ::testing::Test {
protected:
    // Lets the listening tasks of the test's sessions end before the process does: each
    // ends once its client's stream is finished and the event loop resumes it.
    void TearDown() override;

    // A real switcher's session over `fake`.
    std::unique_ptr<ATEMSession> makeSession(QString host = QStringLiteral("10.0.0.1"), QString customName = {},
                                             QString discoveredName = {});
    // A simulated switcher's session of an equipment named `modellName`, over a new fake
    // (`simulated`, its script prepared by `prepare`) that stands in for the simulator; what
    // it stores goes to `storeWrites`.
    std::unique_ptr<ATEMSession> makeSimulatedSession(std::optional<SimulierterAtemStand> saved = std::nullopt,
                                                      std::function<void(FakeSwitcherClient&)> prepare = {},
                                                      QString modellName = QStringLiteral("ATEM Mini Pro"),
                                                      QString customName = {});
    // Lets the session's tasks start and the events buffered so far be handled.
    void settle();
    // Connects the session and waits until its listening task has seen the connection.
    void connectSession(ATEMSession& session);

    std::shared_ptr<FakeSwitcherClient> fake = std::make_shared<FakeSwitcherClient>();
    FakeSwitcherClient* simulated = nullptr; // owned by the simulated session
    std::vector<StoreWrite> storeWrites;
    Localization texts{std::make_shared<MemoryPreferencesStore>(), QStringList{QStringLiteral("de")}};
    int onChangeCalls = 0;
    int stateChangeCalls = 0;

private:
    void watch(ATEMSession& session);
};

} // namespace velvorn::test
