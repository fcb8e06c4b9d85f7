#pragma once

#include "Models/MediaTransportState.h"
#include "Models/SwitcherPortType.h"
#include "Sprache/Localization.h"
#include "Models/SwitcherConnectionState.h"
#include "Videohub/VideohubModels.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace velvorn {

// The shared words and colours for states that several pages show. Looked-up texts follow
// the language chosen when they are asked for.

// "Nicht verbunden", "Verbinde …", "Verbunden" (looked up); a lost or failed connection
// frames its reason in German, untranslated, since the reason itself is German (worded
// for this desktop).
QString label(const SwitcherConnectionState& state, const Localization& localization = Localization::shared());

// Lost and failed: danger; disconnected: secondary text; connecting: accent; connected: success.
const QColor& statusColor(const SwitcherConnectionState& state);

// The light of a device group. Only real entries count (the lists are walked together up
// to the shorter one); a connected one wins, then a connecting one, else the first state.
// A group of simulators only shows `connecting` (the accent colour of simulated devices);
// an empty group shows nothing.
std::optional<SwitcherConnectionState> gruppenAmpel(const std::vector<SwitcherConnectionState>& zustaende,
                                                    const std::vector<bool>& simulatoren);

// "mm:ss" below an hour, "h:mm:ss" from an hour on; negative counts read as zero.
QString formatDuration(qint64 seconds);

QString displayName(SwitcherPortType type, const Localization& localization = Localization::shared());
QString label(MediaTransportState state, const Localization& localization = Localization::shared());
QString label(VideohubLockState state, const Localization& localization = Localization::shared());

} // namespace velvorn
