#pragma once

#include "Videohub/VideohubModels.h"

#include <QString>

#include <cstdint>

namespace velvorn {

// The complete command blocks sent to a router. A line break inside a label (LF, CR or
// CR LF) is written as one space, so a label can never end its block or start another.
namespace VideohubCommandEncoder {

QString setInputLabel(std::int64_t index, const QString& label);
QString setOutputLabel(std::int64_t index, const QString& label);
QString setRoute(std::int64_t output, std::int64_t input);
QString setLock(std::int64_t output, VideohubLockState state);

} // namespace VideohubCommandEncoder

} // namespace velvorn
