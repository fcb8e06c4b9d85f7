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
    // Read as it arrives, and hold no more than one byte past the limit unread, so that a
    // reply that is too big ends at the limit and not after megabytes. (Declared before the
    // reply, so that they outlive it.)
    QByteArray body;
    bool zuGross = false;
    std::unique_ptr<QNetworkReply> reply(m_netz.get(request));
    reply->setReadBufferSize(hoechstens + 1);
    const auto weiterlesen = [&body, &zuGross, r = reply.get()] {
        if (zuGross)
            return;
        body += r->read(hoechstens + 1 - body.size());
        if (body.size() > hoechstens) {
            zuGross = true;
            r->abort();
        }
    };
    QObject::connect(reply.get(), &QIODevice::readyRead, reply.get(), weiterlesen);
    co_await qCoro(reply.get()).waitForFinished();
    weiterlesen();
    if (zuGross)
        throw AktualisierungsFehler(QStringLiteral("Die Aktualisierungsliste ist zu groß."));
    if (reply->error() != QNetworkReply::NoError)
        throw AktualisierungsFehler(Message::verbatim(reply->errorString()));
    if (reply->url().scheme() != QLatin1String("https"))
        throw AktualisierungsFehler(QStringLiteral("Aktualisierungen werden nur über HTTPS geholt."));
    co_return body;
}

} // namespace velvorn
