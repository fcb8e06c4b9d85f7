/*
 * Hands a plain string or a prepared Message on to the base class Error.
 */
#include "Aktualisierung/AktualisierungsFehler.h"

namespace velvorn {

AktualisierungsFehler::AktualisierungsFehler(QString message)
    : Error(std::move(message))
{
}

AktualisierungsFehler::AktualisierungsFehler(Message message)
    : Error(std::move(message))
{
}

} // namespace velvorn
