#pragma once

#include "Project/ProjectApplyReport.h"
#include "Project/ProjectRunProgress.h"
#include "Project/VideohubProject.h"
#include "Session/ClientSession.h"
#include "Simulator/SimuliertesVideohub.h"
#include "Videohub/VideohubConnection.h"

#include <set>

namespace velvorn {

struct VideohubSessionTraits {
    using Client = VideohubClient;
    using Connection = VideohubConnection;
    using Simulator = VideohubSimulatorControl;
    using StandardSimulator = SimuliertesVideohub;
    using Model = VideohubModell;
    using Snapshot = VideohubSnapshot;
    using Event = VideohubClientEvent;

    static constexpr quint16 port = 9990;

    static QString reportedName(const VideohubSnapshot& snapshot)
    {
        return snapshot.device ? snapshot.device->modelName : QString();
    }
    static QString newEntryText() { return QStringLiteral("Neuer Videohub"); }
};

using VideohubSimulatorWiring = ClientSession<VideohubSessionTraits>::Wiring;

// One router entry, real or simulated. It has no disconnect of its own: the code that
// disconnects awaits `client().disconnect()` and then sets `state` to disconnected.
class VideohubSession final : public ClientSession<VideohubSessionTraits> {
    Q_OBJECT

public:
    // Simulated with a model, else real; see ClientSession.
    VideohubSession(QUuid id, QString host, QString customName, QString discoveredName,
                    std::optional<VideohubModell> simuliertesModell,
                    std::optional<VideohubSnapshot> gespeicherterStand, const Localization& localization,
                    VideohubSimulatorWiring simulators = {}, quint16 devicePort = standardPort,
                    QObject* parent = nullptr);

    // Each awaits the client's command; a failure leaves its text in `errorMessage`. The
    // change shows when the router reports it.
    QCoro::Task<void> setInputLabel(std::int64_t index, QString label);
    QCoro::Task<void> setOutputLabel(std::int64_t index, QString label);
    QCoro::Task<void> setRoute(std::int64_t output, std::int64_t input);
    QCoro::Task<void> setLock(std::int64_t output, VideohubLockState state);

    // --- Project files and the factory state (VideohubSessionProject.cpp) ---
    // The chosen sections of the snapshot as it stands. Needs no connection.
    VideohubProject makeProject(const std::set<VideohubProjectSection>& sections) const;
    // Writes the chosen sections of `project` into the connected router, sending only what
    // differs from its snapshot and nothing for outputs another client holds. Every outcome
    // is a line of the report. `progress` hears how far it is, if given.
    QCoro::Task<ProjectApplyReport> apply(VideohubProject project, std::set<VideohubProjectSection> sections,
                                          ProjectRunProgressListener progress = {});
    // Names every reported port "Input n" / "Output n" and, if asked, routes every output
    // from the input with its number. Locks stay as they are.
    QCoro::Task<ProjectApplyReport> restoreDefaults(bool includeRouting);
};

} // namespace velvorn
