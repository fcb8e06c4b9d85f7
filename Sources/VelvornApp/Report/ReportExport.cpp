/*
 * Builds the overview PDF from the devices' current data and hands it to the clipboard, a share
 * program or a path the user picks. Each action is a chain of steps, and the first one to fail
 * leaves its error in m_outcome and ends it. Copying and sharing go through a file in the private
 * folder, while saving writes the bytes straight to the chosen path. Messages are kept as Message
 * objects and worded only when read. share() comes before shareWith(), because its list holds
 * commands that already name the written file.
 */
#include "Report/ReportExport.h"

#include "Report/ReportBuilder.h"
#include "Report/ReportPDF.h"
#include "Sprache/Localization.h"

#include <QFileInfo>

#include <algorithm>

namespace velvorn {

ReportExport::ReportExport(ReportDesktop& desktop, PrivateFolder sharedFiles, SourceReader sources,
                           const Localization& texts)
    : m_desktop(desktop), m_sharedFiles(std::move(sharedFiles)), m_sources(std::move(sources)), m_texts(texts)
{
}

// Leaves the two WhatsApp flags alone: share() needs to know of an earlier copy, and its finding
// stays until the next share.
void ReportExport::clearMessages()
{
    m_outcome.status.reset();
    m_outcome.error.reset();
}

std::optional<QString> ReportExport::statusMessage() const
{
    if (!m_outcome.status)
        return std::nullopt;
    return m_texts.render(*m_outcome.status);
}

std::optional<QString> ReportExport::errorMessage() const
{
    if (!m_outcome.error)
        return std::nullopt;
    return m_texts.render(*m_outcome.error);
}

std::optional<ReportExport::Made> ReportExport::makePDF()
{
    Made made;
    made.report = ReportBuilder::build(m_sources(), m_texts);
    made.data = ReportPDF::data(made.report, m_texts);
    // Empty bytes are the one sign of failure ReportPDF::data() gives.
    if (made.data.isEmpty()) {
        m_outcome.error = Message(QStringLiteral("Das PDF konnte nicht erzeugt werden."));
        return std::nullopt;
    }
    return made;
}

std::optional<QString> ReportExport::writeTemporary(const Made& made)
{
    const auto written = m_sharedFiles.write(ReportPDF::suggestedFileName(made.report, m_texts), made.data);
    if (written.error) {
        m_outcome.error = Message(QStringLiteral("Konnte das PDF nicht ablegen: %@"), {*written.error});
        return std::nullopt;
    }
    return written.path;
}

void ReportExport::copyForWhatsApp()
{
    clearMessages();
    // Noted before the first step that can fail, so a copy that fails counts as asking too.
    m_outcome.whatsAppAskedFor = true;
    const auto made = makePDF();
    if (!made)
        return;
    const auto path = writeTemporary(*made);
    if (!path)
        return;
    if (!m_desktop.copyFileToClipboard(*path)) {
        m_outcome.error = Message(QStringLiteral("Das PDF ließ sich nicht in die Zwischenablage legen."));
        return;
    }
    // Worded for this desktop when shown.
    m_outcome.status = Message(m_desktop.openWhatsApp()
                                   ? QStringLiteral("In der Zwischenablage — im WhatsApp-Chat ⌘V drücken.")
                                   : QStringLiteral("In der Zwischenablage — im Chat ⌘V drücken. (WhatsApp wurde auf "
                                                    "diesem Mac nicht gefunden.)"));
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
    // The file has to be written by now, since the services' commands carry its path.
    auto services = m_desktop.shareServices(*path);
    // Only mail's title is a text to translate; a program's own name stays as it is.
    for (ShareService& service : services)
        if (service.kind == ShareService::Kind::mail)
            service.title = m_texts.text(service.title);
    // Only where the user looked for WhatsApp does its absence say anything.
    m_outcome.whatsAppMissing = m_outcome.whatsAppAskedFor && std::none_of(services.begin(), services.end(), [](const ShareService& service) {
        return service.title.contains(QStringLiteral("whatsapp"), Qt::CaseInsensitive);
    });
    // Comes after the WhatsApp check, so an empty list after an earlier copy sets both the error
    // and whatsAppMissing.
    if (services.empty()) {
        m_outcome.error = Message(QStringLiteral("Die Teilen-Auswahl ließ sich nicht öffnen."));
        return {};
    }
    m_outcome.status = Message(QStringLiteral("PDF erzeugt."));
    return services;
}

void ReportExport::shareWith(const ShareService& service, QObject* context, std::function<void()> changed)
{
    // Runs later, from the event loop, so it copies the title instead of relying on `service`. It
    // uses `this`, so `context` must not outlive this object.
    m_desktop.share(service, context, [this, title = service.title, changed = std::move(changed)](const ProgramOutcome& outcome) {
        m_outcome.status.reset();
        switch (outcome.kind) {
        case ProgramOutcome::Kind::notStarted:
            m_outcome.error = Message(QStringLiteral("„%@“ ließ sich nicht starten."), {title});
            break;
        case ProgramOutcome::Kind::exited:
            m_outcome.error = Message(QStringLiteral("„%1$@“ endete mit einem Fehler (Status %2$@)."),
                                      {title, QString::number(outcome.exitCode)});
            break;
        case ProgramOutcome::Kind::crashed:
            m_outcome.error = Message(QStringLiteral("„%@“ wurde unerwartet beendet."), {title});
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
    // Asked only once the PDF is made, so a failed PDF opens no dialog, and the suggested name and
    // the bytes come from the same report.
    const auto path = m_desktop.askSavePath(dialogParent, m_texts.text(QStringLiteral("Übersicht sichern")),
                                            ReportPDF::suggestedFileName(made->report, m_texts));
    if (!path)
        return;
    // A value here is the error text; none means the file is written.
    if (const auto error = writeFileAtomically(*path, made->data)) {
        m_outcome.error = Message(QStringLiteral("Konnte nicht sichern: %@"), {*error});
        return;
    }
    m_desktop.reveal(*path);
    m_outcome.status = Message(QStringLiteral("Gesichert: %@"), {QFileInfo(*path).fileName()});
}

} // namespace velvorn
