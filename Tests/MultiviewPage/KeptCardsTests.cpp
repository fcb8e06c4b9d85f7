// The switcher's changes show in the parts the multiview page has: after a source is chosen
// and a label switched, the same cards, source boxes, chips and menus show them, and source
// after source chosen by hand leaves neither widgets nor memory behind.
#include "ATEM/Multiview/MultiviewChip.h"
#include "ATEM/Multiview/MultiviewContent.h"
#include "ATEM/Multiview/MultiviewPage.h"
#include "ATEM/Multiview/MultiviewScreen.h"
#include "ATEM/Multiview/MultiviewWindowCard.h"
#include "ATEM/Multiview/SourceMenuButton.h"
#include "MultiviewTestKit.h"
#include "Support/HeapInUse.h"
#include "Support/TickedEntries.h"
#include "UI/RouteList.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>


namespace velvorn::test {
namespace {

class KeptCards : public ::testing::Test {
protected:
    KeptCards()
    {
        AtemAusstattung ausstattung;
        ausstattung.modellName = QStringLiteral("Testmischer");
        ausstattung.inputs = {{1, QStringLiteral("Kamera 1"), QStringLiteral("CAM1"), SwitcherPortType::external, true},
                              {2, QStringLiteral("Kamera 2"), QStringLiteral("CAM2"), SwitcherPortType::external, true}};
        ausstattung.multiviewCount = 1;
        session = std::make_unique<ATEMSession>(QUuid::createUuid(), QString(), QString(), QString(), ausstattung,
                                                std::nullopt, texts);
        EXPECT_TRUE(waitUntil([&] { return session->state().isConnected() && session->multiviews().size() == 1; }));
        page.reset(static_cast<MultiviewContent*>(makeMultiviewPage(*session, texts)));
        page->resize(1100, 760);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        QApplication::setActiveWindow(page.get());
    }
    ~KeptCards() override
    {
        page.reset();
        session.reset();
        spinFor(std::chrono::milliseconds(50));
    }

    // The card of the first window whose source can be chosen.
    MultiviewWindowCard* sourceCard() const
    {
        for (MultiviewWindowCard* card : page->screen()->cards()) {
            if (card->sourceMenuButton())
                return card;
        }
        return nullptr;
    }
    // The card the page shows now for the window.
    MultiviewWindowCard* cardOf(std::int64_t windowIndex) const
    {
        for (MultiviewWindowCard* card : page->screen()->cards()) {
            if (card->window().index == windowIndex)
                return card;
        }
        return nullptr;
    }
    static RouteList* openList() { return qobject_cast<RouteList*>(QApplication::activePopupWidget()); }

    // Opens the window's source list with an arrow key, goes to the other camera with the
    // arrow keys and takes it with Return, as by hand; waits until the card shows it.
    void chooseOtherCamera(std::int64_t windowIndex)
    {
        MultiviewWindowCard* card = cardOf(windowIndex);
        ASSERT_TRUE(card && card->sourceMenuButton());
        const std::int64_t shown = card->window().assignedInputId;
        const std::int64_t wanted = shown == 1 ? 2 : 1;
        const auto& inputs = session->inputs();
        const auto position = [&](std::int64_t id) {
            for (std::size_t i = 0; i < inputs.size(); ++i) {
                if (inputs[i].id == id)
                    return int(i);
            }
            return -1;
        };
        SourceMenuButton* box = card->sourceMenuButton();
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return box->hasFocus(); }));
        QTest::keyClick(box, Qt::Key_Down);
        ASSERT_TRUE(waitUntil([] { return openList() != nullptr; }));
        RouteList* list = openList();
        for (int at = position(shown); at < position(wanted); ++at)
            QTest::keyClick(list, Qt::Key_Down);
        for (int at = position(shown); at > position(wanted); --at)
            QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] {
            const MultiviewWindowCard* now = cardOf(windowIndex);
            return openList() == nullptr && now && now->window().assignedInputId == wanted;
        }));
    }

    Localization texts{std::make_shared<MemoryPreferencesStore>(), QStringList{QStringLiteral("de")}};
    std::unique_ptr<ATEMSession> session;
    std::unique_ptr<MultiviewContent> page;
};

TEST_F(KeptCards, AChosenSourceAndASwitchedLabelShowInTheSameCard)
{
    MultiviewWindowCard* card = sourceCard();
    ASSERT_NE(card, nullptr);
    const std::int64_t windowIndex = card->window().index;
    const std::vector<MultiviewWindowCard*> cards = page->screen()->cards();
    const QPointer<MultiviewScreen> screen = page->screen();
    const QPointer<MultiviewWindowCard> kept = card;
    const QPointer<SourceMenuButton> box = card->sourceMenuButton();
    const QPointer<MultiviewChip> label = card->labelChip();
    const QPointer<MultiviewChip> safeArea = card->safeAreaButton();

    ASSERT_NO_FATAL_FAILURE(chooseOtherCamera(windowIndex));
    const QPointer<RouteList> sources = card->makeSourceMenu();
    ASSERT_NO_FATAL_FAILURE(chooseOtherCamera(windowIndex));

    const bool labelWasOn = card->labelChip()->isOn();
    QTest::mouseClick(card->labelChip(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return cardOf(windowIndex) && cardOf(windowIndex)->labelChip()->isOn() != labelWasOn; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(kept && box && label && safeArea && sources && screen) << "every part stays";
    EXPECT_EQ(page->screen(), screen.data());
    EXPECT_EQ(page->screen()->cards(), cards);
    EXPECT_EQ(kept->sourceMenuButton(), box.data());
    EXPECT_EQ(kept->labelChip(), label.data());
    EXPECT_EQ(kept->safeAreaButton(), safeArea.data());
    EXPECT_EQ(kept->makeSourceMenu(), sources.data());
    // What the card shows is the switcher's new state.
    const QString shownName = kept->window().assignedInputId == 1 ? QStringLiteral("Kamera 1") : QStringLiteral("Kamera 2");
    EXPECT_EQ(box->name(), shownName);
    EXPECT_EQ(label->isOn(), !labelWasOn);
}

// Before, each change made every card anew, and the first opening of each new source list
// kept some 7 KiB; the widgets stayed as many.
TEST_F(KeptCards, SourcesChosenByHandLeaveNeitherWidgetsNorMemoryBehind)
{
    MultiviewWindowCard* card = sourceCard();
    ASSERT_NE(card, nullptr);
    const std::int64_t windowIndex = card->window().index;
    // Caches fill during the first choices (fonts, the menu's pictures).
    for (int i = 0; i < 6; ++i)
        ASSERT_NO_FATAL_FAILURE(chooseOtherCamera(windowIndex));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qsizetype widgets = QApplication::allWidgets().size();

    constexpr double limit = 1024.0;
    const double perChoice = heapKeptPerStep(20, limit, [&] {
        chooseOtherCamera(windowIndex);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
    EXPECT_LT(perChoice, limit);
}

// A window's source list stays open while the switcher changes that window's source: its tick
// and mark move to the new source, and Return on it sends nothing more.
TEST_F(KeptCards, AnOpenSourceListFollowsTheSwitcher)
{
    MultiviewWindowCard* card = sourceCard();
    ASSERT_NE(card, nullptr);
    const std::int64_t windowIndex = card->window().index;
    const std::int64_t shown = card->window().assignedInputId;
    const std::int64_t other = shown == 1 ? 2 : 1;
    std::vector<std::int64_t> sources{shown};
    QObject::connect(session.get(), &ATEMSession::changed, page.get(), [&] {
        const MultiviewWindowCard* now = cardOf(windowIndex);
        if (now && sources.back() != now->window().assignedInputId)
            sources.push_back(now->window().assignedInputId);
    });
    const QString otherName = other == 1 ? QStringLiteral("Kamera 1") : QStringLiteral("Kamera 2");

    SourceMenuButton* box = card->sourceMenuButton();
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return box->hasFocus(); }));
    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_TRUE(waitUntil([] { return openList() != nullptr; }));
    RouteList* list = openList();

    runTask(session->setMultiviewWindowSource(windowIndex, other));
    ASSERT_TRUE(waitUntil([&] { return cardOf(windowIndex) && cardOf(windowIndex)->window().assignedInputId == other; }));
    ASSERT_EQ(openList(), list) << "the list stays open";
    EXPECT_EQ(tickedEntries(*list), QStringList{otherName});
    ASSERT_NE(list->activeAction(), nullptr);
    EXPECT_EQ(list->activeAction()->text(), otherName);

    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return openList() == nullptr; }));
    spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(sources, (std::vector<std::int64_t>{shown, other})) << "Return on the current entry sent nothing";
}

} // namespace
} // namespace velvorn::test
