#pragma once

#include "BMDRef.h"

#include <QString>

#include <cstdlib>

namespace velvorn {

// Reads whose failure is not reported: the fallback takes the value's place.

template <typename T, typename Object, typename Method, typename... Arguments>
T sdkValueOr(T fallback, Object* object, Method method, Arguments... arguments)
{
    T value = fallback;
    if ((object->*method)(arguments..., &value) != S_OK)
        value = fallback;
    return value;
}

// A text handed out by the library (which the bridge then owns); "" when the read fails
// or hands out none.
template <typename Object, typename Method, typename... Arguments>
QString sdkText(Object* object, Method method, Arguments... arguments)
{
    char* raw = nullptr;
    const HRESULT result = (object->*method)(arguments..., &raw);
    QString text = result == S_OK && raw ? QString::fromUtf8(raw) : QStringLiteral("");
    std::free(raw);
    return text;
}

// A new iterator of interface I from `object`, or none.
template <typename I, typename Object>
BMDRef<I> sdkIterator(Object* object, HRESULT* result = nullptr)
{
    BMDRef<I> iterator;
    const HRESULT answer = object->CreateIterator(I::kInterfaceId, reinterpret_cast<void**>(iterator.put()));
    if (result)
        *result = answer;
    if (answer != S_OK)
        iterator.reset();
    return iterator;
}

// Every item of an iterator, in order.
template <typename Item, typename Iterator>
std::vector<BMDRef<Item>> sdkItems(Iterator* iterator)
{
    std::vector<BMDRef<Item>> items;
    if (!iterator)
        return items;
    for (;;) {
        BMDRef<Item> item;
        if (iterator->Next(item.put()) != S_OK || !item)
            break;
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace velvorn
