#pragma once

#include "FakeSwitcherDevice.h"

#include <atomic>
#include <memory>
#include <vector>

namespace velvorn::fake {

// Reference counting and interface queries shared by every object of the fake library.
template <typename I>
class FakeObject : public I {
public:
    HRESULT QueryInterface(const BMDInterfaceID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid == I::kInterfaceId || iid == IUnknown::kInterfaceId) {
            AddRef();
            *object = static_cast<I*>(this);
            return S_OK;
        }
        *object = otherInterface(iid);
        return *object ? S_OK : E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++m_references; }
    std::uint32_t Release() override
    {
        const std::uint32_t left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~FakeObject() = default;

    // A new reference to another interface of the same switcher part, or null.
    virtual void* otherInterface(const BMDInterfaceID&) { return nullptr; }

private:
    std::atomic<std::uint32_t> m_references = 1;
};

// A frame of pixel memory handed out by the media pool.
class FakeFrame final : public FakeObject<IBMDSwitcherFrame> {
public:
    FakeFrame(std::uint32_t width, std::uint32_t height, std::int32_t memoryRowBytes,
              std::int32_t reportedRowBytes, bool withMemory);

    HRESULT GetBytes(void** buffer) override;
    HRESULT GetRowBytes(std::int32_t* rowBytes) override;

    std::uint32_t width() const { return m_width; }
    std::uint32_t height() const { return m_height; }
    std::int32_t memoryRowBytes() const { return m_memoryRowBytes; }
    const std::vector<std::uint8_t>& memory() const { return m_memory; }

    static constexpr std::uint8_t kUntouched = 0xEE;  // what fresh memory holds

private:
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::int32_t m_memoryRowBytes;
    std::int32_t m_reportedRowBytes;
    bool m_withMemory;
    std::vector<std::uint8_t> m_memory;
};

// The switcher object a connect hands out; every other object is reached from it.
IBMDSwitcher* makeFakeSwitcher(std::shared_ptr<FakeSwitcherDevice> device);

} // namespace velvorn::fake
