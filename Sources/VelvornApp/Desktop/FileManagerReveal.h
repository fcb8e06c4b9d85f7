#pragma once

#include <QString>

#include <chrono>

class QDBusConnection;
class QObject;

namespace velvorn {

// Asks the file manager on `bus` to show the file at `path` (ShowItems of
// org.freedesktop.FileManager1) and returns at once. Where nothing can show it (no bus, no
// file manager, an error, or no answer within `limit`) the file's folder opens instead.
// Nothing stays behind once the answer is in; the question goes with `context`.
void revealInFileManager(const QDBusConnection& bus, const QString& path, QObject* context,
                         std::chrono::milliseconds limit = std::chrono::seconds(5));

} // namespace velvorn
