#pragma once

#include "BMDSwitcherInterfaces.h"

#include <atomic>

namespace velvorn {

// Reference counting and interface query of the callback objects the bridge hands to the
// switcher library. Starts with one reference; deletes itself when the last one goes.
template <typename Interface>
class ATEMCallbackObject : public Interface {
public:
    HRESULT QueryInterface(const BMDInterfaceID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == Interface::kInterfaceId || iid == IUnknown::kInterfaceId) {
            AddRef();
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    std::uint32_t AddRef() override { return std::uint32_t(++m_references); }

    std::uint32_t Release() override
    {
        const std::int32_t left = --m_references;
        if (left == 0)
            delete this;
        return std::uint32_t(left);
    }

protected:
    ATEMCallbackObject() = default;
    virtual ~ATEMCallbackObject() = default;

private:
    std::atomic<std::int32_t> m_references = 1;
};

} // namespace velvorn
