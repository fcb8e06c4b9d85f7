/*
 * Equality of two mask designs, field by field with a colour comparison of its own.
 */
#include "SuperSource/Maskenentwurf.h"

namespace velvorn {

namespace {

bool sameColour(const QColor& a, const QColor& b)
{
    // Two invalid colours are equal; an invalid one differs even from black.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a.rgba64() == b.rgba64();
}

} // namespace

bool operator==(const Maskenentwurf& a, const Maskenentwurf& b)
{
    return a.form == b.form && sameColour(a.flaeche, b.flaeche) && a.mitRahmen == b.mitRahmen
        && sameColour(a.rahmenfarbe, b.rahmenfarbe) && a.rahmenstaerke == b.rahmenstaerke && a.groesse == b.groesse;
}

} // namespace velvorn
