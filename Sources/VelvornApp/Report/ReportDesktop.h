#pragma once

#include "Desktop/WatchedProgram.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace velvorn {

// Something this machine can hand a PDF to: a program started with the file.
struct ShareService {
    enum class Kind { program, mail };

    QString title; // the program's own name; for mail the German "E-Mail", shown in the window's language
    QString program;
    QStringList arguments; // the file's path among them
    Kind kind = Kind::program;

    friend bool operator==(const ShareService&, const ShareService&) = default;
};

// What the overview page needs of the desktop it runs on. The application uses the XDG
// desktop; tests use a fake. What the desktop offers is asked for in the background: until
// the answer comes (answered()), nothing counts as offered, and the questions never hold the
// window. The window keeps one desktop for all visits of the page, so that a fresh answer
// serves the next visit as well.
class ReportDesktop : public QObject {
    Q_OBJECT

public:
    using ShareEnded = std::function<void(const ProgramOutcome&)>;

    // Asks what the desktop offers, unless the last answer is still fresh or a question is
    // under way. Returns at once; answered() follows when the answer is in.
    virtual void ask() = 0;

    // From the last answer:
    // whether an application is registered for WhatsApp's own links;
    virtual bool hasWhatsApp() const = 0;
    // what can take a PDF here, in the order to offer them, with `path` in its command.
    virtual std::vector<ShareService> shareServices(const QString& path) const = 0;
    // Whether anything here can take a PDF, that is whether shareServices() offers any.
    bool canShare() const { return !shareServices(QStringLiteral("/dev/null")).empty(); }

    // The file on the clipboard as a file to paste; false when the clipboard refused it.
    virtual bool copyFileToClipboard(const QString& path) = 0;
    // Starts the application registered for WhatsApp's own links; false when there is none.
    virtual bool openWhatsApp() = 0;
    // Starts the service's program and returns at once. When it cannot start or ends with
    // an error, `failed` is called from the event loop, unless `context` is gone by then.
    virtual void share(const ShareService& service, QObject* context, ShareEnded failed) = 0;
    // The path the user chose to save to; none when cancelled.
    virtual std::optional<QString> askSavePath(QWidget* parent, const QString& title, const QString& fileName) = 0;
    // Shows the file in the file manager, or at least opens its folder. Returns at once.
    virtual void reveal(const QString& path) = 0;

signals:
    // A new answer to ask() is in.
    void answered();
};

} // namespace velvorn
