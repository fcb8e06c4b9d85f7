#pragma once

#include "AppState/AppStateFixture.h"
#include "FakeSwitcherClient.h"
#include "Simulator/AtemModelle.h"

#include <QPointer>

#include <vector>

namespace velvorn::test {

// An application state whose real switchers are fakes the test can reach, in the order
// they were added.
class SheetTest : public AppStateTest {
protected:
    SheetTest()
    {
        wiring.switcherClient = [this] {
            auto client = std::make_shared<FakeSwitcherClient>();
            client->script.inputs = {
                {1, QStringLiteral("Kamera 1"), QStringLiteral("CAM1"), SwitcherPortType::external, true},
                {2, QStringLiteral("Kamera 2"), QStringLiteral("CAM2"), SwitcherPortType::externalDirect, true},
                {1000, QStringLiteral("Color Bars"), QStringLiteral("BARS"), SwitcherPortType::colorBars, true},
            };
            clients.push_back(client);
            return client;
        };
    }

    void TearDown() override
    {
        AppStateTest::TearDown();
        clients.clear();
    }

    ATEMSession* connectedSwitcher(const QString& name, const QString& host)
    {
        ATEMSession* atem = state->addATEM(host, name, QString());
        runTask(atem->connect());
        EXPECT_TRUE(waitUntil([&] { return atem->state().isConnected() && !atem->inputs().empty(); }));
        return atem;
    }

    ATEMSession* simulatedSwitcher(const QString& name)
    {
        ATEMSession* sim = state->addATEMSimulator(AtemModelle::ausstattung(AtemModelle::voreinstellung()), name);
        EXPECT_TRUE(waitUntil([&] { return sim->state().isConnected() && !sim->inputs().empty(); }));
        return sim;
    }

    std::vector<std::shared_ptr<FakeSwitcherClient>> clients;
};

} // namespace velvorn::test
