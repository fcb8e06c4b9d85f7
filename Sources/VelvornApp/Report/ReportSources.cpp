/*
 * Copies the state of four kinds of device session into plain values, list by list and in the
 * order given. Each session is read through its getters in one synchronous pass, and the result
 * holds no session pointers.
 */
#include "Report/ReportSources.h"

#include "ATEM/ATEMSession.h"
#include "HyperDeck/HyperDeckSession.h"
#include "Panel/PanelSession.h"
#include "Videohub/VideohubSession.h"

namespace velvorn {

ReportSources ReportSources::read(std::span<const ATEMSession* const> atems,
                                  std::span<const VideohubSession* const> videohubs,
                                  std::span<const PanelSession* const> panels,
                                  std::span<const HyperDeckSession* const> hyperDecks,
                                  const QString& hyperDeckOccasion)
{
    ReportSources sources;
    sources.hyperDeckOccasion = hyperDeckOccasion;
    // Pointers are used unchecked, so none may be null. The values fill the struct by position and
    // must keep the order of its fields.
    for (const ATEMSession* s : atems)
        sources.atems.push_back({s->displayName(), s->host(), s->productName(), s->istSimulator(),
                                 s->state().isConnected(), s->inputs()});
    // Routers and panels count as simulated when they have a simulated model; switchers and
    // recorders answer that directly.
    for (const VideohubSession* s : videohubs)
        sources.videohubs.push_back({s->displayName(), s->host(), s->simuliertesModell().has_value(),
                                     s->state().isConnected(), s->snapshot()});
    for (const PanelSession* s : panels)
        sources.panels.push_back({s->displayName(), s->host(), s->simuliertesModell().has_value(),
                                  s->state().isConnected(), s->snapshot()});
    for (const HyperDeckSession* s : hyperDecks)
        sources.hyperDecks.push_back({s->displayName(), s->dateiKuerzel(), s->istSimulator(),
                                      s->state().isConnected(), s->snapshot()});
    return sources;
}

} // namespace velvorn
