#pragma once

#include "Error.h"

namespace velvorn {

// Ends an operation whose stop token was triggered, or that a newer operation on the same
// object made pointless (a connect overtaken by a disconnect or by another connect).
class CancellationError : public Error {
public:
    CancellationError();
};

} // namespace velvorn
