#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QUrl>

namespace velvorn {

// Fetches one small document over HTTPS. Throws AktualisierungsFehler.
class FeedAbruf {
public:
    virtual ~FeedAbruf() = default;
    virtual QCoro::Task<QByteArray> abrufen(QUrl adresse) = 0;
};

} // namespace velvorn
