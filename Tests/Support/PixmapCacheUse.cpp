// Compiled alone and without the precompiled headers: Qt declares the cache's count only
// for tests that ask for it before its header is first read.
#define Q_TEST_QPIXMAPCACHE
#include <QPixmapCache>

#include "Support/PixmapCacheUse.h"

namespace velvorn::test {

int pixmapCacheMegabytes()
{
    return QPixmapCache::totalUsed();
}

} // namespace velvorn::test
