#pragma once

#include "HyperDeck/HyperDeckModels.h"
#include "Models/SwitcherInput.h"
#include "Panel/PanelModels.h"
#include "Videohub/VideohubModels.h"

#include <QString>

#include <span>
#include <vector>

namespace velvorn {

class ATEMSession;
class HyperDeckSession;
class PanelSession;
class VideohubSession;

// What the overview reads of the devices, copied from the sessions at one moment. The
// builder works on these plain values only, so it never touches a session or a device.
struct ReportSwitcher {
    QString displayName;
    QString host;
    QString productName;
    bool simulated = false;
    bool connected = false;
    std::vector<SwitcherInput> inputs;
};

struct ReportRouter {
    QString displayName;
    QString host;
    bool simulated = false;
    bool connected = false;
    VideohubSnapshot snapshot;
};

struct ReportPanel {
    QString displayName;
    QString host;
    bool simulated = false;
    bool connected = false;
    PanelSnapshot snapshot;
};

struct ReportRecorder {
    QString displayName;
    QString dateiKuerzel;
    bool simulated = false;
    bool connected = false;
    HyperDeckSnapshot snapshot;
};

// All devices of the application, each list in the application's order.
struct ReportSources {
    std::vector<ReportSwitcher> atems;
    std::vector<ReportRouter> videohubs;
    std::vector<ReportPanel> panels;
    std::vector<ReportRecorder> hyperDecks;
    QString hyperDeckOccasion;

    bool hasDevices() const { return !atems.empty() || !videohubs.empty() || !panels.empty() || !hyperDecks.empty(); }

    // Reads the published state of the given sessions, synchronously.
    static ReportSources read(std::span<const ATEMSession* const> atems,
                              std::span<const VideohubSession* const> videohubs,
                              std::span<const PanelSession* const> panels,
                              std::span<const HyperDeckSession* const> hyperDecks, const QString& hyperDeckOccasion);
};

} // namespace velvorn
