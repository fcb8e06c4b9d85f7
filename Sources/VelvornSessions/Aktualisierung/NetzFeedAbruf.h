#pragma once

#include "Aktualisierung/FeedAbruf.h"

#include <QNetworkAccessManager>

namespace velvorn {

// Fetches over the network: HTTPS only, also after redirects, and only a few kilobytes:
// a longer reply ends as soon as the limit is passed, with "Die Aktualisierungsliste ist
// zu groß.".
class NetzFeedAbruf final : public FeedAbruf {
public:
    // A feed and its signature are tiny; anything bigger is not ours.
    static constexpr qint64 hoechstens = 64 * 1024;

    QCoro::Task<QByteArray> abrufen(QUrl adresse) override;

private:
    QNetworkAccessManager m_netz;
};

} // namespace velvorn
