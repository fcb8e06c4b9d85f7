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

// The one place that knows how an event holds its snapshot.
template <typename Event>
const auto& snapshotOf(const Event& event)
{
    return event.snapshot();
}

// The error a call fails with; a call that does not fail fails the test.
template <typename E, typename T>
E failureOf(QCoro::Task<T> task)
{
    try {
        test::runTask(std::move(task));
    } catch (const E& error) {
        return error;
    }
    ADD_FAILURE() << "the call did not fail";
    throw std::logic_error("the call did not fail");
}

// Every state handed to a change callback, in order.
template <typename Stand>
struct Rueckmeldungen {
    std::vector<Stand> staende;

    auto beobachter()
    {
        return [this](const Stand& stand) { staende.push_back(stand); };
    }
};

} // namespace simtest

} // namespace velvorn
