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

// The names of the members called, in order.
std::vector<QString> memberNames(const std::vector<FakeSwitcherClient::Call>& calls);
// The calls of the full refresh, in their fixed order.
std::vector<QString> fullRefreshCalls();

// Equipment of a simulated switcher, known to the session by its model name only.
class TestEquipment final : public SimulatorEquipment {
public:
    explicit TestEquipment(QString modellName) : m_modellName(std::move(modellName)) {}
    QString modellName() const override { return m_modellName; }

private:
    QString m_modellName;
};

// A simulator over a fake client, with a store that counts what is written to it.
// Like the simulated switcher, putting a stored state back announces the inputs and
// every multiview, and an equipment change announces them and reports the change.
class TestSimulator final : public ATEMSimulatorAccess {
public:
    struct Step {
        QString name;
        std::size_t clientCallsBefore; // how many client calls came before this step

        friend bool operator==(const Step&, const Step&) = default;
    };

    explicit TestSimulator(bool hasStoredState) : m_hasStoredState(hasStoredState) {}

    std::shared_ptr<FakeSwitcherClient> fake = std::make_shared<FakeSwitcherClient>();
    std::vector<Step> steps;
    std::vector<QUuid> storeWrites; // the id of each write
    std::vector<QString> equipmentChanges;

    // A change the simulator makes on its own: its callback stores it, if still wanted.
    void change();

    std::shared_ptr<SwitcherClient> client() const override { return fake; }
    QCoro::Task<bool> restoreStoredState() override;
    QCoro::Task<void> storeEveryChange(QUuid id, std::function<bool()> wanted) override;
    QCoro::Task<void> storeCurrentState(QUuid id) override;
    QCoro::Task<void> changeEquipment(SimulatorEquipmentPtr equipment) override;

private:
    void step(const QString& name) { steps.push_back({name, fake->calls().size()}); }
    void announceInputsAndMultiviews();

    bool m_hasStoredState;
    std::optional<QUuid> m_observedId;
    std::function<bool()> m_wanted;
};

// A session over a fake client (or a test simulator) with a German text lookup, and the
// calls of its two callbacks counted.
class SessionTest : public ::testing::Test {
protected:
    // Lets the listening tasks of the test's sessions end before the process does: each
    // ends once its client's stream is finished and the event loop resumes it.
    void TearDown() override;

    // A real switcher's session over `fake`.
    std::unique_ptr<ATEMSession> makeSession(QString host = QStringLiteral("10.0.0.1"), QString customName = {},
                                             QString discoveredName = {});
    // A simulated switcher's session over `simulator`.
    std::unique_ptr<ATEMSession> makeSimulatedSession(std::shared_ptr<TestSimulator> simulator,
                                                      QString modellName = QStringLiteral("ATEM Mini Pro"),
                                                      QString customName = {});
    // Lets the session's tasks start and the events buffered so far be handled.
    void settle();
    // Connects the session and waits until its listening task has seen the connection.
    void connectSession(ATEMSession& session);

    std::shared_ptr<FakeSwitcherClient> fake = std::make_shared<FakeSwitcherClient>();
    Localization texts{std::make_shared<MemoryPreferencesStore>(), QStringList{QStringLiteral("de")}};
    int onChangeCalls = 0;
    int stateChangeCalls = 0;

private:
    void watch(ATEMSession& session);
};

} // namespace velvorn::test
