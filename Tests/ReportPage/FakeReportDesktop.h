#pragma once

#include "Report/ReportDesktop.h"

namespace velvorn::test {

// A desktop that records what the overview asked of it and answers as told.
class FakeReportDesktop final : public ReportDesktop {
public:
    bool clipboardAccepts = true;
    bool whatsAppInstalled = false;
    std::vector<QString> serviceTitles;
    bool shareStarts = true;
    std::optional<QString> savePath; // none: the user cancels

    std::vector<QString> clipboardFiles;
    int whatsAppStarts = 0;
    std::vector<QString> sharedFrom; // the path each shareServices() was asked about
    std::vector<ShareService> shared;
    std::vector<QString> revealed;
    std::vector<QString> saveQuestions; // the proposed file names

    bool copyFileToClipboard(const QString& path) override
    {
        if (clipboardAccepts)
            clipboardFiles.push_back(path);
        return clipboardAccepts;
    }
    bool hasWhatsApp() override { return whatsAppInstalled; }
    bool canShare() override { return !serviceTitles.empty(); }
    bool openWhatsApp() override
    {
        whatsAppStarts += whatsAppInstalled ? 1 : 0;
        return whatsAppInstalled;
    }
    std::vector<ShareService> shareServices(const QString& path) override
    {
        sharedFrom.push_back(path);
        std::vector<ShareService> services;
        for (const QString& title : serviceTitles)
            services.push_back({title, QStringLiteral("program"), {path}});
        return services;
    }
    bool share(const ShareService& service) override
    {
        shared.push_back(service);
        return shareStarts;
    }
    std::optional<QString> askSavePath(QWidget*, const QString&, const QString& fileName) override
    {
        saveQuestions.push_back(fileName);
        return savePath;
    }
    void reveal(const QString& path) override { revealed.push_back(path); }
};

} // namespace velvorn::test
