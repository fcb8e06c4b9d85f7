#pragma once

#include "Models/IdSortedList.h"
#include "Panel/PanelModels.h"

#include <vector>

namespace velvorn {

struct VideohubBlock;

// The rules that turn a panel's blocks into snapshot values. Each function reads only
// the lines of the block; the header was matched by PanelSnapshot::apply. Nothing here
// fails: lines and values that do not fit are passed over.
namespace PanelStateBuilder {

// "SMART DEVICE": built from the block alone; missing keys give empty texts and 0.
PanelDevice device(const VideohubBlock& block);
// "SETTINGS": keys that are missing, and numbers that do not parse, keep `existing`.
PanelSettings settings(const VideohubBlock& block, const PanelSettings& existing);
// "NETWORK": the same rule for the router link.
PanelRouterLink router(const VideohubBlock& block, const PanelRouterLink& existing);

// Button blocks ("BUTTON KIND", "BUTTON LABEL", "BUTTON REMOTE", "BUTTON SDI_A" to
// "BUTTON SDI_D"): one indexed line per button. Appends the block's changes in line
// order and tells whether the header named a button block. A line whose index is
// negative or whose value does not fit the block gives no change, and so never a button.
bool collectButtonChanges(const VideohubBlock& block, ButtonChanges& changes);

// Applies changes in the order of IdSortedList::sortById to buttons ascending by index:
// a button is made at its first mention and changed fields replace the old ones; the
// list stays ascending. Tells whether the buttons changed.
bool mergeButtons(ChunkedList<PanelButton>& buttons, const ButtonChanges& changes);

} // namespace PanelStateBuilder

} // namespace velvorn
