/*
 * Supplies router models from a fixed list and builds one on demand for sizes outside it. The
 * default and the device lookup both search that list in its order, so the first match wins.
 */
#include "Simulator/VideohubModelle.h"

#include "Videohub/VideohubModels.h"

#include <algorithm>

namespace velvorn::VideohubModelle {

const std::vector<VideohubModell>& alle()
{
    static const std::vector<VideohubModell> modelle{
        {QStringLiteral("Blackmagic Videohub 12G 120x120"), 120, 120},
        {QStringLiteral("Blackmagic Videohub 12G 80x80"), 80, 80},
        {QStringLiteral("Blackmagic Videohub 12G 40x40"), 40, 40},
        {QStringLiteral("Blackmagic Videohub 12G 20x20"), 20, 20},
        {QStringLiteral("Blackmagic Videohub 12G 10x10"), 10, 10},
        {QStringLiteral("Smart Videohub CleanSwitch 12x12"), 12, 12},
    };
    return modelle;
}

const VideohubModell& voreinstellung()
{
    // Relies on the list holding an entry with 20 inputs, and binds to that entry rather than
    // copying it.
    static const VideohubModell& modell = *std::find_if(alle().begin(), alle().end(),
                                                         [](const VideohubModell& m) { return m.inputCount == 20; });
    return modell;
}

VideohubModell freieEingabe(std::int64_t inputs, std::int64_t outputs)
{
    const std::int64_t i = std::clamp<std::int64_t>(inputs, 1, groesstePortzahl);
    const std::int64_t o = std::clamp<std::int64_t>(outputs, 1, groesstePortzahl);
    // The name is built from the clamped counts: 0 and 500 give "Videohub 1x288".
    return {QStringLiteral("Videohub %1x%2").arg(i).arg(o), i, o};
}

VideohubModell passend(const VideohubDevice& device)
{
    const auto found = std::find_if(alle().begin(), alle().end(), [&device](const VideohubModell& m) {
        return m.inputCount == device.inputCount && m.outputCount == device.outputCount;
    });
    // 40 × 40 returns the catalogue entry, 16 × 16 the free model "Videohub 16x16".
    return found != alle().end() ? *found : freieEingabe(device.inputCount, device.outputCount);
}

} // namespace velvorn::VideohubModelle
