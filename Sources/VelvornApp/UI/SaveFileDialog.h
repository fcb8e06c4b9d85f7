#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace velvorn {

// `path` with "." and `suffix` added unless its file name already ends in that type, in
// any case ("Probe.json", "Probe.JSON"): "Probe" and ".Probe" get it, "Probe." gets the
// missing part, and a name of another type keeps its own before it ("Probe.pdf" becomes
// "Probe.pdf.json"), so that a save dialog always writes its own type. An empty path
// stays empty.
QString withFileType(const QString& path, const QString& suffix);

// The file a save dialog's answer finally names, and whether replacing it must be asked:
// Qt's dialog asks about nothing, as it would ask about the name it answers with, not
// about the file written ("Probe.txt" becoming "Probe.txt.json"), so an existing file
// under the final name is asked about here, once.
struct SaveTarget {
    QString path;
    bool askBeforeReplacing = false;

    bool operator==(const SaveTarget&) const = default;
};
SaveTarget saveTarget(const QString& answered, const QString& suffix,
                      const std::function<bool(const QString& path)>& exists);

// Qt's save dialog for one file type, e.g. filter "JSON (*.json)" and suffix "json". The
// answer always ends in the type; an existing file under the final name is replaced only
// once the user agreed to it in the one question asked about it (the safe answer is the
// default), otherwise the dialog opens again. None when cancelled.
std::optional<QString> askSaveFileName(QWidget* parent, const QString& title, const QString& start,
                                       const QString& filter, const QString& suffix);

} // namespace velvorn
