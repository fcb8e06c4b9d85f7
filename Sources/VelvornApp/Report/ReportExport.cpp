#include "Report/ReportExport.h"

#include "Desktop/PlatformWording.h"
#include "Report/ReportBuilder.h"
#include "Report/ReportPDF.h"
#include "Sprache/Localization.h"
#include "Text/FormatString.h"

#include <QFileInfo>

#include <algorithm>

namespace velvorn {

ReportExport::ReportExport(ReportDesktop& desktop, PrivateFolder sharedFiles, SourceReader sources,
                           const Localization& texts)
    : m_desktop(desktop), m_sharedFiles(std::move(sharedFiles)), m_sources(std::move(sources)), m_texts(texts)
{
}

void ReportExport::clearMessages()
{
    m_statusMessage.reset();
    m_errorMessage.reset();
}

std::optional<ReportExport::Made> ReportExport::makePDF()
{
    Made made;
    made.report = ReportBuilder::build(m_sources(), m_texts);
    made.data = ReportPDF::data(made.report, m_texts);
    if (made.data.isEmpty()) {
        m_errorMessage = m_texts.text(QStringLiteral("Das PDF konnte nicht erzeugt werden."));
        return std::nullopt;
    }
    return made;
}

std::optional<QString> ReportExport::writeTemporary(const Made& made)
{
    const auto written = m_sharedFiles.write(ReportPDF::suggestedFileName(made.report, m_texts), made.data);
    if (written.error) {
        m_errorMessage = formatted(m_texts.text(QStringLiteral("Konnte das PDF nicht ablegen: %@")), {*written.error});
        return std::nullopt;
    }
    return written.path;
}

void ReportExport::copyForWhatsApp()
{
    clearMessages();
    m_whatsAppAskedFor = true;
    const auto made = makePDF();
    if (!made)
        return;
    const auto path = writeTemporary(*made);
    if (!path)
        return;
    if (!m_desktop.copyFileToClipboard(*path)) {
        m_errorMessage = m_texts.text(QStringLiteral("Das PDF ließ sich nicht in die Zwischenablage legen."));
        return;
    }
    m_statusMessage = m_texts.text(PlatformWording::forThisDesktop(
        m_desktop.openWhatsApp() ? QStringLiteral("In der Zwischenablage — im WhatsApp-Chat ⌘V drücken.")
                                 : QStringLiteral("In der Zwischenablage — im Chat ⌘V drücken. (WhatsApp wurde auf "
                                                  "diesem Mac nicht gefunden.)")));
}

std::vector<ShareService> ReportExport::share()
{
    clearMessages();
    const auto made = makePDF();
    if (!made)
        return {};
    const auto path = writeTemporary(*made);
    if (!path)
        return {};
    auto services = m_desktop.shareServices(*path);
    for (ShareService& service : services)
        if (service.kind == ShareService::Kind::mail)
            service.title = m_texts.text(service.title);
    // Only where the user looked for WhatsApp does its absence say anything.
    m_whatsAppMissing = m_whatsAppAskedFor && std::none_of(services.begin(), services.end(), [](const ShareService& service) {
        return service.title.contains(QStringLiteral("whatsapp"), Qt::CaseInsensitive);
    });
    if (services.empty()) {
        m_errorMessage =
            m_texts.text(PlatformWording::forThisDesktop(QStringLiteral("Die Teilen-Auswahl ließ sich nicht öffnen.")));
        return {};
    }
    m_statusMessage = m_texts.text(QStringLiteral("PDF erzeugt."));
    return services;
}

void ReportExport::shareWith(const ShareService& service, QObject* context, std::function<void()> changed)
{
    m_desktop.share(service, context, [this, title = service.title, changed = std::move(changed)](const ProgramOutcome& outcome) {
        m_statusMessage.reset();
        switch (outcome.kind) {
        case ProgramOutcome::Kind::notStarted:
            m_errorMessage = formatted(m_texts.text(QStringLiteral("„%@“ ließ sich nicht starten.")), {title});
            break;
        case ProgramOutcome::Kind::exited:
            m_errorMessage = formatted(m_texts.text(QStringLiteral("„%1$@“ endete mit einem Fehler (Status %2$@).")),
                                       {title, QString::number(outcome.exitCode)});
            break;
        case ProgramOutcome::Kind::crashed:
            m_errorMessage = formatted(m_texts.text(QStringLiteral("„%@“ wurde unerwartet beendet.")), {title});
            break;
        }
        changed();
    });
}

void ReportExport::saveAndReveal(QWidget* dialogParent)
{
    clearMessages();
    const auto made = makePDF();
    if (!made)
        return;
    const auto path = m_desktop.askSavePath(dialogParent, m_texts.text(QStringLiteral("Übersicht sichern")),
                                            ReportPDF::suggestedFileName(made->report, m_texts));
    if (!path)
        return;
    if (const auto error = writeFileAtomically(*path, made->data)) {
        m_errorMessage = formatted(m_texts.text(QStringLiteral("Konnte nicht sichern: %@")), {*error});
        return;
    }
    m_desktop.reveal(*path);
    m_statusMessage = formatted(m_texts.text(QStringLiteral("Gesichert: %@")), {QFileInfo(*path).fileName()});
}

} // namespace velvorn
