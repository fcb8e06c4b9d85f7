#include "Json/JsonError.h"

namespace velvorn {

JsonReadError::JsonReadError(const QString& detail)
    : Error(QStringLiteral("Die Daten konnten nicht gelesen werden: %1.").arg(detail))
{
}

JsonWriteError::JsonWriteError(const QString& detail)
    : Error(QStringLiteral("Die Daten konnten nicht geschrieben werden: %1.").arg(detail))
{
}

} // namespace velvorn
