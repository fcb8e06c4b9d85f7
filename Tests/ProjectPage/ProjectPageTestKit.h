#pragma once

#include "Preferences/MemoryPreferencesStore.h"
#include "Project/ProjectFileDialogs.h"
#include "Project/ProjectFiles.h"
#include "Simulator/VideohubModelle.h"
#include "Sprache/Localization.h"
#include "Support/AsyncTest.h"
#include "Support/FileBytes.h"
#include "Videohub/VideohubSession.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <utility>

namespace velvorn::test {

// File questions answered from a queue; an empty answer is a cancel.
class ScriptedFileDialogs final : public ProjectFileDialogs {
public:
    std::deque<std::optional<QString>> answers;
    std::vector<QString> suggested;

    std::optional<QString> askWhereToSave(QWidget*, const QString&, const QString& suggestedName) override
    {
        suggested.push_back(suggestedName);
        return next();
    }
    std::optional<QString> askWhichToOpen(QWidget*, const QString&) override { return next(); }

private:
    std::optional<QString> next()
    {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

inline Localization germanTexts()
{
    return Localization(std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("de")});
}

// A panel's message as the tests compare it: in German, and whether it is a failure.
inline std::optional<std::pair<QString, bool>> inGerman(const std::optional<ProjectFiles::Notice>& notice)
{
    if (!notice)
        return std::nullopt;
    return std::pair {notice->text.german(), notice->isFailure};
}

inline QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A simulated router that is connected and has described itself; its listening task ends
// when the fixture spins the event loop after it.
class RouterFixture : public testing::Test {
protected:
    void SetUp() override
    {
        router = std::make_unique<VideohubSession>(QUuid::createUuid(), QString(), QStringLiteral("Halle"), QString(),
                                                   VideohubModelle::voreinstellung(), std::nullopt, texts);
        ASSERT_TRUE(waitUntil([&] { return router->state().isConnected() && !router->snapshot().outputLabels.empty(); }));
    }
    void TearDown() override
    {
        router.reset();
        spinFor(std::chrono::milliseconds(30));
    }
    QString path(const QString& name) const { return folder.filePath(name); }

    Localization texts = germanTexts();
    QTemporaryDir folder;
    ScriptedFileDialogs dialogs;
    std::unique_ptr<VideohubSession> router;
};

} // namespace velvorn::test
