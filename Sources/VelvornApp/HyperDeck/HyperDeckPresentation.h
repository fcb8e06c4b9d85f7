#pragma once

#include "HyperDeck/HyperDeckModels.h"
#include "Models/SwitcherConnectionState.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

namespace velvorn {

class HyperDeckSession;
class Localization;

// The texts and colours the recorder pages derive from a recorder's state. Fixed German
// words are looked up; what the recorder reports is shown as received.
namespace HyperDeckPresentation {

// The shown timecode, or "––:––:––:––" while the recorder reports none.
QString timecodeText(const QString& displayTimecode);

// The transport status word ("record" -> "Nimmt auf", ...); an unknown word as received,
// none at all "Unbekannt".
QString transportZustand(const QString& status, const Localization& localization);

// The slot state word ("mounted" -> "Bereit", ...), by the same rule.
QString slotZustand(const QString& status, const Localization& localization);

// Recording time left: "%@ min" below an hour, else "%1$@ h %2$@ min"; seconds below a
// minute are dropped.
QString restzeit(std::int64_t seconds, const Localization& localization);

// The file-name preview: the name a recording gets, or "vom Gerät vergeben" when the
// recorder will choose it.
QString dateiname(const QString& occasion, const QString& dateiKuerzel, const Localization& localization);

// The slot line of the transport panel, when the transport is on a known slot: its
// number with its volume name, or its state word as received when the name is empty.
std::optional<QString> slotZeile(const HyperDeckSnapshot& snapshot, const Localization& localization);

// The slot column of the all-devices overview: empty unless connected; then the active
// slot with the time left, or its name, or its state word.
QString einschubText(const SwitcherConnectionState& state, const HyperDeckSnapshot& snapshot,
                     const Localization& localization);

// The usage bar turns red only when strictly more than nine tenths are used.
const QColor& usageColor(double usedFraction);

// The question of the format dialog.
QString formatFrage(std::int64_t slotId, HyperDeckFileSystem fileSystem, const QString& volumeName,
                    const Localization& localization);

// How many recorders are connected, and how many of those record.
struct Zaehlung {
    int verbunden = 0;
    int nehmenAuf = 0;
};
Zaehlung zaehlen(const std::vector<HyperDeckSession*>& sessions);

// The status light of an overview row: the program colour while the snapshot records,
// whatever the connection; else the connection's colour.
const QColor& ampel(const SwitcherConnectionState& state, const HyperDeckSnapshot& snapshot);

} // namespace HyperDeckPresentation

} // namespace velvorn
