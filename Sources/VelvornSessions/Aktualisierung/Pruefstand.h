#pragma once

#include "Text/Message.h"

#include <QString>
#include <QUrl>

namespace velvorn {

class Localization;

// Where the last check for updates stands.
struct Pruefstand {
    enum class Kind { nochNicht, nichtEingerichtet, wirdNachgesehen, neueste, liegtBereit, fehlgeschlagen };

    Kind kind = Kind::nochNicht;
    // liegtBereit: the version offered and where to get it.
    QString angeboteneFassung;
    QUrl downloadSeite;
    // fehlgeschlagen: why.
    Message fehler;

    bool operator==(const Pruefstand&) const = default;
};

// The text the update dialog shows for `stand`, in the user's language.
QString pruefstandText(const Pruefstand& stand, const QString& eigeneFassung, const Localization& localization);

} // namespace velvorn
