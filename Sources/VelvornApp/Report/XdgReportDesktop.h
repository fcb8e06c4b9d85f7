#pragma once

#include "Report/ReportDesktop.h"

namespace velvorn {

// The overview's desktop on Linux: the clipboard in the file managers' formats, the XDG
// MIME defaults and desktop entries, xdg-email, and the file manager's ShowItems over D-Bus.
class XdgReportDesktop final : public ReportDesktop {
public:
    bool copyFileToClipboard(const QString& path) override;
    bool hasWhatsApp() override;
    bool openWhatsApp() override;
    bool canShare() override;
    std::vector<ShareService> shareServices(const QString& path) override;
    bool share(const ShareService& service) override;
    std::optional<QString> askSavePath(QWidget* parent, const QString& title, const QString& fileName) override;
    void reveal(const QString& path) override;
};

} // namespace velvorn
