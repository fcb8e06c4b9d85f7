/*
 * Runs the Videohub, panel and HyperDeck simulators as in-memory fakes, each holding one snapshot
 * that commands edit in place. A command goes through change(), which demands a connection, runs
 * the edit, then yields the snapshot on the event stream and passes it to the observer. Connecting
 * goes through connectNow(), which yields the connection state before the snapshot. The subclasses
 * supply a model's empty state and the edits. No coroutine here awaits anything, so none depends
 * on a turn of the event loop.
 */
#pragma once

#include "HyperDeck/HyperDeckSession.h"
#include "Panel/PanelSession.h"
#include "Videohub/VideohubSession.h"

#include <functional>
#include <memory>
#include <vector>

namespace velvorn::test {

// A simulated device as the sessions see it, in memory on the main thread. It keeps to
// the simulator's shape (connect without `connecting`, announce then observe) and records
// what the session handed over, installed and changed.
template <typename Traits, typename ClientError>
class FakeSimulator : public Traits::Simulator {
public:
    using Snapshot = typename Traits::Snapshot;
    using Model = typename Traits::Model;
    using Event = typename Traits::Event;
    using Device = typename decltype(Snapshot::device)::value_type;
    using Observer = typename Traits::Simulator::Observer;

    ~FakeSimulator() override { *deleted = true; }

    QCoro::Task<SwitcherConnectionState> connectionState() override { co_return SwitcherConnectionState(connection); }
    EventStream<Event>& updates() override { return stream; }
    QCoro::Task<void> disconnect() override
    {
        connection = SwitcherConnectionState::disconnected();
        stream.yield(Event::connectionStateChanged(connection));
        co_return;
    }
    QCoro::Task<Snapshot> currentSnapshot() override { co_return Snapshot(state); }

    // The log entry is copied first because the next line moves the argument away. The stream
    // hears of the new state but the observer does not, unlike after a command.
    void uebernehmen(Snapshot stored) override
    {
        handedOver.push_back(stored);
        state = std::move(stored);
        announce();
    }
    void beobachten(Observer newObserver) override { observer = std::move(newObserver); }
    // Drops the whole previous state for the new model's empty one. It neither checks nor alters
    // the connection.
    void modellWechseln(const Model& modell) override
    {
        models.push_back(modell);
        state = emptyState(modell);
        announce();
        observe();
    }

    Snapshot state;
    SwitcherConnectionState connection;
    EventStream<Event> stream;
    Observer observer;
    std::vector<Snapshot> handedOver;
    std::vector<Model> models;
    int connects = 0;
    // Outlives the simulator, so a test can see that the session deleted it.
    std::shared_ptr<bool> deleted = std::make_shared<bool>(false);

protected:
    // Members are built in declaration order, so state calls emptyStateOf before emptyState moves
    // it away. Declaring emptyState above state would make that call hit an emptied function.
    FakeSimulator(std::function<Snapshot(const Model&)> emptyStateOf, const Model& modell)
        : state(emptyStateOf(modell))
        , emptyState(std::move(emptyStateOf))
    {
    }

    // Success depends on the snapshot alone. With a device it yields connected, announces and
    // returns a copy of the device. Without one, as after uebernehmen() with a snapshot lacking
    // it, it yields failed and throws the same text. The attempt is counted and the observer left
    // out either way.
    QCoro::Task<Device> connectNow()
    {
        ++connects;
        const QString missingModel = QStringLiteral("Dem Simulator fehlt ein Modell.");
        connection = state.device ? SwitcherConnectionState::connected() : SwitcherConnectionState::failed(missingModel);
        stream.yield(Event::connectionStateChanged(connection));
        if (!state.device)
            throw ClientError::connectionFailed(missingModel);
        announce();
        co_return Device(*state.device);
    }

    // A command: needs the connection, then changes the state, announces and observes it.
    QCoro::Task<void> change(std::function<void(Snapshot&)> edit)
    {
        // An exception from here or from edit is kept in the task and surfaces when it is awaited.
        // The announcement and the observer call are then skipped, so nothing is published.
        if (!connection.isConnected())
            throw ClientError::notConnected();
        edit(state);
        announce();
        observe();
        co_return;
    }

    void announce() { stream.yield(Event::snapshotChanged(state)); }
    void observe()
    {
        if (observer)
            observer(state);
    }

private:
    std::function<Snapshot(const Model&)> emptyState;
};

// Labels and routes are appended without looking for an existing entry: naming input 3 twice
// leaves two labels for index 3, in call order.
class FakeVideohubSimulator final : public FakeSimulator<VideohubSessionTraits, VideohubClientError> {
public:
    explicit FakeVideohubSimulator(const VideohubModell& modell) : FakeSimulator(emptyStateOf, modell) {}

    static VideohubSnapshot emptyStateOf(const VideohubModell& modell)
    {
        VideohubSnapshot snapshot;
        snapshot.device = VideohubDevice{modell.name, modell.inputCount, modell.outputCount, std::nullopt};
        return snapshot;
    }

    QCoro::Task<VideohubDevice> connect(QString, quint16, StopToken) override { return connectNow(); }
    QCoro::Task<void> setInputLabel(std::int64_t index, QString label) override
    {
        return change([=](VideohubSnapshot& s) { s.inputLabels.push_back({index, label}); });
    }
    QCoro::Task<void> setOutputLabel(std::int64_t index, QString label) override
    {
        return change([=](VideohubSnapshot& s) { s.outputLabels.push_back({index, label}); });
    }
    QCoro::Task<void> setRoute(std::int64_t output, std::int64_t toInput) override
    {
        return change([=](VideohubSnapshot& s) { s.routes.push_back({output, toInput}); });
    }
    QCoro::Task<void> setLock(std::int64_t output, VideohubLockState lock) override
    {
        // The qualified name is needed because the member setLock hides the free function of the
        // same name inside the class.
        return change([=](VideohubSnapshot& s) { velvorn::setLock(s.locks, output, lock); });
    }
};

// Button commands append a fresh button carrying just the value set, so a kind and then a port for
// index 5 give two entries, not one merged button.
class FakePanelSimulator final : public FakeSimulator<PanelSessionTraits, PanelClientError> {
public:
    explicit FakePanelSimulator(const PanelModell& modell) : FakeSimulator(emptyStateOf, modell) {}

    static PanelSnapshot emptyStateOf(const PanelModell& modell)
    {
        PanelSnapshot snapshot;
        snapshot.device = PanelDevice{};
        snapshot.device->model = modell.name;
        snapshot.device->inputsAcross = modell.tastenQuer;
        snapshot.device->inputsDown = modell.tastenHoch;
        return snapshot;
    }

    QCoro::Task<PanelDevice> connect(QString, quint16, StopToken) override { return connectNow(); }
    QCoro::Task<void> setButtonKind(std::int64_t index, PanelButtonKind kind) override
    {
        return change([=](PanelSnapshot& s) {
            PanelButton button;
            button.index = index;
            button.kind = kind;
            s.buttons.push_back(button);
        });
    }
    QCoro::Task<void> setButtonPort(std::int64_t index, PanelLevel level, std::int64_t port) override
    {
        return change([=](PanelSnapshot& s) {
            PanelButton button;
            button.index = index;
            button.port(level) = port;
            s.buttons.push_back(button);
        });
    }
    QCoro::Task<void> setTakeMode(std::int64_t value) override
    {
        return change([=](PanelSnapshot& s) { s.settings.takeMode = value; });
    }
    QCoro::Task<void> setBacklight(std::int64_t value) override
    {
        return change([=](PanelSnapshot& s) { s.settings.backlight = value; });
    }
    QCoro::Task<void> setDestinationBacklight(std::int64_t value) override
    {
        return change([=](PanelSnapshot& s) { s.settings.destinationBacklight = value; });
    }
};

class FakeHyperDeckSimulator final : public FakeSimulator<HyperDeckSessionTraits, HyperDeckClientError> {
public:
    static inline const QString token = QStringLiteral("ab12cd34");

    explicit FakeHyperDeckSimulator(const HyperDeckModell& modell) : FakeSimulator(emptyStateOf, modell) {}

    // Slots are numbered from 1 across both kinds of bay: two ssdEinschuebe and one sdEinschuebe
    // give slots 1, 2 and 3.
    static HyperDeckSnapshot emptyStateOf(const HyperDeckModell& modell)
    {
        HyperDeckSnapshot snapshot;
        snapshot.device = HyperDeckDevice{};
        snapshot.device->model = modell.name;
        snapshot.device->slotCount = modell.ssdEinschuebe + modell.sdEinschuebe;
        for (std::int64_t id = 1; id <= snapshot.device->slotCount; ++id)
            snapshot.slotList.push_back(HyperDeckSlot::withId(id));
        return snapshot;
    }

    using HyperDeckClient::play;
    using HyperDeckClient::record;

    QCoro::Task<HyperDeckDevice> connect(QString, quint16) override { return connectNow(); }
    QCoro::Task<> refresh() override { return change([](HyperDeckSnapshot&) {}); }
    QCoro::Task<> setRemoteEnabled(bool enabled) override
    {
        return change([=](HyperDeckSnapshot& s) { s.remoteEnabled = enabled; });
    }
    // Declaring play here hides the base's overloads of that name, so the using declaration above
    // brings them back; record is treated alike. Both flags are ignored, and a call without a clip
    // clears the clip id.
    QCoro::Task<> play(std::optional<std::int64_t> clipId, std::optional<bool>, std::optional<bool>) override
    {
        return change([=](HyperDeckSnapshot& s) {
            s.transport.status = QStringLiteral("play");
            s.transport.clipId = clipId;
        });
    }
    QCoro::Task<> stop() override
    {
        return change([](HyperDeckSnapshot& s) { s.transport.status = QStringLiteral("stopped"); });
    }
    QCoro::Task<> gotoClip(std::int64_t clipId) override
    {
        return change([=](HyperDeckSnapshot& s) { s.transport.clipId = clipId; });
    }
    QCoro::Task<> record(std::optional<QString> name) override
    {
        return change([=](HyperDeckSnapshot& s) {
            s.transport.status = QStringLiteral("record");
            // The id is the list size before the insertion plus one, so with two clips present the
            // new one gets 3. Without a name no clip is added.
            if (name)
                s.clips.push_back(HyperDeckClip{std::int64_t(s.clips.size()) + 1, *name, {}, {}});
        });
    }
    QCoro::Task<> selectSlot(std::int64_t slotId) override
    {
        return change([=](HyperDeckSnapshot& s) { s.transport.slotId = slotId; });
    }
    QCoro::Task<> identify(bool) override { return change([](HyperDeckSnapshot&) {}); }
    // Bypasses change() because it returns a value and leaves the snapshot untouched, hence its
    // own connection check. The arguments are ignored.
    QCoro::Task<QString> prepareFormat(std::int64_t, HyperDeckFileSystem, QString) override
    {
        if (!connection.isConnected())
            throw HyperDeckClientError::notConnected();
        co_return QString(token);
    }
    QCoro::Task<> confirmFormat(QString given) override
    {
        // The token is checked inside the edit, after the connection. A wrong one throws before
        // the clips are cleared, so the state stays as it was and is not published.
        return change([given](HyperDeckSnapshot& s) {
            if (given != token)
                throw HyperDeckClientError::invalidToken();
            s.clips.clear();
        });
    }

    // Attaching adds slot "USB-C" after the others; removing takes it away again.
    void usbCPlatteSetzen(bool angeschlossen) override
    {
        usbCalls.push_back(angeschlossen);
        // Erasing first keeps the disk single when it is attached twice, and keeps its id steady:
        // with three other slots it is slot 4 both times. No connection is needed.
        erase_if(state.slotList, [](const HyperDeckSlot& slot) { return slot.volumeName == u"USB-C"; });
        if (angeschlossen) {
            HyperDeckSlot disk = HyperDeckSlot::withId(std::int64_t(state.slotList.size()) + 1);
            disk.status = QStringLiteral("mounted");
            disk.volumeName = QStringLiteral("USB-C");
            state.slotList.push_back(disk);
        }
        announce();
        observe();
    }

    std::vector<bool> usbCalls;
};

} // namespace velvorn::test
