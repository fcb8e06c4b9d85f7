#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

namespace velvorn {

// An optional '+' or '-' followed by one or more ASCII digits and nothing else (no
// blanks around it), within signed 64 bits. Anything else gives no value.
std::optional<std::int64_t> parseStrictInteger(QStringView text);

} // namespace velvorn
