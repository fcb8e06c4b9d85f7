/*
 * Builds the cancellation error with one fixed German message for every cause.
 */
#include "Concurrency/CancellationError.h"

namespace velvorn {

CancellationError::CancellationError()
    : Error(Message(QStringLiteral("Der Vorgang wurde abgebrochen.")))
{
}

} // namespace velvorn
