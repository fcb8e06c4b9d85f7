#pragma once

#include "FakeSwitcherDevice.h"
#include "FakeSwitcherModel.h"

#include <memory>
#include <string>

namespace velvorn::fake {

// The test control of the fake switcher library: which switcher answers at which
// address. The library exports the same discovery entry as a real one, so the bridge
// reaches it through the ordinary loader.
class FakeSwitcherSDK {
public:
    // A switcher at `address`; connects to it get a switcher object for the returned device.
    static std::shared_ptr<FakeSwitcherDevice> install(const std::string& address, FakeSwitcherModel model);

    // Connects to `address` fail as given. An address nobody installed or refused gets no
    // answer ('cfnr').
    static void refuse(const std::string& address, FakeConnectRefusal refusal);

    // Shuts every device down and forgets all addresses.
    static void reset();

    static int discoveryInstancesCreated();
    static int connectAttempts();
};

} // namespace velvorn::fake
