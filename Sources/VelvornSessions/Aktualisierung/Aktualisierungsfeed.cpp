/*
 * Turns a downloaded feed into a version and a download page, or throws with a text for the user.
 * The order is fixed: key, signature, JSON, then the single fields, so that the parser sees only
 * bytes the key has vouched for. The version is checked against istFassung() here because
 * vergleicheFassungen() relies on that form when it turns the parts into numbers.
 */
#include "Aktualisierung/Aktualisierungsfeed.h"

#include "Aktualisierung/AktualisierungsFehler.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <sodium.h>

#include <algorithm>

namespace velvorn {

namespace {

// Returns empty both for text that is not Base64 and for a wrong length. Both callers expect more
// than zero bytes, so empty can only mean failure, and the fixed size is what lets libsodium read
// through the bare pointers.
QByteArray decodedBase64(const QByteArray& text, qsizetype expectedSize)
{
    // Trimmed first, since decoding stops at any foreign character and a final line feed would be
    // one.
    const auto result = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != expectedSize)
        return {};
    return result.decoded;
}

QString feldText(const QJsonObject& object, const QString& key)
{
    // A missing key yields an undefined value, which is no string either, so both cases end in the
    // same error.
    const QJsonValue value = object.value(key);
    if (!value.isString())
        throw AktualisierungsFehler(Message(QStringLiteral("Die Aktualisierungsliste ist unlesbar (%@)."), {key}));
    return value.toString();
}

} // namespace

Aktualisierungsfeed Aktualisierungsfeed::gepruefterFeed(const QByteArray& feed, const QByteArray& signatur,
                                                        const QString& oeffentlicherSchluessel)
{
    // Returns 1 when the library is already initialised, so only a negative value is a failure and
    // repeated checks may call it.
    if (sodium_init() < 0)
        throw AktualisierungsFehler(QStringLiteral("Die Signaturprüfung steht nicht zur Verfügung."));
    // Characters outside Latin-1 turn into "?", which Base64 does not know, so such a key is
    // refused as invalid.
    const QByteArray key = decodedBase64(oeffentlicherSchluessel.toLatin1(), crypto_sign_PUBLICKEYBYTES);
    if (key.isEmpty())
        throw AktualisierungsFehler(QStringLiteral("Für die Aktualisierungen ist kein gültiger Schlüssel eingerichtet."));
    const QByteArray signature = decodedBase64(signatur, crypto_sign_BYTES);
    // Nothing of the document is read before its signature holds.
    if (signature.isEmpty()
        || crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(feed.constData()),
                                       static_cast<unsigned long long>(feed.size()),
                                       reinterpret_cast<const unsigned char*>(key.constData()))
            != 0) {
        throw AktualisierungsFehler(QStringLiteral("Die Signatur der Aktualisierungsliste stimmt nicht."));
    }

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(feed, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw AktualisierungsFehler(QStringLiteral("Die Aktualisierungsliste ist unlesbar."));
    const QJsonObject object = document.object();

    Aktualisierungsfeed result;
    result.fassung = feldText(object, QStringLiteral("fassung"));
    if (!istFassung(result.fassung))
        throw AktualisierungsFehler(QStringLiteral("Die Aktualisierungsliste ist unlesbar (fassung)."));
    result.downloadSeite = QUrl(feldText(object, QStringLiteral("downloadSeite")), QUrl::StrictMode);
    // The same demands pruefen() makes of the feed's address: a relative address or another scheme
    // is refused.
    if (!result.downloadSeite.isValid() || result.downloadSeite.scheme() != QLatin1String("https")
        || result.downloadSeite.host().isEmpty()) {
        throw AktualisierungsFehler(QStringLiteral("Die Aktualisierungsliste ist unlesbar (downloadSeite)."));
    }
    return result;
}

// One to eight groups of one to nine digits: "2.0.13" passes, "1.", "1..2" and "v1" do not. Nine
// digits keep each part well within a qint64.
bool istFassung(const QString& text)
{
    // The whole text: "$" would also match before a final line feed.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,9}(\\.[0-9]{1,9}){0,7}")));
    return pattern.match(text).hasMatch();
}

int vergleicheFassungen(const QString& a, const QString& b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        // A missing part counts as 0, so "1" equals "1.0"; parts compare as numbers, so in "1.10"
        // against "1.9" the 10 wins over the 9.
        const qint64 x = i < left.size() ? left[i].toLongLong() : 0;
        const qint64 y = i < right.size() ? right[i].toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace velvorn
