/*
 * Prints HyperDeck states and events as readable text in failed GoogleTest comparisons, where
 * PrintTo is found through the namespace of its argument, and collects the states simulators
 * report.
 */
#pragma once

#include "HyperDeck/HyperDeckClient.h"
#include "Panel/PanelPrinting.h"
#include "Support/AsyncTest.h"
#include "Support/EventStreamTest.h"
#include "Videohub/VideohubTestSupport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace velvorn {

inline void PrintTo(const HyperDeckSnapshot& snapshot, std::ostream* out)
{
    *out << QJsonDocument(snapshot.toJson()).toJson(QJsonDocument::Compact).toStdString();
}

inline void PrintTo(const HyperDeckClientEvent& event, std::ostream* out)
{
    if (event.kind == HyperDeckClientEvent::Kind::snapshotChanged) {
        *out << "snapshot ";
        PrintTo(event.snapshot(), out);
        return;
    }
    *out << "state ";
    PrintTo(event.state, out);
}

namespace simtest {

// Every state handed to a change callback, in order.
template <typename Stand>
struct Rueckmeldungen {
    std::vector<Stand> staende;

    auto beobachter()
    {
        // The lambda keeps a pointer to this object, so it must neither move nor be destroyed
        // while a simulator can still call back.
        return [this](const Stand& stand) { staende.push_back(stand); };
    }
};

} // namespace simtest

} // namespace velvorn
