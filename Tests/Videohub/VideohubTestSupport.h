#pragma once

#include "Concurrency/EventStream.h"
#include "Videohub/VideohubClient.h"

#include <ostream>
#include <vector>

namespace velvorn {

// Readable failure output for the router's values.
inline void PrintTo(const SwitcherConnectionState& state, std::ostream* os)
{
    static const char* const names[] = {"disconnected", "connecting", "connected", "connectionLost", "failed"};
    *os << names[int(state.kind)];
    if (!state.reason.isEmpty())
        *os << "(" << state.reason.toStdString() << ")";
}

inline void PrintTo(const VideohubDevice& device, std::ostream* os)
{
    *os << "{" << device.modelName.toStdString() << ", " << device.inputCount << "x" << device.outputCount << ", "
        << device.uniqueId.value_or("-").toStdString() << "}";
}

inline void PrintTo(const VideohubSnapshot& snapshot, std::ostream* os)
{
    *os << "{device ";
    if (snapshot.device)
        PrintTo(*snapshot.device, os);
    else
        *os << "none";
    const auto labels = [os](const char* name, const std::vector<VideohubPortLabel>& list) {
        *os << ", " << name << " [";
        for (const auto& label : list)
            *os << label.index << "='" << label.label.toStdString() << "' ";
        *os << "]";
    };
    labels("inputs", snapshot.inputLabels);
    labels("outputs", snapshot.outputLabels);
    *os << ", routes [";
    for (const auto& route : snapshot.routes)
        *os << route.output << "<-" << route.input << " ";
    *os << "], locks [";
    for (const auto& [output, state] : snapshot.locks)
        *os << output << "=" << rawValue(state).toStdString() << " ";
    *os << "]}";
}

inline void PrintTo(const VideohubClientEvent& event, std::ostream* os)
{
    if (event.kind == VideohubClientEvent::Kind::connectionStateChanged) {
        *os << "state ";
        PrintTo(event.state, os);
    } else {
        *os << "snapshot ";
        PrintTo(event.snapshot, os);
    }
}

inline void PrintTo(const VideohubClientError& error, std::ostream* os)
{
    *os << error.message().toStdString();
}

namespace test {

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

} // namespace test

} // namespace velvorn
