/*
 * Maps each kind of check state to one translated sentence; the values are put in after the
 * translation, so the translated template stays a fixed text.
 */
#include "Aktualisierung/Pruefstand.h"

#include "Sprache/Localization.h"
#include "Text/FormatString.h"

namespace velvorn {

QString pruefstandText(const Pruefstand& stand, const QString& eigeneFassung, const Localization& localization)
{
    switch (stand.kind) {
    case Pruefstand::Kind::nochNicht:
        return {};
    case Pruefstand::Kind::nichtEingerichtet:
        return localization.text(QStringLiteral("Für diese Fassung ist keine Aktualisierung eingerichtet."));
    case Pruefstand::Kind::wirdNachgesehen:
        return localization.text(QStringLiteral("Wird nachgesehen …"));
    case Pruefstand::Kind::neueste:
        return formatted(localization.text(QStringLiteral("Fassung %@ ist die neueste.")), {eigeneFassung});
    case Pruefstand::Kind::liegtBereit:
        // Numbered places let a translation swap the two: offered 1.10 and running 1.9 give
        // "Fassung 1.10 liegt bereit — Sie haben 1.9."
        return formatted(localization.text(QStringLiteral("Fassung %1$@ liegt bereit — Sie haben %2$@.")),
                         {stand.angeboteneFassung, eigeneFassung});
    case Pruefstand::Kind::fehlgeschlagen:
        return formatted(localization.text(QStringLiteral("Konnte nicht nachsehen — %@")), {localization.render(stand.fehler)});
    }
    // Reached only by a value outside the enumeration.
    return {};
}

} // namespace velvorn
