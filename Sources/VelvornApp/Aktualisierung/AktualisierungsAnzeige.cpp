/*
 * Opens the update dialog when the check emits anzeigen, building it on first demand and raising
 * the same one while it is still open.
 */
#include "Aktualisierung/AktualisierungsAnzeige.h"

#include "Aktualisierung/Aktualisierung.h"
#include "Aktualisierung/AktualisierungsDialog.h"

namespace velvorn {

AktualisierungsAnzeige::AktualisierungsAnzeige(Aktualisierung& aktualisierung, Localization& localization)
    : QObject(&aktualisierung)
    , m_aktualisierung(aktualisierung)
    , m_localization(localization)
{
    connect(&aktualisierung, &Aktualisierung::anzeigen, this, &AktualisierungsAnzeige::zeigen);
}

AktualisierungsAnzeige::~AktualisierungsAnzeige()
{
    // The dialog has no parent and deletes itself on close, so the QPointer holds either a live
    // dialog or null, and deleting null does nothing.
    delete m_dialog.data();
}

AktualisierungsDialog* AktualisierungsAnzeige::dialog() const
{
    return m_dialog;
}

void AktualisierungsAnzeige::zeigen()
{
    if (!m_dialog)
        m_dialog = new AktualisierungsDialog(m_aktualisierung, m_localization);
    m_dialog->show();
    m_dialog->raise();
}

} // namespace velvorn
