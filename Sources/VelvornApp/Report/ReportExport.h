#pragma once

#include "Report/PrivateFolder.h"
#include "Report/Report.h"
#include "Report/ReportDesktop.h"
#include "Report/ReportSources.h"
#include "Text/Message.h"

#include <QByteArray>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace velvorn {

class Localization;

// The three ways the overview page hands the PDF on. Each action builds the report afresh
// from the devices, clears both messages first and leaves at most one of them: its result.
class ReportExport {
public:
    using SourceReader = std::function<ReportSources()>;

    ReportExport(ReportDesktop& desktop, PrivateFolder sharedFiles, SourceReader sources, const Localization& texts);

    // The PDF in the private folder, onto the clipboard, then WhatsApp started if it is there.
    void copyForWhatsApp();
    // The PDF in the private folder and what the desktop's last answer offers to take it,
    // titled in the window's language; empty when there is nothing to offer (the error says
    // so). Once WhatsApp was asked for, notes whether it was among the services.
    std::vector<ShareService> share();
    // Hands the file to the service the user picked from share()'s list. When its program
    // cannot start or ends with an error, the error names it and `changed` is called,
    // unless `context` is gone by then.
    void shareWith(const ShareService& service, QObject* context, std::function<void()> changed);
    // Asks where to save, writes the PDF there and shows it in the file manager. A
    // cancelled question ends silently.
    void saveAndReveal(QWidget* dialogParent);

    // In the window's language at the time of asking.
    std::optional<QString> statusMessage() const;
    std::optional<QString> errorMessage() const;
    // WhatsApp was asked for (a copy for it) and the last share found no service for it;
    // kept until the next share.
    bool whatsAppMissing() const { return m_outcome.whatsAppMissing; }

private:
    // What the last actions left; messages are rendered when shown, so they follow a change
    // of language.
    struct Outcome {
        std::optional<Message> status;
        std::optional<Message> error;
        bool whatsAppAskedFor = false;
        bool whatsAppMissing = false;
    };

    struct Made {
        Report report;
        QByteArray data;
    };

    void clearMessages();
    std::optional<Made> makePDF();
    // The temporary file's path, or none once the error is set.
    std::optional<QString> writeTemporary(const Made& made);

    ReportDesktop& m_desktop;
    PrivateFolder m_sharedFiles;
    SourceReader m_sources;
    const Localization& m_texts;
    Outcome m_outcome;
};

} // namespace velvorn
