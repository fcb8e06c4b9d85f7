#pragma once

#include "Desktop/DesktopEntry.h"
#include "Report/ReportDesktop.h"

#include <QElapsedTimer>

#include <chrono>
#include <cstddef>
#include <functional>

namespace velvorn {

// The overview's desktop on Linux: the clipboard in the file managers' formats, the XDG
// MIME defaults (`xdg-mime query default`, run in the background) and desktop entries,
// xdg-email, and the file manager's ShowItems over D-Bus.
class XdgReportDesktop final : public ReportDesktop {
    Q_OBJECT

public:
    // An answer counts as fresh for `freshFor`: ask() does not ask again meanwhile.
    explicit XdgReportDesktop(std::chrono::milliseconds freshFor = std::chrono::seconds(10), QObject* parent = nullptr);

    void ask() override;
    bool hasWhatsApp() const override;
    std::vector<ShareService> shareServices(const QString& path) const override;
    bool copyFileToClipboard(const QString& path) override;
    bool openWhatsApp() override;
    void share(const ShareService& service, QObject* context, ShareEnded failed) override;
    std::optional<QString> askSavePath(QWidget* parent, const QString& title, const QString& fileName) override;
    void reveal(const QString& path) override;

private:
    // What the desktop named: the default applications' desktop ids (empty: none).
    struct Defaults {
        QString whatsApp;
        QString mail;
        QString pdf;
    };
    // What the last answer offers.
    struct Offer {
        bool whatsApp = false;
        QString mailProgram; // xdg-email's path; empty when mail is not offered
        std::vector<DesktopEntry> pdfPrograms;
    };

    // What is asked of xdg-mime, and where its answer goes.
    struct Question {
        const char* mimeType;
        QString Defaults::*field;
    };
    static constexpr Question questions[] = {
        {"x-scheme-handler/whatsapp", &Defaults::whatsApp},
        {"x-scheme-handler/mailto", &Defaults::mail},
        {"application/pdf", &Defaults::pdf},
    };

    void askFrom(std::size_t index);
    void queryDefault(const QString& mimeType, std::function<void(QString)> done);
    void take(const Defaults& defaults);

    std::chrono::milliseconds m_freshFor;
    Offer m_offer;
    QElapsedTimer m_answeredAt; // invalid before the first answer
    int m_questionsOpen = 0;
    Defaults m_collected;
};

} // namespace velvorn
