#pragma once

#include "Models/SwitcherInput.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace velvorn {

// Turns the source names of designed SuperSource boxes into the switcher's input ids.
class ATEMSourceNames {
public:
    // Every input's long name, then its short name, compared without regard to letter case
    // or Unicode normalisation. Among equal names the input listed last wins.
    explicit ATEMSourceNames(const std::vector<SwitcherInput>& inputs = {});

    // "Camera<n>" in any letter case, with n a plain decimal integer, is input n whether
    // or not the switcher has it; any other name is looked up in the table.
    std::optional<std::int64_t> inputId(const QString& sourceName) const;

private:
    static QString key(const QString& name);

    std::map<QString, std::int64_t> m_idsByName;
};

} // namespace velvorn
