/*
 * Keeps one process-wide table, guarded by a mutex, that says which address answers with a device
 * and which one refuses, along with two counters. Tests fill the table through the static
 * functions. The code under test comes in through the exported C function, gets a discovery object
 * and calls ConnectTo on it, which looks the address up in the same table. Installing an address
 * removes its refusal and refusing it removes its device, so an address is in at most one of the
 * two maps.
 */
#include "FakeSwitcherSDK.h"

#include "FakeSwitcherObjects.h"

#include <map>
#include <mutex>

namespace velvorn::fake {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<FakeSwitcherDevice>> devices;
    std::map<std::string, FakeConnectRefusal> refusals;
    int discoveries = 0;
    int connects = 0;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

class FakeDiscovery final : public FakeObject<IBMDSwitcherDiscovery> {
public:
    HRESULT ConnectTo(const char* address, IBMDSwitcher** switcher, BMDSwitcherConnectToFailure* failReason) override
    {
        if (!address || !switcher)
            return E_POINTER;
        *switcher = nullptr;
        // Exactly one of these two is set when the lock is released, because an unknown address
        // also becomes a refusal: E_FAIL with bmdConnectFailureNoResponse.
        std::shared_ptr<FakeSwitcherDevice> device;
        std::optional<FakeConnectRefusal> refusal;
        {
            Registry& r = registry();
            std::lock_guard lock(r.mutex);
            // Counted before the lookup, so refused connects count too; a call with a null
            // argument has already returned and does not.
            ++r.connects;
            if (auto it = r.refusals.find(address); it != r.refusals.end())
                refusal = it->second;
            else if (auto found = r.devices.find(address); found != r.devices.end())
                device = found->second;
            else
                refusal = FakeConnectRefusal{E_FAIL, bmdConnectFailureNoResponse};
        }
        if (refusal) {
            if (refusal->reason && failReason)
                *failReason = *refusal->reason;
            return refusal->result;
        }
        // Runs after the registry's lock is released, so a connect held up here does not block
        // install, reset or the counters.
        device->awaitConnectRelease();
        *switcher = makeFakeSwitcher(std::move(device));
        return S_OK;
    }
};

} // namespace

std::shared_ptr<FakeSwitcherDevice> FakeSwitcherSDK::install(const std::string& address, FakeSwitcherModel model)
{
    auto device = std::make_shared<FakeSwitcherDevice>(std::move(model));
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.refusals.erase(address);
    r.devices[address] = device;
    return device;
}

void FakeSwitcherSDK::refuse(const std::string& address, FakeConnectRefusal refusal)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.devices.erase(address);
    r.refusals[address] = refusal;
}

void FakeSwitcherSDK::reset()
{
    std::map<std::string, std::shared_ptr<FakeSwitcherDevice>> devices;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        // Taken out under the lock but shut down after it: the mutex is not recursive, so a
        // shutdown that led back into this class would otherwise deadlock.
        devices.swap(r.devices);
        r.refusals.clear();
        r.discoveries = 0;
        r.connects = 0;
    }
    for (auto& [address, device] : devices)
        device->shutDown();
}

int FakeSwitcherSDK::discoveryInstancesCreated()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.discoveries;
}

int FakeSwitcherSDK::connectAttempts()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.connects;
}

} // namespace velvorn::fake

extern "C" __attribute__((visibility("default"))) velvorn::IBMDSwitcherDiscovery* GetBMDSwitcherDiscoveryInstance_0013()
{
    using namespace velvorn::fake;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        ++r.discoveries;
    }
    return new FakeDiscovery;
}
