#include "Concurrency/CancellationError.h"

namespace velvorn {

CancellationError::CancellationError()
    : Error(QStringLiteral("Der Vorgang wurde abgebrochen."))
{
}

} // namespace velvorn
