#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace velvorn {

// The feed: a small JSON document {"fassung": "1.2.0", "downloadSeite": "https://…"}
// with a detached Ed25519 signature over its exact bytes.
struct Aktualisierungsfeed {
    QString fassung;
    QUrl downloadSeite;

    // Verifies `signatur` (64 bytes in Base64) over `feed` against the public key (32
    // bytes in Base64) and only then reads the document. Throws AktualisierungsFehler.
    static Aktualisierungsfeed gepruefterFeed(const QByteArray& feed, const QByteArray& signatur,
                                              const QString& oeffentlicherSchluessel);
};

// Compares dotted version numbers part by part ("1.10" after "1.9", "1.0" equals "1");
// negative, zero or positive. Both must be valid (see istFassung).
int vergleicheFassungen(const QString& a, const QString& b);

// Digits in groups joined by single dots, such as "2.0.13".
bool istFassung(const QString& text);

} // namespace velvorn
