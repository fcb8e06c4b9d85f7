#pragma once

#include <QUuid>

#include <functional>
#include <memory>

namespace velvorn {

// How a session of a simulated entry gets its simulator and where the simulator's changes
// go. `make` builds the simulator of a model; left empty, the session makes the
// application's own simulator of its kind (tests put a stand-in here). `store` keeps a
// changed state under the session's id (the simulator store's writer); it runs on the main
// thread inside the changing call. The application state hands the same wiring to every
// session of one device kind.
template <typename Simulator, typename Model, typename Snapshot>
struct SimulatorWiring {
    std::function<std::unique_ptr<Simulator>(const Model& modell)> make;
    std::function<void(const QUuid& id, const Snapshot& state)> store;
};

} // namespace velvorn
