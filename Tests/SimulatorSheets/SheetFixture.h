#pragma once

#include "AppState/AppStateFixture.h"
#include "FakeSwitcherClient.h"
#include "FakeTcpDevice.h"
#include "Simulator/AtemModelle.h"

#include <QPointer>

#include <vector>

namespace velvorn::test {

// An application state whose real switchers are fakes the test can reach, in the order
// they were added. Real switchers stand at loopback addresses: the hidden router of a
// connected switcher finds a router on 127.0.0.1 there, or is refused at once.
class SheetTest : public AppStateTest {
protected:
    SheetTest()
    {
        kreuzschiene.setGreeting("PROTOCOL PREAMBLE:\nVersion: 2.8\n\nVIDEOHUB DEVICE:\nDevice present: true\n"
                                 "Model name: Smart Videohub 12x12\nVideo inputs: 12\nVideo outputs: 12\n\n");
        kreuzschiene.setResponder("\n\n", [](const QByteArray&) { return QByteArray("ACK\n\n"); });
        wiring.geraetePort = [this](DeviceGroup) { return kreuzschiene.port(); };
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
        spinFor(std::chrono::milliseconds(30));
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

    FakeTcpDevice kreuzschiene;
    std::vector<std::shared_ptr<FakeSwitcherClient>> clients;
};

} // namespace velvorn::test
