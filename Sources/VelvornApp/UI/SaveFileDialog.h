#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace velvorn {

// `path` with "." and `suffix` added when its file name has no type of its own: no dot
// inside the name, or only a leading or trailing one ("Probe", ".Probe", "Probe.").
// A name with any type ("Probe.json", "Probe.txt") and an empty path stay as they are.
QString withFileType(const QString& path, const QString& suffix);

// Qt's save dialog for one file type, e.g. filter "JSON (*.json)" and suffix "json": the
// dialog itself adds the type before it asks about replacing a file, and the answer
// always has it. None when cancelled.
std::optional<QString> askSaveFileName(QWidget* parent, const QString& title, const QString& start,
                                       const QString& filter, const QString& suffix);

} // namespace velvorn
