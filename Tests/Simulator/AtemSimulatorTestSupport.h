/*
 * Gives the simulator tests plain text to compare in place of coroutine results and thrown errors.
 * A client call is wrapped by aufruf and runs once a client is passed in; alsText awaits it and
 * picks the beschrieben overload for its result type, and ausgang turns a SwitcherClientError into
 * text as well. Events take a separate path: they wait in the client's stream until a test drains
 * them, so earlier ones must be drained before the step under test.
 */
#pragma once

#include "Simulator/AtemModelle.h"
#include "Simulator/SimulierterAtem.h"
#include "Switcher/SwitcherClientError.h"

#include "Support/AsyncTest.h"
#include "Support/ConnectionStatePrinter.h"
#include "Support/EventStreamTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>

namespace velvorn {

// GoogleTest finds this overload through the event's namespace, so it has to stay in velvorn
// rather than in test.
inline void PrintTo(const SwitcherClientEvent& event, std::ostream* os)
{
    // Indexed by the numeric value of the kind without a range check, so the order must match
    // Kind, and a new kind needs its entry here.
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

// Returns a reference into the list that alle() hands out, not a copy. An unknown name throws, so
// a misspelt one ends the test with that name in the message.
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

// A simulator that records every state its callback receives.
struct BeobachteterAtem {
    explicit BeobachteterAtem(const AtemAusstattung& ausstattung) : atem(ausstattung)
    {
        // The callback keeps this object's address, so the object must not move while atem can
        // still report.
        atem.beobachten([this](SimulierterAtem::Stand stand) { gemeldet.push_back(std::move(stand)); });
    }

    void verbinden()
    {
        // Drops the events of connecting, so that ereignisse() afterwards shows only what the test
        // itself caused.
        runTask(atem.connect(QString()));
        drainEvents(atem.updates());
    }

    std::vector<SwitcherClientEvent> ereignisse() { return drainEvents(atem.updates()); }

    SimulierterAtem atem;
    std::vector<SimulierterAtem::Stand> gemeldet;
};

// A result as comparable text: numbers and names as they are, lists by their length.
inline QString beschrieben(std::int64_t value) { return QString::number(value); }
inline QString beschrieben(const QString& value) { return value; }
// Connecting and failed states also read "getrennt", since only isConnected() counts.
inline QString beschrieben(const SwitcherConnectionState& state) { return state.isConnected() ? "verbunden" : "getrennt"; }
template <typename T>
QString beschrieben(const std::vector<T>& list) { return QString::number(list.size()) + " Einträge"; }
inline QString beschrieben(const MultiviewLayout& layout) { return "Multiview " + QString::number(layout.multiviewIndex); }
inline QString beschrieben(const MediaPoolInfo& pool)
{
    // A slot counts as empty only when it is both invalid and unnamed.
    return QStringLiteral("%1×%2, %3 leere Standbilder")
        .arg(pool.frameWidth)
        .arg(pool.frameHeight)
        .arg(std::count_if(pool.stillSlots.begin(), pool.stillSlots.end(),
                           [](const MediaPoolSlot& s) { return !s.isValid && s.name.isEmpty(); }));
}
inline QString beschrieben(const MacroPlaybackState& state)
{
    // Tests whether an index is present, not its value, so macro 0 reads "läuft 0".
    return state.runningIndex ? "läuft " + QString::number(*state.runningIndex) : QStringLiteral("ruht");
}
inline QString beschrieben(const StreamingStatus& status) { return status == StreamingStatus{} ? "ruht" : "aktiv"; }
inline QString beschrieben(const RecordingStatus& status) { return status == RecordingStatus{} ? "ruht" : "aktiv"; }
inline QString beschrieben(const StreamingSettings& s)
{
    return QStringLiteral("%1 %2").arg(s.videoBitrateBitsPerSecond).arg(s.audioBitrateBitsPerSecond);
}
inline QString beschrieben(const RecordingSettings& s) { return "Präfix " + s.filenamePrefix; }

template <typename T>
QCoro::Task<QString> alsText(QCoro::Task<T> task)
{
    // A void result has nothing to describe and becomes the empty string; an error passes through
    // co_await to the caller.
    if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        co_return QString();
    } else {
        co_return beschrieben(co_await std::move(task));
    }
}

// Runs one call; its result text, or the German message of its error.
inline QString ausgang(QCoro::Task<QString> task)
{
    try {
        // Only SwitcherClientError becomes text; another exception leaves the function and fails
        // the test.
        return runTask(std::move(task));
    } catch (const SwitcherClientError& error) {
        return "Fehler: " + error.message();
    }
}

// A call of one client member whose result is turned into text.
template <typename F>
auto aufruf(F f)
{
    return [f](auto& client) { return alsText(f(client)); };
}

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
