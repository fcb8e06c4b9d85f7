// The keyboard focus shows on every control that can take it: on each page of the window
// over a simulator of every kind, in the sheets and in a question that destroys. And it
// stays where the user acts when a button gives way to another.
#include "AppState/AppState.h"
#include "Credentials/MemoryCredentialStore.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Shell/ContentView.h"
#include "Shell/MainWindow.h"
#include "Shell/PageFactory.h"
#include "Shell/Pages.h"
#include "Shell/Sidebar.h"
#include "Shell/SidebarRow.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/SimulatorSheets.h"
#include "Simulator/SimulatorSpeicher.h"
#include "Simulator/VideohubModelle.h"
#include "Sprache/Localization.h"
#include "Support/AsyncTest.h"
#include "Support/FocusRingCheck.h"
#include "Support/WindowShots.h"
#include "UI/Contrast.h"
#include "UI/DarkLook.h"
#include "UI/DestructiveQuestion.h"
#include "UI/FocusRing.h"
#include "UI/KitButton.h"
#include "UI/ScrollAreaFocus.h"
#include "UI/Sheet.h"
#include "UI/TabButton.h"
#include "UI/TabStop.h"
#include "HyperDeck/HyperDeckSession.h"
#include "ATEM/ATEMSession.h"
#include "UI/Theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string_view>

using namespace velvorn;
using namespace velvorn::test;

namespace {

QString describe(const QWidget& widget)
{
    QString text = QString::fromLatin1(widget.metaObject()->className());
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget); button && !button->text().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(button->text());
    if (!widget.accessibleName().isEmpty())
        text += QStringLiteral(" [%1]").arg(widget.accessibleName());
    return text;
}

// Walks the focus chain of `window` and gives every control that Tab reaches the focus in
// turn: it must look different with the focus than without. Long lists of one kind of
// control (a field per input, say) are checked on their first few.
void expectFocusShowsAlongTheChain(QWidget& window, const QString& where, int* checked = nullptr)
{
    std::map<QString, int> perKind;
    QWidget* widget = &window;
    do {
        widget = widget->nextInFocusChain();
        // A scroll area passes the focus on to the controls inside it.
        const auto* area = qobject_cast<const QScrollArea*>(widget);
        const bool reachable = widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
            && !widget->focusProxy() && widget->window() == &window && !(area && ScrollAreaFocus::holdsControls(*area));
        if (!reachable || widget->objectName() == QStringLiteral("focusRing"))
            continue;
        const QString kind = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('/')
            + QString::fromLatin1(widget->parentWidget()->metaObject()->className());
        if (++perKind[kind] > 3)
            continue;
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        QCoreApplication::processEvents();
        const QImage without = widget->grab().toImage();
        widget->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(widget->hasFocus()) << where.toStdString() << ": " << describe(*widget).toStdString();
        const QImage with = widget->grab().toImage();
        EXPECT_NE(with, without) << where.toStdString() << ": no focus shown on " << describe(*widget).toStdString();
        EXPECT_EQ(focusRingFault(*widget).toStdString(), "")
            << where.toStdString() << ": " << describe(*widget).toStdString();
        if (checked)
            ++*checked;
    } while (widget != &window);
}

class VisibleFocusTest : public testing::Test {
protected:
    VisibleFocusTest()
    {
        AppStateWiring wiring;
        wiring.simulatorSpeicher =
            std::make_shared<SimulatorSpeicher>(prefs, std::make_shared<MemoryCredentialStore>());
        texts.setLanguage(AppLanguage::de);
        state = std::make_unique<AppState>(DeviceStore{QStringLiteral("Velvorn.devices"), prefs}, wiring, texts);
        state->addATEMSimulator(AtemModelle::ausstattung(AtemModelle::voreinstellung()), QStringLiteral("Regie"));
        state->addVideohubSimulator(VideohubModelle::freieEingabe(8, 8), QStringLiteral("Kreuzschiene"));
        state->addPanelSimulator(PanelModelle::voreinstellung(), QStringLiteral("Pult"));
        state->addHyperDeckSimulator(HyperDeckModelle::voreinstellung(), QStringLiteral("Aufnahme"),
                                     QStringLiteral("A"));
        registerPages(pages, *state, texts);
        applyDarkLook(*qApp);
    }

    ~VisibleFocusTest() override
    {
        state.reset();
        EXPECT_TRUE(waitUntilIdle());
    }

    bool allConnected() const
    {
        return waitUntil([&] {
            return state->atems().front()->state().isConnected() && state->videohubs().front()->state().isConnected()
                && state->panels().front()->state().isConnected()
                && state->hyperDecks().front()->state().isConnected();
        });
    }

    std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
    Localization& texts = Localization::shared();
    std::unique_ptr<AppState> state;
    PageFactory pages;
};

TEST_F(VisibleFocusTest, EveryControlOfEveryPageShowsTheFocus)
{
    ASSERT_TRUE(allConnected());
    MainWindow window(texts, [&] { return &state->groupStatus(); }, nullptr, pages);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    for (const AppSection section : allAppSections) {
        QTest::mouseClick(window.content()->sidebar()->row(section), Qt::LeftButton);
        settle(window, QSize(1300, 860));
        int checked = 0;
        expectFocusShowsAlongTheChain(window, rawValue(section), &checked);
        // The language menu, the sidebar's first rows and at least one control of the page.
        EXPECT_GE(checked, 5) << rawValue(section).toStdString();
    }
}

TEST_F(VisibleFocusTest, TheSheetsAndADestructiveQuestionShowTheFocus)
{
    ASSERT_TRUE(allConnected());
    MainWindow window(texts, [&] { return &state->groupStatus(); }, nullptr, pages);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QUuid simulator = state->atems().front()->id();
    const std::pair<const char*, std::function<QDialog*()>> sheets[] = {
        {"switcher sheet", [&] { return makeAtemSimulatorSheet(*state, texts, &window); }},
        {"router sheet", [&] { return makeVideohubSimulatorSheet(*state, texts, &window); }},
        {"panel sheet", [&] { return makePanelSimulatorSheet(*state, texts, &window); }},
        {"recorder sheet", [&] { return makeHyperDeckSimulatorSheet(*state, texts, &window); }},
        {"transfer sheet", [&] { return makeAtemTransferSheet(*state, texts, simulator, &window); }},
        {"question", [&] {
             return new DestructiveQuestion(QStringLiteral("Zurücksetzen?"), QStringLiteral("Alles geht verloren."),
                                            QStringLiteral("Abbrechen"), QStringLiteral("Zurücksetzen"), &window);
         }},
    };
    for (const auto& [name, make] : sheets) {
        std::unique_ptr<QDialog> sheet(make());
        ASSERT_NE(sheet, nullptr) << name;
        sheet->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get())) << name;
        QApplication::setActiveWindow(sheet.get());
        // A sheet opens with the focus on its first field (on its first button where no field
        // takes the focus yet), never on the area around its fields.
        if (auto* opened = qobject_cast<Sheet*>(sheet.get())) {
            QWidget* first = firstTabStopIn(*opened->body()->widget());
            if (!first)
                first = firstTabStopIn(*opened);
            ASSERT_NE(first, nullptr) << name;
            EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == first; }))
                << name << ": " << (QApplication::focusWidget() ? describe(*QApplication::focusWidget()).toStdString() : "");
        }
        int checked = 0;
        expectFocusShowsAlongTheChain(*sheet, QString::fromLatin1(name), &checked);
        // With no real switcher to transfer to, the transfer sheet offers only "Abbrechen"
        // (its area around the fields was a stop of its own before).
        EXPECT_GE(checked, std::string_view(name) == "transfer sheet" ? 1 : 2) << name;
    }
}

// Tab stops at the controls of a page, never at the scroll area around them, and the ring
// follows every Tab. A click shows no ring and leaves no focus on a scroll area.
TEST_F(VisibleFocusTest, ScrollAreasAreNoTabStopsAndAClickShowsNoRing)
{
    ASSERT_TRUE(allConnected());
    MainWindow window(texts, [&] { return &state->groupStatus(); }, nullptr, pages);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    for (const AppSection section : {AppSection::connection, AppSection::videohub, AppSection::hyperdeck}) {
        QTest::mouseClick(window.content()->sidebar()->row(section), Qt::LeftButton);
        settle(window, QSize(1300, 860));
        EXPECT_EQ(FocusRing::current(), nullptr) << rawValue(section).toStdString();

        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        std::set<QWidget*> stops;
        for (int step = 0; step < 400; ++step) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            if (!stops.insert(focused).second)
                break;
            EXPECT_EQ(qobject_cast<QScrollArea*>(focused), nullptr)
                << rawValue(section).toStdString() << ": Tab stops at a scroll area";
            ASSERT_NE(FocusRing::current(), nullptr) << rawValue(section).toStdString() << ": "
                                                     << describe(*focused).toStdString();
        }
        EXPECT_GE(stops.size(), 5u) << rawValue(section).toStdString();

        // A click on a page's text: no ring, and the focus stays off the page's scroll area.
        const auto insideAControl = [&](const QWidget& widget) {
            for (const QWidget* above = widget.parentWidget(); above && above != window.content();
                 above = above->parentWidget()) {
                if (above->focusPolicy() != Qt::NoFocus && !qobject_cast<const QAbstractScrollArea*>(above))
                    return true;
            }
            return false;
        };
        QLabel* text = nullptr;
        for (QLabel* label : window.content()->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty()
                && label->visibleRegion().contains(label->rect().center()) && !insideAControl(*label))
                text = label;
        }
        ASSERT_NE(text, nullptr);
        QTest::mouseClick(text, Qt::LeftButton);
        EXPECT_EQ(FocusRing::current(), nullptr) << rawValue(section).toStdString();
        EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(QApplication::focusWidget()), nullptr)
            << rawValue(section).toStdString();
    }
}

// Tabs from the start of the window until the focus is on the button titled `title`.
KitButton* tabTo(MainWindow& window, const QString& title)
{
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    for (int step = 0; step < 200; ++step) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
        auto* button = qobject_cast<KitButton*>(QApplication::focusWidget());
        if (button && button->title() == title)
            return button;
    }
    return nullptr;
}

KitButton* shownButton(QWidget& window, const QString& title)
{
    for (KitButton* button : window.findChildren<KitButton*>()) {
        if (button->title() == title && button->isVisible())
            return button;
    }
    return nullptr;
}

// Recording by keyboard: Space on "Dieses Gerät aufnehmen" starts, the focus goes to
// "Aufnahme beenden" that takes its place, and the next Space stops.
TEST_F(VisibleFocusTest, RecordAndStopByKeyboardKeepTheFocusOnTheButton)
{
    ASSERT_TRUE(allConnected());
    MainWindow window(texts, [&] { return &state->groupStatus(); }, nullptr, pages);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    QTest::mouseClick(window.content()->sidebar()->row(AppSection::hyperdeck), Qt::LeftButton);
    settle(window, QSize(1300, 860));
    HyperDeckSession& recorder = *state->hyperDecks().front();

    KitButton* record = tabTo(window, QStringLiteral("Dieses Gerät aufnehmen"));
    ASSERT_NE(record, nullptr);
    QTest::keyClick(record, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return shownButton(window, QStringLiteral("Aufnahme beenden")) != nullptr; }));
    EXPECT_TRUE(recorder.snapshot().transport.isRecording());
    KitButton* stop = shownButton(window, QStringLiteral("Aufnahme beenden"));
    ASSERT_EQ(QApplication::focusWidget(), stop);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !recorder.snapshot().transport.isRecording(); }));
    ASSERT_TRUE(waitUntil([&] { return record->isVisible(); }));
    EXPECT_EQ(QApplication::focusWidget(), record);
}

// A connection row's "Verbinden" gives way to "Trennen" while connecting and comes back
// when that fails: the focus goes along both ways.
TEST_F(VisibleFocusTest, ConnectingByKeyboardKeepsTheFocusInTheRow)
{
    ASSERT_TRUE(allConnected());
    state->addATEM(QStringLiteral("127.0.0.9"), QStringLiteral("Saal"), QString());
    MainWindow window(texts, [&] { return &state->groupStatus(); }, nullptr, pages);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    settle(window, QSize(1300, 860));
    ATEMSession& saal = *state->atems().back();

    KitButton* connect = tabTo(window, QStringLiteral("Verbinden"));
    ASSERT_NE(connect, nullptr);
    QTest::keyClick(connect, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return saal.state().kind == SwitcherConnectionState::Kind::failed; }));
    ASSERT_TRUE(waitUntil([&] { return connect->isVisible(); }));
    EXPECT_EQ(QApplication::focusWidget(), connect);
}

// A tab whose press builds its part anew hands the focus to its own new tab, so that the
// keyboard goes on from there.
TEST_F(VisibleFocusTest, TabsThatRebuildTheirPartKeepTheFocusOnTheChosenTab)
{
    ASSERT_TRUE(allConnected());
    MainWindow window(texts, [&] { return &state->groupStatus(); }, nullptr, pages);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    const std::tuple<AppSection, QString, QString> faelle[] = {
        {AppSection::multiview, QStringLiteral("Multiview 2"), QStringLiteral("Multiview 1")},
        {AppSection::hyperdeck, QStringLiteral("Alle Geräte"), QStringLiteral("Steuerung")},
    };
    for (const auto& [section, hin, zurueck] : faelle) {
        QTest::mouseClick(window.content()->sidebar()->row(section), Qt::LeftButton);
        settle(window, QSize(1300, 860));
        for (const QString& tab : {hin, zurueck}) {
            QWidget* button = nullptr;
            for (TabButton* candidate : window.findChildren<TabButton*>()) {
                if (candidate->isVisible() && candidate->title() == tab)
                    button = candidate;
            }
            ASSERT_NE(button, nullptr) << tab.toStdString();
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
            settle(window, QSize(1300, 860));
            const auto* focused = qobject_cast<TabButton*>(QApplication::focusWidget());
            ASSERT_NE(focused, nullptr) << tab.toStdString();
            EXPECT_EQ(focused->title(), tab);
            EXPECT_TRUE(focused->isActive()) << tab.toStdString();
        }
    }
}

// On a filled button the ring takes a colour that stands out from the fill; elsewhere the
// accent colour.
TEST(FocusRing, StandsOutFromWhatTheControlIsFilledWith)
{
    KitButton secondary(QStringLiteral("Abbrechen"), SecondaryButtonStyle {});
    EXPECT_EQ(FocusRing::colorFor(secondary), Theme::accent());
    for (const PrimaryButtonStyle style : {PrimaryButtonStyle {Theme::accent(), false},
                                           PrimaryButtonStyle {Theme::accent(), true},
                                           PrimaryButtonStyle {Theme::success(), false}}) {
        KitButton primary(QStringLiteral("Anlegen"), style);
        const QColor fill = style.isDestructive ? Theme::danger() : style.tint;
        EXPECT_GE(contrastRatio(FocusRing::colorFor(primary), fill), minimumOutlineContrast);
    }
}

} // namespace
