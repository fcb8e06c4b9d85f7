#pragma once

#include "AppState/DeviceStore.h"
#include "Simulator/HyperDeckModell.h"
#include "Simulator/PanelModell.h"
#include "Simulator/VideohubModell.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace velvorn {

// How a stored entry comes back: which model a simulated entry simulates, and which
// blank entries the start drops.
namespace RestoreRules {

// A router is simulated when both counts are stored: the first catalogue model with
// those counts, else a free model of them. Nothing for a real router.
std::optional<VideohubModell> videohubModell(const DeviceStore::Entry& entry);
// The same for a panel, with the counts as buttons across and down.
std::optional<PanelModell> panelModell(const DeviceStore::Entry& entry);
// A recorder is simulated when a model name is stored: the model of exactly that name,
// else the default model. Nothing for a real recorder.
std::optional<HyperDeckModell> hyperDeckModell(const DeviceStore::Entry& entry);

// An entry counts when it is simulated or has an address that is not blank (white space
// and line breaks at both ends do not count).
bool zaehlt(bool simuliert, const QString& host);

// Drops every entry that does not count, but only when at least one entry of the list
// counts: a list of blank entries only is what the user set up and stays as it is.
template <typename T, typename Zaehlt>
void blankeEintraegeEntfernen(std::vector<T>& eintraege, Zaehlt zaehlt)
{
    if (std::any_of(eintraege.begin(), eintraege.end(), zaehlt))
        std::erase_if(eintraege, [&zaehlt](const T& eintrag) { return !zaehlt(eintrag); });
}

} // namespace RestoreRules

} // namespace velvorn
