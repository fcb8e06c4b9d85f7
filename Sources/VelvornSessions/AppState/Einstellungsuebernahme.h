#pragma once

#include <QString>

#include <functional>
#include <memory>

class QSettings;

namespace velvorn {

class PreferencesStore;

// The one-time takeover of the predecessor application's settings: on the first start its
// stored settings are copied into this application's own, before the language and the
// device list are first read.
namespace Einstellungsuebernahme {

// Set (before anything is copied) once the takeover has run; never reset.
inline const QString flagKey = QStringLiteral("einstellungen.uebernommen.aus.tarnwell");

// Opens the predecessor's settings; none when it has none.
using QuelleOeffnen = std::function<std::unique_ptr<QSettings>()>;

// Unless `ziel` carries the flag: sets it, then copies every key of the source that does
// not begin "NS", "Apple", "com.apple" or "WebKit" and that `ziel` does not hold yet,
// with its value unchanged. The source is opened only on that first run.
void einmaligUebernehmen(PreferencesStore& ziel, const QuelleOeffnen& quelleOeffnen);

// The same over the user's own settings and the predecessor's, whose organisation and
// application name are settings of the build.
void einmaligUebernehmen();

} // namespace Einstellungsuebernahme

} // namespace velvorn
