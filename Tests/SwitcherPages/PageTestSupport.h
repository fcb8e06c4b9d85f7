#pragma once

#include "ATEM/ATEMSession.h"
#include "FakeSwitcherClient.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Simulator/AtemModelle.h"
#include "Sprache/Localization.h"
#include "Support/AsyncTest.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace velvorn::test {

// Pages over a switcher session with German texts: either the application's own simulator
// of an "ATEM Mini Extreme", or a fake client whose script and calls the test controls.
class PageTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        fake.reset();
        spinFor(30ms);
    }

    // A simulated "ATEM Mini Extreme", connected and read.
    std::unique_ptr<ATEMSession> makeSimulatedSession()
    {
        const AtemModell* model = nullptr;
        for (const AtemModell& row : AtemModelle::alle()) {
            if (row.name == QStringLiteral("ATEM Mini Extreme"))
                model = &row;
        }
        EXPECT_NE(model, nullptr);
        auto session = std::make_unique<ATEMSession>(QUuid::createUuid(), QString(), QString(), QString(),
                                                     AtemModelle::ausstattung(*model), std::nullopt, texts);
        EXPECT_TRUE(waitUntil([&] { return session->state().isConnected() && !session->inputs().empty(); }));
        spinFor(30ms);
        return session;
    }

    // A real switcher's session over `fake`, connected and read.
    std::unique_ptr<ATEMSession> makeFakeSession(QString host = QStringLiteral("10.0.0.9"))
    {
        auto session = std::make_unique<ATEMSession>(QUuid::createUuid(), std::move(host), QString(), QString(), fake,
                                                     texts);
        runTask(session->connect());
        EXPECT_TRUE(waitUntil([&] { return session->state().isConnected(); }));
        spinFor(30ms);
        return session;
    }

    // The visible texts of all labels under `widget`.
    static QStringList visibleTexts(const QWidget& widget)
    {
        QStringList texts;
        for (const QLabel* label : widget.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&widget) && !label->text().isEmpty())
                texts.append(label->text());
        }
        return texts;
    }

    Localization texts{std::make_shared<MemoryPreferencesStore>(), QStringList{QStringLiteral("de")}};
    std::shared_ptr<FakeSwitcherClient> fake = std::make_shared<FakeSwitcherClient>();
};

inline const QString notConnectedNotice =
    QStringLiteral("Nicht verbunden — auf der Seite „Verbindungen“ zunächst mit dem ATEM verbinden.");

} // namespace velvorn::test
