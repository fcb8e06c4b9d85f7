#pragma once

#include "Concurrency/EventStream.h"
#include "HyperDeck/HyperDeckClientError.h"
#include "HyperDeck/HyperDeckClientEvent.h"
#include "HyperDeck/HyperDeckModels.h"
#include "Models/SwitcherConnectionState.h"

#include <QCoroTask>

#include <cstdint>
#include <optional>

namespace velvorn {

// How a session drives one recorder, real or simulated. All operations run on the main
// thread and interleave only at co_await. Every command may throw HyperDeckClientError;
// without a connection to use it throws notConnected.
//
// Arguments are taken by value: a coroutine must own what it reads after suspending.
// An implementation that overrides play() or record() brings the convenience overloads
// back into scope with `using HyperDeckClient::play; using HyperDeckClient::record;`.
class HyperDeckClient {
public:
    virtual ~HyperDeckClient() = default;

    // The client's present view, without contacting the device.
    virtual QCoro::Task<SwitcherConnectionState> connectionState() = 0;
    // One stream per client for its whole life; never finished.
    virtual EventStream<HyperDeckClientEvent>& updates() = 0;

    // Returns once the client counts as connected; throws connectionFailed otherwise, or
    // CancellationError when a disconnect or a newer connect overtook this one.
    virtual QCoro::Task<HyperDeckDevice> connect(QString host, quint16 port) = 0;
    // Never fails; leaves the client disconnected.
    virtual QCoro::Task<void> disconnect() = 0;
    virtual QCoro::Task<HyperDeckSnapshot> currentSnapshot() = 0;

    virtual QCoro::Task<void> refresh() = 0;
    virtual QCoro::Task<void> setRemoteEnabled(bool enabled) = 0;
    virtual QCoro::Task<void> play(std::optional<std::int64_t> clipId, std::optional<bool> loop,
                                   std::optional<bool> singleClip) = 0;
    virtual QCoro::Task<void> stop() = 0;
    virtual QCoro::Task<void> gotoClip(std::int64_t clipId) = 0;
    virtual QCoro::Task<void> record(std::optional<QString> name) = 0;
    virtual QCoro::Task<void> selectSlot(std::int64_t slotId) = 0;
    virtual QCoro::Task<void> identify(bool enabled) = 0;
    // First step of formatting; returns the token that confirmFormat() needs.
    virtual QCoro::Task<QString> prepareFormat(std::int64_t slotId, HyperDeckFileSystem fileSystem,
                                               QString volumeName) = 0;
    virtual QCoro::Task<void> confirmFormat(QString token) = 0;

    QCoro::Task<void> play() { return play(std::nullopt, std::nullopt, std::nullopt); }
    QCoro::Task<void> play(std::int64_t clipId) { return play(clipId, std::nullopt, std::nullopt); }
    QCoro::Task<void> record() { return record(std::optional<QString>()); }
};

} // namespace velvorn
