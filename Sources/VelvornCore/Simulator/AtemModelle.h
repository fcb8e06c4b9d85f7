#pragma once

#include "Simulator/AtemAusstattung.h"
#include "Simulator/AtemModell.h"

#include <vector>

namespace velvorn {

// The switcher models that can be simulated, and the equipment each row gives. The
// tables are built once, on first use, and never change.
class AtemModelle {
public:
    AtemModelle() = delete;

    static const AtemModell& constellation8K();
    static const AtemModell& constellation8KIm8K();
    static const std::vector<AtemModell>& constellationHD();
    static const std::vector<AtemModell>& televisionStudio();
    static const std::vector<AtemModell>& mini();
    // The 13 rows in picker order: the two 8K rows, then the three groups.
    static const std::vector<AtemModell>& alle();
    // The first row of alle().
    static const AtemModell& voreinstellung();

    // The complete equipment of a catalogue row, numbered by AtemQuellennummern. Pure:
    // the same row always gives an equal equipment.
    static AtemAusstattung ausstattung(const AtemModell& modell);
};

} // namespace velvorn
