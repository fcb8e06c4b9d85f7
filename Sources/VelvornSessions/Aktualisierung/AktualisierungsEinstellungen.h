#pragma once

#include <QString>
#include <QUrl>

namespace velvorn {

// What the build says about updates. Both settings are empty unless the build sets them.
struct AktualisierungsEinstellungen {
    // The feed's HTTPS address; its signature lies beside it with ".sig" appended.
    QUrl feedAdresse;
    // The maker's Ed25519 public key: 32 bytes in Base64.
    QString oeffentlicherSchluessel;

    bool eingerichtet() const { return !feedAdresse.isEmpty(); }

    static AktualisierungsEinstellungen ausDemBuild();
    // The version of this build, such as "0.1".
    static QString eigeneFassung();
};

} // namespace velvorn
