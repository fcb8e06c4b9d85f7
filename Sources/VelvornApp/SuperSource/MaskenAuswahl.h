#pragma once

#include "MediaPool/MediaPoolSlot.h"
#include "Models/SwitcherInput.h"

#include <QString>

#include <vector>

namespace velvorn {

class ATEMSession;
class Localization;

// The choices of the mask editor, free of widgets.
namespace MaskenAuswahl {

// The art fills offered: media players first, then external inputs and colour generators,
// each group in the switcher's order.
std::vector<SwitcherInput> moeglicheQuellen(const std::vector<SwitcherInput>& inputs);
bool hatMediaPlayer(const std::vector<SwitcherInput>& inputs);
// "Platz 3 — Logo", "Platz 3 — belegt" for a used slot without a name, "Platz 3 — frei".
QString platzText(const MediaPoolSlot& slot, const Localization& texts);
// Connected, with a media pool that has slots, and with a SuperSource.
bool kannLaden(const ATEMSession& session);

} // namespace MaskenAuswahl
} // namespace velvorn
