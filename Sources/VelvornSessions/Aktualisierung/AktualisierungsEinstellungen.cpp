#include "Aktualisierung/AktualisierungsEinstellungen.h"

// Set by the build for this file alone (see the CMake settings of the application).
#ifndef VELVORN_UPDATE_FEED_URL
#define VELVORN_UPDATE_FEED_URL ""
#endif
#ifndef VELVORN_UPDATE_PUBLIC_KEY
#define VELVORN_UPDATE_PUBLIC_KEY ""
#endif
#ifndef VELVORN_VERSION
#define VELVORN_VERSION "0"
#endif

namespace velvorn {

AktualisierungsEinstellungen AktualisierungsEinstellungen::ausDemBuild()
{
    const QString feed = QString::fromUtf8(VELVORN_UPDATE_FEED_URL).trimmed();
    return {feed.isEmpty() ? QUrl() : QUrl(feed, QUrl::StrictMode),
            QString::fromUtf8(VELVORN_UPDATE_PUBLIC_KEY).trimmed()};
}

QString AktualisierungsEinstellungen::eigeneFassung() { return QString::fromUtf8(VELVORN_VERSION); }

} // namespace velvorn
