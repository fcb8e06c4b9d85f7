#pragma once

#include <QByteArray>
#include <QString>

#include <sodium.h>

namespace velvorn::test {

// A signing key pair of the test's own, standing in for the maker's.
struct FeedSignatur {
    unsigned char oeffentlich[crypto_sign_PUBLICKEYBYTES] {};
    unsigned char geheim[crypto_sign_SECRETKEYBYTES] {};

    FeedSignatur()
    {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium did not start");
        crypto_sign_keypair(oeffentlich, geheim);
    }

    QString oeffentlicherSchluessel() const
    {
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(oeffentlich), sizeof oeffentlich).toBase64());
    }

    // The detached signature of `feed`, in Base64 as the signature file holds it.
    QByteArray signatur(const QByteArray& feed) const
    {
        unsigned char signature[crypto_sign_BYTES] {};
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(feed.constData()),
                             static_cast<unsigned long long>(feed.size()), geheim);
        return QByteArray(reinterpret_cast<const char*>(signature), sizeof signature).toBase64() + '\n';
    }
};

} // namespace velvorn::test
