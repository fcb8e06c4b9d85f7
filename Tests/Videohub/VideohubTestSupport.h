/*
 * Lets GoogleTest print router values as text when an expectation fails. It finds each PrintTo by
 * argument-dependent lookup, so the overloads must stay in the namespace of their types. They
 * build on each other: an event prints its state or its snapshot, and a snapshot prints its
 * device, so the inner overloads come first.
 */
#pragma once

#include "Support/ConnectionStatePrinter.h"
#include "Support/EventStreamTest.h"
#include "Videohub/VideohubClient.h"

#include <ostream>
#include <vector>

namespace velvorn {

// Readable failure output for the router's values.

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
    // Quotes around the label make empty text and outer spaces visible.
    const auto labels = [os](const char* name, const ChunkedList<VideohubPortLabel>& list) {
        *os << ", " << name << " [";
        for (const auto& label : list)
            *os << label.index << "='" << label.label.toStdString() << "' ";
        *os << "]";
    };
    labels("inputs", snapshot.inputLabels);
    labels("outputs", snapshot.outputLabels);
    *os << ", routes [";
    // Output comes first: input 11 on output 0 prints as "0<-11".
    for (const auto& route : snapshot.routes)
        *os << route.output << "<-" << route.input << " ";
    *os << "], locks [";
    for (const auto& [output, state] : snapshot.locks)
        *os << output << "=" << rawValue(state).toStdString() << " ";
    *os << "]}";
}

inline void PrintTo(const VideohubClientEvent& event, std::ostream* os)
{
    // Every other kind is printed as a snapshot, so a new kind without one needs its own branch.
    if (event.kind == VideohubClientEvent::Kind::connectionStateChanged) {
        *os << "state ";
        PrintTo(event.state, os);
    } else {
        *os << "snapshot ";
        PrintTo(event.snapshot(), os);
    }
}

inline void PrintTo(const VideohubClientError& error, std::ostream* os)
{
    *os << error.message().toStdString();
}

} // namespace velvorn
