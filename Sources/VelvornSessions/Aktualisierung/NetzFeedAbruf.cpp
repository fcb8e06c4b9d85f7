#include "Aktualisierung/NetzFeedAbruf.h"

#include "Aktualisierung/AktualisierungsFehler.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace velvorn {

QCoro::Task<QByteArray> NetzFeedAbruf::abrufen(QUrl adresse)
{
    if (adresse.scheme() != QLatin1String("https"))
        throw AktualisierungsFehler(QStringLiteral("Aktualisierungen werden nur über HTTPS geholt."));
    QNetworkRequest request(adresse);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30000);
    std::unique_ptr<QNetworkReply> reply(m_netz.get(request));
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [r = reply.get()](qint64 received, qint64) {
        if (received > hoechstens)
            r->abort();
    });
    co_await qCoro(reply.get()).waitForFinished();
    if (reply->error() != QNetworkReply::NoError)
        throw AktualisierungsFehler(reply->errorString());
    if (reply->url().scheme() != QLatin1String("https"))
        throw AktualisierungsFehler(QStringLiteral("Aktualisierungen werden nur über HTTPS geholt."));
    const QByteArray body = reply->readAll();
    if (body.size() > hoechstens)
        throw AktualisierungsFehler(QStringLiteral("Die Aktualisierungsliste ist zu groß."));
    co_return body;
}

} // namespace velvorn
