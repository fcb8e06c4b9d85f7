/*
 * Decides which simulated model a stored device entry comes back as, and whether an entry counts
 * at all. The model functions go by the stored counts or model name, not by the entry's
 * istSimulator flag: without those fields they return nothing, otherwise they try the catalogue
 * first and then a fallback.
 */
#include "AppState/RestoreRules.h"

#include "Simulator/HyperDeckModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/VideohubModelle.h"
#include "Text/Whitespace.h"

namespace velvorn::RestoreRules {

namespace {

// Returns a copy of the first match, so the catalogue's order decides between models that fit
// equally.
template <typename Model, typename Matches>
std::optional<Model> firstMatching(const std::vector<Model>& models, Matches matches)
{
    const auto found = std::find_if(models.begin(), models.end(), matches);
    if (found == models.end())
        return std::nullopt;
    return *found;
}

} // namespace

std::optional<VideohubModell> videohubModell(const DeviceStore::Entry& entry)
{
    // One missing count is enough to make the entry a real router.
    if (!entry.simInputs || !entry.simOutputs)
        return std::nullopt;
    const qint64 inputs = *entry.simInputs;
    const qint64 outputs = *entry.simOutputs;
    if (auto model = firstMatching(VideohubModelle::alle(), [&](const VideohubModell& m) {
            return m.inputCount == inputs && m.outputCount == outputs;
        }))
        return model;
    return VideohubModelle::freieEingabe(inputs, outputs);
}

std::optional<PanelModell> panelModell(const DeviceStore::Entry& entry)
{
    if (!entry.simInputs || !entry.simOutputs)
        return std::nullopt;
    // simInputs holds the buttons across and simOutputs those down: 8 and 4 look for 8 across by 4
    // down, not the reverse.
    const qint64 quer = *entry.simInputs;
    const qint64 hoch = *entry.simOutputs;
    if (auto model = firstMatching(PanelModelle::alle(), [&](const PanelModell& m) {
            return m.tastenQuer == quer && m.tastenHoch == hoch;
        }))
        return model;
    return PanelModelle::freieEingabe(quer, hoch);
}

std::optional<HyperDeckModell> hyperDeckModell(const DeviceStore::Entry& entry)
{
    if (!entry.simModell)
        return std::nullopt;
    // The exact name: the stored name is the catalogue's own.
    if (auto model = firstMatching(HyperDeckModelle::alle(), [&](const HyperDeckModell& m) { return m.name == *entry.simModell; }))
        return model;
    // A name no longer in the catalogue still gives a model, so the entry stays simulated.
    return HyperDeckModelle::voreinstellung();
}

bool zaehlt(bool simuliert, const QString& host)
{
    return simuliert || !trimmingWhitespaceAndNewlines(host).isEmpty();
}

} // namespace velvorn::RestoreRules
