/*
 * Gives the network tests a real TLS connection without leaving the machine. The constructor has
 * openssl make a key and certificate, adds the certificate to the process-wide default
 * configuration and starts listening; the destructor puts the earlier configuration back. Each
 * connection is then served from the event loop, which must run for anything to be sent. Because
 * each server restores the configuration it found, servers whose lives overlap have to end in
 * reverse order.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>

namespace velvorn::test {

// An HTTPS server on 127.0.0.1 with a certificate of its own, trusted by this process while
// the server lives. Every request gets one reply: `laenge` bytes of body, or a body that
// never ends when there is no length. The body is written as the connection takes it.
class LokalerHttpsServer {
public:
    // Any step that fails returns early and leaves bereit() false, so a test checks that before it
    // uses the address.
    explicit LokalerHttpsServer(std::optional<qint64> laenge)
        : m_laenge(laenge)
        , m_vorher(QSslConfiguration::defaultConfiguration())
    {
        const QString schluesselDatei = m_ordner.filePath(QStringLiteral("key.pem"));
        const QString zertifikatDatei = m_ordner.filePath(QStringLiteral("cert.pem"));
        // Blocks until openssl ends; a program that cannot be started gives a negative result. The
        // key has no passphrase, so it can be loaded unattended, and the IP stands in
        // subjectAltName because that is where clients look for the host.
        const int ende = QProcess::execute(
            QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
             schluesselDatei, QStringLiteral("-out"), zertifikatDatei});
        if (ende != 0)
            return;
        const QList<QSslCertificate> zertifikate = QSslCertificate::fromPath(zertifikatDatei);
        QFile schluesselText(schluesselDatei);
        if (zertifikate.isEmpty() || !schluesselText.open(QIODevice::ReadOnly))
            return;
        // The algorithm has to be named and must match the "ec" key requested above.
        const QSslKey schluessel(&schluesselText, QSsl::Ec);

        QSslConfiguration server = QSslConfiguration::defaultConfiguration();
        server.setLocalCertificate(zertifikate.first());
        server.setPrivateKey(schluessel);
        m_server.setSslConfiguration(server);
        // Extends a copy of the saved configuration, so the usual authorities stay trusted and the
        // client's certificate checks run as they normally would.
        QSslConfiguration vertraut = m_vorher;
        vertraut.addCaCertificate(zertifikate.first());
        QSslConfiguration::setDefaultConfiguration(vertraut);

        QObject::connect(&m_server, &QSslServer::pendingConnectionAvailable, &m_server, [this] {
            // Takes every waiting connection, until the queue returns null.
            while (auto* socket = qobject_cast<QSslSocket*>(m_server.nextPendingConnection()))
                bedienen(socket);
        });
        // No port is given, so the system picks a free one and test runs side by side do not
        // collide.
        m_bereit = m_server.listen(QHostAddress::LocalHost);
    }

    ~LokalerHttpsServer() { QSslConfiguration::setDefaultConfiguration(m_vorher); }

    bool bereit() const { return m_bereit; }
    QUrl adresse() const
    {
        // Valid only once listening, as the port is 0 before that. The path is for show: every
        // request gets the same reply.
        return QUrl(QStringLiteral("https://127.0.0.1:%1/feed.json").arg(m_server.serverPort()));
    }

private:
    // The handlers share one Stand per connection through a shared_ptr, and it goes with the
    // socket they are connected to.
    void bedienen(QSslSocket* socket)
    {
        struct Stand {
            QByteArray anfrage;
            bool beantwortet = false;
            qint64 geschrieben = 0;
        };
        const auto stand = std::make_shared<Stand>();
        const std::optional<qint64> laenge = m_laenge;
        // Keeps a little of the body queued, so that it goes out as fast as it is read.
        const auto nachschieben = [socket, stand, laenge] {
            // Adds 16 KiB at a time while less than 64 KiB is waiting, counting both plain and
            // encrypted bytes. So even a body without end takes up little memory.
            const QByteArray stueck(16 * 1024, 'x');
            while (stand->beantwortet && socket->state() == QAbstractSocket::ConnectedState
                   && socket->bytesToWrite() + socket->encryptedBytesToWrite() < 64 * 1024) {
                // With a length of 20000 the pieces are 16384 and 3616 bytes; then 0 remain and
                // the function returns. Without a length every piece is full.
                const qint64 jetzt = laenge ? std::min<qint64>(stueck.size(), *laenge - stand->geschrieben) : stueck.size();
                if (jetzt <= 0)
                    return;
                socket->write(stueck.first(jetzt));
                stand->geschrieben += jetzt;
            }
        };
        QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // Each time data leaves, the next pieces follow; without this the body would stop after
        // the first batch. The signal can also come before the reply has begun, which is why
        // `beantwortet` is tested above.
        QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, nachschieben);
        QObject::connect(socket, &QSslSocket::readyRead, socket, [socket, stand, laenge, nachschieben] {
            // A request may arrive in pieces, so it is collected until the blank line that ends
            // its head. Whatever comes after the reply has begun is read and ignored.
            stand->anfrage += socket->readAll();
            if (stand->beantwortet || !stand->anfrage.contains("\r\n\r\n"))
                return;
            // Set before nachschieben() is called, as its loop sends nothing until then.
            stand->beantwortet = true;
            QByteArray kopf = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
            // Without a length only closing the connection would end the body, and this side does
            // not close it: the client has to break off.
            kopf += laenge ? "Content-Length: " + QByteArray::number(*laenge) + "\r\n" : QByteArray("Connection: close\r\n");
            socket->write(kopf + "\r\n");
            nachschieben();
        });
    }

    std::optional<qint64> m_laenge;
    // Copied in the initializer list, before the constructor body changes the default.
    QSslConfiguration m_vorher;
    // Holds the key and certificate files and removes them along with the server.
    QTemporaryDir m_ordner;
    QSslServer m_server;
    bool m_bereit = false;
};

} // namespace velvorn::test
