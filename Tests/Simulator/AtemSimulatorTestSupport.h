#pragma once

#include "Simulator/AtemModelle.h"
#include "Simulator/SimulierterAtem.h"
#include "Switcher/SwitcherClientError.h"

#include "Support/AsyncTest.h"
#include "Support/ConnectionStatePrinter.h"
#include "Support/EventStreamTest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace velvorn {

inline void PrintTo(const SwitcherClientEvent& event, std::ostream* os)
{
    static const char* const names[] = {"connectionStateChanged", "macroPlaybackChanged", "multiviewChanged",
                                        "streamingStatusChanged", "recordingStatusChanged", "inputsChanged",
                                        "macrosChanged", "tallyChanged"};
    *os << names[int(event.kind())];
    if (event.kind() == SwitcherClientEvent::Kind::multiviewChanged)
        *os << "(" << event.multiviewIndex() << ")";
    if (event.kind() == SwitcherClientEvent::Kind::connectionStateChanged) {
        *os << "(";
        PrintTo(event.connectionState(), os);
        *os << ")";
    }
}

namespace test {

inline const AtemModell& katalogModell(const QString& name)
{
    for (const AtemModell& row : AtemModelle::alle()) {
        if (row.name == name)
            return row;
    }
    throw std::runtime_error("no catalogue row " + name.toStdString());
}

inline AtemAusstattung katalogAusstattung(const QString& name)
{
    return AtemModelle::ausstattung(katalogModell(name));
}

// The message of the SwitcherClientError the task ends with; empty when it succeeds.
template <typename T>
QString fehlerVon(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const SwitcherClientError& error) {
        return error.message();
    }
    return {};
}

// A simulator that records every state its callback receives.
struct BeobachteterAtem {
    explicit BeobachteterAtem(const AtemAusstattung& ausstattung) : atem(ausstattung)
    {
        atem.beobachten([this](SimulierterAtem::Stand stand) { gemeldet.push_back(std::move(stand)); });
    }

    void verbinden()
    {
        runTask(atem.connect(QString()));
        drainEvents(atem.updates());
    }

    std::vector<SwitcherClientEvent> ereignisse() { return drainEvents(atem.updates()); }

    SimulierterAtem atem;
    std::vector<SimulierterAtem::Stand> gemeldet;
};

inline SwitcherClientEvent multiviewChanged(std::int64_t index)
{
    return SwitcherClientEvent::multiviewChanged(index);
}

inline SwitcherClientEvent inputsChanged()
{
    return SwitcherClientEvent::inputsChanged();
}

} // namespace test
} // namespace velvorn
