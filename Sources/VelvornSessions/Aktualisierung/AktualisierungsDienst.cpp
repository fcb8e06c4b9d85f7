/*
 * Adapts the update check to the interface the window uses, passing calls straight through. The
 * referenced check must outlive it.
 */
#include "Aktualisierung/AktualisierungsDienst.h"

#include "Aktualisierung/Aktualisierung.h"

namespace velvorn {

AktualisierungsDienst::AktualisierungsDienst(Aktualisierung& aktualisierung, QObject* parent)
    : UpdateService(parent)
    , m_aktualisierung(aktualisierung)
{
    // Signal to signal: the bool is dropped, so listeners ask kannPruefen() again.
    connect(&m_aktualisierung, &Aktualisierung::kannPruefenGeaendert, this, &UpdateService::changed);
}

bool AktualisierungsDienst::kannPruefen() const
{
    return m_aktualisierung.kannPruefen();
}

void AktualisierungsDienst::jetztPruefen()
{
    m_aktualisierung.jetztPruefen();
}

} // namespace velvorn
