#pragma once

#include "BMDSwitcherInterfaces.h"

#include <utility>

namespace velvorn {

// One owned reference to a reference-counted switcher object: releases it when dropped.
template <typename T>
class BMDRef {
public:
    BMDRef() = default;
    BMDRef(std::nullptr_t) {}

    // Takes over a reference the caller already owns (an out-parameter, a new object).
    static BMDRef adopt(T* object)
    {
        BMDRef ref;
        ref.m_object = object;
        return ref;
    }

    // Adds a reference of its own.
    static BMDRef retain(T* object)
    {
        if (object)
            object->AddRef();
        return adopt(object);
    }

    BMDRef(const BMDRef& other) : m_object(other.m_object)
    {
        if (m_object)
            m_object->AddRef();
    }
    BMDRef(BMDRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}

    BMDRef& operator=(BMDRef other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    ~BMDRef() { reset(); }

    void reset()
    {
        if (T* object = std::exchange(m_object, nullptr))
            object->Release();
    }

    // For out-parameters: drops what is held and gives the slot to fill.
    T** put()
    {
        reset();
        return &m_object;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

// Asks `object` for interface I; none when it lacks it or answers non-zero.
template <typename I, typename T>
BMDRef<I> bmdQueryInterface(T* object)
{
    if (!object)
        return {};
    void* out = nullptr;
    const HRESULT result = object->QueryInterface(I::kInterfaceId, &out);
    auto ref = BMDRef<I>::adopt(static_cast<I*>(out));
    if (result != S_OK)
        ref.reset();
    return ref;
}

} // namespace velvorn
