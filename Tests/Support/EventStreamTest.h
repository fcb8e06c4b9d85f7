#pragma once

#include "Concurrency/EventStream.h"

#include <vector>

namespace velvorn::test {

// Takes every event the stream holds right now, without waiting.
template <typename T>
std::vector<T> drainEvents(EventStream<T>& stream)
{
    std::vector<T> events;
    for (;;) {
        auto next = stream.next();
        if (!next.await_ready())
            break;
        auto event = next.await_resume();
        if (!event)
            break;
        events.push_back(std::move(*event));
    }
    return events;
}

} // namespace velvorn::test
