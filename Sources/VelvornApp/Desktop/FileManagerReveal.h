#pragma once

#include <QString>

#include <chrono>

class QDBusConnection;
class QObject;

namespace velvorn {

// Asks the file manager on `bus` to show the file at `path` (ShowItems of
// org.freedesktop.FileManager1) and returns at once. Where nothing can show it (no bus, no
// file manager, or an answer that says it did not) the file's folder opens instead. A call
// cannot be taken back once a file manager has it: one that has not answered within `limit`
// shows the file when it gets round to it, so the folder does not open as well; the answer
// is no longer waited for. Nothing stays behind; the question goes with `context`.
void revealInFileManager(const QDBusConnection& bus, const QString& path, QObject* context,
                         std::chrono::milliseconds limit = std::chrono::seconds(5));

} // namespace velvorn
