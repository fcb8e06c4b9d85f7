#pragma once

#include "Panel/PanelModels.h"

#include <vector>

namespace velvorn {

struct VideohubBlock;

// The rules that turn a panel's blocks into snapshot values. Each function reads only
// the lines of the block; the header was matched by PanelSnapshot::applying. Nothing
// here fails: lines and values that do not fit are passed over.
namespace PanelStateBuilder {

// "SMART DEVICE": built from the block alone; missing keys give empty texts and 0.
PanelDevice device(const VideohubBlock& block);
// "SETTINGS": keys that are missing, and numbers that do not parse, keep `existing`.
PanelSettings settings(const VideohubBlock& block, const PanelSettings& existing);
// "NETWORK": the same rule for the router link.
PanelRouterLink router(const VideohubBlock& block, const PanelRouterLink& existing);

// Button blocks: one indexed line per button; a button is made at its first mention.
void mergeKinds(std::vector<PanelButton>& buttons, const VideohubBlock& block);
void mergeLabels(std::vector<PanelButton>& buttons, const VideohubBlock& block);
void mergeRemote(std::vector<PanelButton>& buttons, const VideohubBlock& block);
void mergePorts(std::vector<PanelButton>& buttons, const VideohubBlock& block, PanelLevel level);

} // namespace PanelStateBuilder

} // namespace velvorn
