#include "Report/XdgReportDesktop.h"

#include "Desktop/FileManagerReveal.h"
#include "UI/SaveFileDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <set>

namespace velvorn {

namespace {

// How long a desktop question may take before it counts as unanswered.
constexpr int questionLimit = 10000;

// The desktop entry of an application id, searched in the XDG data directories (the
// user's first); none when no folder has it.
std::optional<DesktopEntry> desktopEntryOf(const QString& id)
{
    if (id.isEmpty())
        return std::nullopt;
    for (const QString& folder : DesktopEntry::applicationFolders()) {
        // Entries in subfolders are named with dashes for the slashes.
        QString path = QDir(folder).filePath(id);
        if (!QFileInfo::exists(path))
            path = QDir(folder).filePath(QString(id).replace(u'-', u'/'));
        if (auto entry = DesktopEntry::read(path))
            return entry;
    }
    return std::nullopt;
}

bool namesProgram(const QString& id)
{
    const auto entry = desktopEntryOf(id);
    return entry && entry->isLaunchable();
}

// The desktop entries that say they open PDF files: the user's default first, then the
// rest of every folder's MIME cache.
QStringList pdfApplicationIds(const QString& preferred)
{
    QStringList ids;
    if (!preferred.isEmpty())
        ids << preferred;
    for (const QString& folder : DesktopEntry::applicationFolders()) {
        QFile cache(QDir(folder).filePath(QStringLiteral("mimeinfo.cache")));
        if (!cache.open(QIODevice::ReadOnly))
            continue;
        for (const QString& line : QString::fromUtf8(cache.readAll()).split(u'\n')) {
            if (!line.startsWith(QStringLiteral("application/pdf=")))
                continue;
            for (const QString& id : line.mid(16).split(u';', Qt::SkipEmptyParts))
                if (!ids.contains(id))
                    ids << id;
        }
    }
    return ids;
}

} // namespace

XdgReportDesktop::XdgReportDesktop(std::chrono::milliseconds freshFor, QObject* parent)
    : m_freshFor(freshFor)
{
    setParent(parent);
}

void XdgReportDesktop::ask()
{
    if (m_questionsOpen > 0 || (m_answeredAt.isValid() && m_answeredAt.elapsed() < m_freshFor.count()))
        return;
    m_collected = {};
    m_questionsOpen = int(std::size(questions));
    askFrom(0);
}

// Starting a program takes the main thread a few milliseconds: one question per turn of
// the event loop, so that they do not add up to one long stretch.
void XdgReportDesktop::askFrom(std::size_t index)
{
    if (index == std::size(questions))
        return;
    QTimer::singleShot(0, this, [this, index] {
        const Question& question = questions[index];
        queryDefault(QString::fromLatin1(question.mimeType), [this, field = question.field](QString id) {
            m_collected.*field = std::move(id);
            if (--m_questionsOpen == 0)
                take(m_collected);
        });
        askFrom(index + 1);
    });
}

// `xdg-mime query default <type>` in the background; `done` gets its answer, empty when
// it has none, fails or takes too long. Always called from the event loop.
void XdgReportDesktop::queryDefault(const QString& mimeType, std::function<void(QString)> done)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (program.isEmpty()) {
        QTimer::singleShot(0, this, [done = std::move(done)] { done(QString()); });
        return;
    }
    auto* process = new QProcess(this);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto finish = std::make_shared<std::function<void(QString)>>(std::move(done));
    const auto answer = [process, finish](QString id) {
        if (!*finish)
            return;
        process->deleteLater();
        const auto done = std::exchange(*finish, nullptr);
        done(std::move(id));
    };
    connect(process, &QProcess::finished, this, [process, answer](int code, QProcess::ExitStatus status) {
        const bool good = status == QProcess::NormalExit && code == 0;
        answer(good ? QString::fromLocal8Bit(process->readAllStandardOutput()).trimmed() : QString());
    });
    connect(process, &QProcess::errorOccurred, this, [answer](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            answer(QString());
    });
    QTimer::singleShot(questionLimit, process, [process] { process->kill(); });
    process->start(program, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
}

void XdgReportDesktop::take(const Defaults& defaults)
{
    Offer offer;
    offer.whatsApp = namesProgram(defaults.whatsApp);
    // xdg-email hands the mail to the default mail program; without one it fails.
    if (namesProgram(defaults.mail))
        offer.mailProgram = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    std::set<QString> titles;
    for (const QString& id : pdfApplicationIds(defaults.pdf)) {
        auto entry = desktopEntryOf(id);
        if (entry && entry->isListed() && titles.insert(entry->name).second)
            offer.pdfPrograms.push_back(std::move(*entry));
    }
    m_offer = std::move(offer);
    m_answeredAt.start();
    emit answered();
}

bool XdgReportDesktop::hasWhatsApp() const { return m_offer.whatsApp; }

std::vector<ShareService> XdgReportDesktop::shareServices(const QString& path) const
{
    // An absolute path never reads as an option, whatever the file is called.
    const QString file = QFileInfo(path).absoluteFilePath();
    std::vector<ShareService> services;
    if (!m_offer.mailProgram.isEmpty())
        services.push_back({QStringLiteral("E-Mail"), m_offer.mailProgram, {QStringLiteral("--attach"), file},
                            ShareService::Kind::mail});
    for (const DesktopEntry& entry : m_offer.pdfPrograms) {
        const auto command = entry.commandFor(file);
        if (command)
            services.push_back({entry.name, command->first(), command->mid(1)});
    }
    return services;
}

bool XdgReportDesktop::copyFileToClipboard(const QString& path)
{
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard)
        return false;
    const QUrl url = QUrl::fromLocalFile(path);
    auto* data = new QMimeData;
    data->setUrls({url});
    // What GNOME's and KDE's file managers paste as a copied file.
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
    clipboard->setMimeData(data);
    const QMimeData* held = clipboard->mimeData();
    return held && held->urls().contains(url);
}

bool XdgReportDesktop::openWhatsApp()
{
    if (!m_offer.whatsApp)
        return false;
    // A fixed link of WhatsApp's own scheme; the desktop starts the registered application.
    return QDesktopServices::openUrl(QUrl(QStringLiteral("whatsapp://")));
}

void XdgReportDesktop::share(const ShareService& service, QObject* context, ShareEnded failed)
{
    auto* program = new WatchedProgram(service.program, service.arguments, this);
    connect(program, &WatchedProgram::ended, program, &QObject::deleteLater);
    connect(program, &WatchedProgram::ended, context, [failed = std::move(failed)](const ProgramOutcome& outcome) {
        if (!outcome.succeeded())
            failed(outcome);
    });
}

std::optional<QString> XdgReportDesktop::askSavePath(QWidget* parent, const QString& title, const QString& fileName)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString start = desktop.isEmpty() ? fileName : QDir(desktop).filePath(fileName);
    return askSaveFileName(parent, title, start, QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
}

void XdgReportDesktop::reveal(const QString& path)
{
    revealInFileManager(QDBusConnection::sessionBus(), path, this);
}

} // namespace velvorn
