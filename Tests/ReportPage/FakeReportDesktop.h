#pragma once

#include "Report/ReportDesktop.h"

#include <QTimer>

namespace velvorn::test {

// A desktop that records what the overview asked of it and answers as told. What it
// offers counts from the first ask() on; answer() stands for a later answer of the desktop.
class FakeReportDesktop final : public ReportDesktop {
public:
    bool clipboardAccepts = true;
    bool whatsAppInstalled = false;
    std::vector<QString> serviceTitles;
    std::optional<ProgramOutcome> shareOutcome; // none: the program runs on
    std::optional<QString> savePath; // none: the user cancels

    int questions = 0;
    std::vector<QString> clipboardFiles;
    int whatsAppStarts = 0;
    mutable std::vector<QString> sharedFrom; // the path each share was offered for
    std::vector<ShareService> shared;
    std::vector<QString> revealed;
    std::vector<QString> saveQuestions; // the proposed file names

    // The desktop's answer comes in, as a real one does: later, from the event loop.
    void answer() { emit answered(); }

    void ask() override { ++questions; }
    bool hasWhatsApp() const override { return whatsAppInstalled; }
    std::vector<ShareService> shareServices(const QString& path) const override
    {
        if (path != QStringLiteral("/dev/null"))
            sharedFrom.push_back(path);
        std::vector<ShareService> services;
        for (const QString& title : serviceTitles) {
            const auto kind = title == QStringLiteral("E-Mail") ? ShareService::Kind::mail : ShareService::Kind::program;
            services.push_back({title, QStringLiteral("program"), {path}, kind});
        }
        return services;
    }
    bool copyFileToClipboard(const QString& path) override
    {
        if (clipboardAccepts)
            clipboardFiles.push_back(path);
        return clipboardAccepts;
    }
    bool openWhatsApp() override
    {
        whatsAppStarts += whatsAppInstalled ? 1 : 0;
        return whatsAppInstalled;
    }
    void share(const ShareService& service, QObject* context, ShareEnded failed) override
    {
        shared.push_back(service);
        if (shareOutcome && !shareOutcome->succeeded())
            QTimer::singleShot(0, context, [failed = std::move(failed), outcome = *shareOutcome] { failed(outcome); });
    }
    std::optional<QString> askSavePath(QWidget*, const QString&, const QString& fileName) override
    {
        saveQuestions.push_back(fileName);
        return savePath;
    }
    void reveal(const QString& path) override { revealed.push_back(path); }
};

} // namespace velvorn::test
