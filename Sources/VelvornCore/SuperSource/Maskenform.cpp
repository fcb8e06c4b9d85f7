/*
 * Converts mask shapes to their raw text and display name, and raw text back to the shape. Reading
 * back compares against the writing function, so the two directions cannot drift apart.
 */
#include "SuperSource/Maskenform.h"

namespace velvorn {

QString rawValue(Maskenform form)
{
    switch (form) {
    case Maskenform::herz: return QStringLiteral("herz");
    case Maskenform::kreis: return QStringLiteral("kreis");
    case Maskenform::doppelkreis: return QStringLiteral("doppelkreis");
    case Maskenform::sechseck: return QStringLiteral("sechseck");
    case Maskenform::abgerundet: return QStringLiteral("abgerundet");
    case Maskenform::raute: return QStringLiteral("raute");
    }
    // Reached only by a value that is no enumerator; the result is a null string.
    return {};
}

std::optional<Maskenform> maskenformFromRawValue(const QString& raw)
{
    // A shape missing from this array could not be read back. The match is exact: "Kreis" gives
    // none.
    for (const Maskenform form : alleMaskenformen) {
        if (rawValue(form) == raw)
            return form;
    }
    return std::nullopt;
}

QString deutscherName(Maskenform form)
{
    switch (form) {
    case Maskenform::herz: return QStringLiteral("Herz");
    case Maskenform::kreis: return QStringLiteral("Kreis");
    case Maskenform::doppelkreis: return QStringLiteral("Zwei Kreise");
    case Maskenform::sechseck: return QStringLiteral("Sechseck");
    case Maskenform::abgerundet: return QStringLiteral("Abgerundet");
    case Maskenform::raute: return QStringLiteral("Raute");
    }
    return {};
}

} // namespace velvorn
