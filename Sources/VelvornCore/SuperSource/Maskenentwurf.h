#pragma once

#include "SuperSource/Maskenform.h"

#include <QColor>

namespace velvorn {

// One mask: a plate of `flaeche` over the whole frame with `form` cut out of its middle,
// optionally outlined along the cut.
struct Maskenentwurf {
    Maskenform form = Maskenform::kreis;
    QColor flaeche;          // the plate; may be partly transparent
    bool mitRahmen = false;  // outline along the shape's edge
    QColor rahmenfarbe;
    double rahmenstaerke = 0; // outline width in percent of the frame height
    double groesse = 0;       // shape size in percent of the frame height

    // Colours compare as colours, whatever colour model they were made in.
    friend bool operator==(const Maskenentwurf& a, const Maskenentwurf& b);
};

} // namespace velvorn
