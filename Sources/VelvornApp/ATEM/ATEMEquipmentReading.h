#pragma once

#include "MediaPool/MediaPoolInfo.h"
#include "Models/SwitcherAuxOutput.h"
#include "Models/SwitcherInput.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace velvorn {

// What a connected real switcher shows of its equipment, as last refreshed: everything a
// simulator like it is built from, in the order the simulator's equipment takes it.
struct ATEMEquipmentReading {
    QString modellName;
    std::vector<SwitcherInput> inputs;
    std::vector<SwitcherAuxOutput> auxOutputs;
    std::vector<std::int64_t> superSourceInputIds; // one per SuperSource, in order
    std::int64_t multiviewCount = 0;
    std::optional<MediaPoolInfo> mediaPool;
};

} // namespace velvorn
