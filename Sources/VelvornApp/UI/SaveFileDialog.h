#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace velvorn {

// `path` with "." and `suffix` added when its file name has no type of its own: no dot
// inside the name, or only a leading or trailing one ("Probe", ".Probe", "Probe.").
// A name with any type ("Probe.json", "Probe.txt") and an empty path stay as they are.
QString withFileType(const QString& path, const QString& suffix);

// The file a save dialog's answer finally names, and whether replacing it must still be
// asked: the dialog asked only about the name it answered with, so a file that exists
// under the name with the type added ("Probe." or ".Probe" becoming "Probe.json" or
// ".Probe.json") has not been confirmed.
struct SaveTarget {
    QString path;
    bool askBeforeReplacing = false;

    bool operator==(const SaveTarget&) const = default;
};
SaveTarget saveTarget(const QString& answered, const QString& suffix,
                      const std::function<bool(const QString& path)>& exists);

// Qt's save dialog for one file type, e.g. filter "JSON (*.json)" and suffix "json". The
// answer always has the type; an existing file under the final name is replaced only
// once the user agreed to it, otherwise the dialog opens again. None when cancelled.
std::optional<QString> askSaveFileName(QWidget* parent, const QString& title, const QString& start,
                                       const QString& filter, const QString& suffix);

} // namespace velvorn
