#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

namespace velvorn {

// Something this machine can hand a PDF to: a program started with the file.
struct ShareService {
    QString title;
    QString program;
    QStringList arguments; // the file's path among them

    friend bool operator==(const ShareService&, const ShareService&) = default;
};

// What the overview page needs of the desktop it runs on. The application uses the XDG
// desktop; tests use a fake.
class ReportDesktop {
public:
    virtual ~ReportDesktop() = default;

    // The file on the clipboard as a file to paste; false when the clipboard refused it.
    virtual bool copyFileToClipboard(const QString& path) = 0;
    // Whether an application is registered for WhatsApp's own links.
    virtual bool hasWhatsApp() = 0;
    // Starts the application registered for WhatsApp's own links; false when there is none.
    virtual bool openWhatsApp() = 0;
    // Whether anything here can take a PDF, that is whether shareServices() offers any.
    virtual bool canShare() = 0;
    // What can take a PDF here, in the order to offer them.
    virtual std::vector<ShareService> shareServices(const QString& path) = 0;
    // False when the program could not be started.
    virtual bool share(const ShareService& service) = 0;
    // The path the user chose to save to; none when cancelled.
    virtual std::optional<QString> askSavePath(QWidget* parent, const QString& title, const QString& fileName) = 0;
    // Shows the file in the file manager, or at least opens its folder.
    virtual void reveal(const QString& path) = 0;
};

} // namespace velvorn
