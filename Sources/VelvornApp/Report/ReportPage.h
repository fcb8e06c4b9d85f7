#pragma once

#include "Report/ReportExport.h"

#include <QWidget>

#include <memory>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace velvorn {

class MessageLine;

class KitButton;
class Localization;

// The overview page: what the PDF will contain and the three ways to hand it on. The
// contents list is read again whenever the page is shown or refresh() is called; the
// messages of the last action stay until the page goes away. A change of language changes
// the words in place.
class ReportPage final : public QWidget {
    Q_OBJECT

public:
    ReportPage(const Localization& texts, ReportExport::SourceReader sources, std::shared_ptr<ReportDesktop> desktop,
               PrivateFolder sharedFiles, QWidget* parent = nullptr);

    // The action whose button stands out in the accent colour: the WhatsApp copy where
    // WhatsApp is there to paste into, else sharing where a program takes the PDF, else saving.
    enum class MainAction { copyForWhatsApp, share, save };
    static MainAction mainAction(bool whatsAppThere, bool shareOffered);

    const ReportExport& actions() const { return m_export; }
    KitButton* copyButton() const { return m_copyButton; }
    // None where nothing on this desktop takes a PDF.
    KitButton* shareButton() const { return m_shareButton; }
    KitButton* saveButton() const { return m_saveButton; }
    MessageLine* messageLabel() const { return m_message; }
    QLabel* whatsAppHint() const { return m_whatsAppHint; }

public slots:
    // Reads the devices again for the contents list.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* makeContents(const std::vector<ReportSummaryLine>& lines);
    QWidget* makeButtons(bool whatsAppThere, bool shareOffered);
    void showShareButton(bool offered);
    void emphasize(bool whatsAppThere, bool shareOffered);
    QWidget* makeHints();
    QString shareAndSaveHint(bool shareOffered) const;
    void takeDesktopAnswer();
    void showActionResult();
    void share();

    const Localization& m_texts;
    ReportExport::SourceReader m_sources;
    std::shared_ptr<ReportDesktop> m_desktop;
    ReportExport m_export;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QHBoxLayout* m_buttonRow = nullptr;
    KitButton* m_copyButton = nullptr;
    KitButton* m_shareButton = nullptr;
    KitButton* m_saveButton = nullptr;
    MessageLine* m_message = nullptr;
    QLabel* m_whatsAppHint = nullptr;
    QLabel* m_shareAndSaveHint = nullptr;
};

// The overview page for the page factory. `sources` reads the application's devices (for
// example ReportSources::read over AppState's four session lists and its recording
// occasion); `desktop` defaults to the XDG desktop.
QWidget* makeReportPage(const Localization& texts, ReportExport::SourceReader sources,
                        std::shared_ptr<ReportDesktop> desktop = nullptr);

} // namespace velvorn
