// Places in the window at its smallest size over simulators: what the user acts on stays
// under the pointer, and what an act brings stands in view.
#include "AppState/AppState.h"
#include "ATEM/ATEMSession.h"
#include "Credentials/MemoryCredentialStore.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Shell/ContentView.h"
#include "Shell/LanguageMenu.h"
#include "Shell/MainWindow.h"
#include "Shell/PageFactory.h"
#include "Shell/Pages.h"
#include "Shell/Sidebar.h"
#include "Shell/SidebarRow.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/SimulatorSpeicher.h"
#include "Sprache/Localization.h"
#include "SuperSource/PresetsContent.h"
#include "SuperSource/SuperSourceBuilderView.h"
#include "Support/AsyncTest.h"
#include "Support/ControlPlaces.h"
#include "Support/WidgetSettle.h"
#include "UI/DeviceScreen.h"
#include "UI/FocusRing.h"
#include "UI/KitButton.h"
#include "UI/MessageLine.h"
#include "UI/TabButton.h"
#include "UI/TabStripBase.h"
#include "WindowOverAppState.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

namespace {

class WindowPlacesTest : public WindowOverAppState<> {
protected:
    // The window over a recorder simulator, active, with the focus ring on.
    std::unique_ptr<MainWindow> openOverARecorder()
    {
        state->addHyperDeckSimulator(HyperDeckModelle::voreinstellung(), QStringLiteral("Aufnahme"), QStringLiteral("A"));
        if (!waitUntil([&] { return state->hyperDecks().front()->state().isConnected(); }))
            return nullptr;
        FocusRing::install(*qApp);
        std::unique_ptr<MainWindow> window = openWindow();
        if (window)
            QApplication::setActiveWindow(window.get());
        return window;
    }
};

// At the smallest window, with the designer scrolled to its end, "Jetzt anwenden" pressed
// twice moves no control of the window, and its report stands in view; pressed by keyboard
// with the report's place below the view, the page brings the report into view.
TEST_F(WindowPlacesTest, ApplyingTheDesignersLayoutMovesNoControlAndShowsTheResult)
{
    state->addATEMSimulator(AtemModelle::ausstattung(AtemModelle::voreinstellung()), QStringLiteral("Regie"));
    ASSERT_TRUE(waitUntil([&] { return state->atems().front()->state().isConnected(); }));
    ASSERT_GT(state->atems().front()->superSources().size(), 1u) << "the status above shows the SuperSource choice";
    const std::unique_ptr<MainWindow> window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(visit(*window, AppSection::supersource));
    auto* screen = dynamic_cast<DeviceScreen*>(window->content()->page());
    ASSERT_NE(screen, nullptr);
    auto* content = qobject_cast<PresetsContent*>(screen->content());
    ASSERT_NE(content, nullptr);
    content->setTab(PresetTab::bauen);
    SuperSourceBuilderView* builder = content->builder();
    ASSERT_NE(builder, nullptr);
    QScrollBar* bar = content->pageScroll()->verticalScrollBar();
    const auto reportInView = [&] {
        const QWidget* viewport = content->pageScroll()->viewport();
        const QRect line(builder->hinweisLine()->mapTo(viewport, QPoint(0, 0)), builder->hinweisLine()->size());
        return viewport->rect().contains(line);
    };
    for (const AppLanguage language : {AppLanguage::de, AppLanguage::en}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        texts.setLanguage(language);
        builder->zuruecksetzen();
        ASSERT_TRUE(waitUntilSettled(*window));
        ASSERT_GT(bar->maximum(), 0) << "the designer scrolls at the smallest window";
        bar->setValue(bar->maximum());
        ASSERT_TRUE(waitUntilSettled(*window));
        for (int press = 0; press < 2; ++press) {
            const auto before = controlPlaces(*window);
            QTest::mouseClick(builder->applyButton(), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return builder->hinweis().has_value(); }));
            ASSERT_TRUE(waitUntilSettled(*window));
            EXPECT_EQ(movedControls(before, controlPlaces(*window)).join(QStringLiteral("; ")).toStdString(), "");
            EXPECT_TRUE(reportInView());
        }
    }

    builder->zuruecksetzen();
    QTest::mouseMove(window.get(), QPoint(5, 5));
    ASSERT_TRUE(waitUntilSettled(*window));
    const QWidget* viewport = content->pageScroll()->viewport();
    bar->setValue(bar->maximum());
    const int applyBottom = builder->applyButton()->mapTo(viewport, QPoint(0, builder->applyButton()->height())).y();
    bar->setValue(bar->value() + applyBottom - viewport->height() + 2);
    ASSERT_TRUE(waitUntilSettled(*window));
    ASSERT_FALSE(reportInView());
    builder->applyButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(builder->applyButton(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return builder->hinweis().has_value(); }));
    EXPECT_TRUE(waitUntil([&] { return reportInView(); }));
}

// At the smallest window a simulated recorder's main action stands whole in view in every
// language, whatever fonts the machine has.
TEST_F(WindowPlacesTest, TheRecordersMainActionStandsWholeInView)
{
    state->addHyperDeckSimulator(HyperDeckModelle::voreinstellung(), QStringLiteral("Aufnahme"), QStringLiteral("A"));
    ASSERT_TRUE(waitUntil([&] { return state->hyperDecks().front()->state().isConnected(); }));
    const std::unique_ptr<MainWindow> window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(visit(*window, AppSection::hyperdeck));
    for (const AppLanguage language : allAppLanguages) {
        SCOPED_TRACE(rawValue(language).toStdString());
        texts.setLanguage(language);
        ASSERT_TRUE(waitUntilSettled(*window));
        KitButton* record = nullptr;
        for (KitButton* button : window->findChildren<KitButton*>()) {
            if (button->isVisible() && button->title() == texts.text(QStringLiteral("Dieses Gerät aufnehmen")))
                record = button;
        }
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->visibleRegion().boundingRect(), record->rect())
            << "shown: " << record->visibleRegion().boundingRect().height() << " of " << record->height();
    }
}

// A field that got the focus by a click shows no focus ring after a change of language made
// in the language menu, whether the language was chosen with the mouse or the keys: keys in
// the menu move no focus in the window. The ring stays away when the window is left and
// activated again.
TEST_F(WindowPlacesTest, AChangeOfLanguageShowsNoRingOnAControlFocusedByAClick)
{
    const std::unique_ptr<MainWindow> window = openOverARecorder();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(visit(*window, AppSection::hyperdeck));
    QLineEdit* field = nullptr;
    for (QLineEdit* candidate : window->content()->findChildren<QLineEdit*>()) {
        if (!field && candidate->isVisible() && !candidate->visibleRegion().isEmpty())
            field = candidate;
    }
    ASSERT_NE(field, nullptr);
    LanguageMenu* menu = window->languageMenu();
    QWidget elsewhere;
    for (const bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "chosen with the keys" : "chosen with the mouse");
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->hasFocus());
        ASSERT_EQ(FocusRing::current(), nullptr);
        const AppLanguage next = texts.language() == AppLanguage::en ? AppLanguage::fr : AppLanguage::en;
        QTimer::singleShot(0, menu, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!popup)
                return;
            QAction* item = menu->actionFor(next);
            if (byKeys) {
                QTest::keyClick(popup, Qt::Key_Down);
                popup->setActiveAction(item);
                QTest::keyClick(popup, Qt::Key_Return);
            } else {
                QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
            }
            if (popup->isVisible())
                popup->close();
        });
        QTest::mouseClick(menu, Qt::LeftButton);
        ASSERT_EQ(texts.language(), next);
        ASSERT_TRUE(waitUntilSettled(*window));
        EXPECT_EQ(FocusRing::current(), nullptr);

        elsewhere.show();
        QApplication::setActiveWindow(&elsewhere);
        QApplication::setActiveWindow(window.get());
        field->setFocus(Qt::ActiveWindowFocusReason);
        EXPECT_EQ(FocusRing::current(), nullptr) << "back in the window";
        elsewhere.hide();
    }
}

// Tab goes on from where the user clicked: after a click on a sidebar row, and after a
// click on a page's tab, Tab and Backtab come back to what was clicked. The click shows no
// ring.
TEST_F(WindowPlacesTest, TabGoesOnFromTheClickedRowAndTab)
{
    const std::unique_ptr<MainWindow> window = openOverARecorder();
    ASSERT_NE(window, nullptr);
    const auto tabThereAndBack = [] {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            return static_cast<QWidget*>(nullptr);
        QTest::keyClick(focused, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        return QApplication::focusWidget();
    };

    SidebarRow* row = window->content()->sidebar()->row(AppSection::hyperdeck);
    ASSERT_TRUE(visit(*window, AppSection::hyperdeck));
    EXPECT_EQ(QApplication::focusWidget(), row);
    EXPECT_EQ(FocusRing::current(), nullptr);
    EXPECT_EQ(tabThereAndBack(), row);

    ASSERT_TRUE(visit(*window, AppSection::hyperdeck));
    TabButton* tab = nullptr;
    for (TabStripBase* strip : window->content()->page()->findChildren<TabStripBase*>()) {
        for (int index = 0; index < strip->count(); ++index) {
            if (strip->isVisible() && strip->tab(index)->title() == QStringLiteral("Einschübe & Formatieren"))
                tab = strip->tab(index);
        }
    }
    ASSERT_NE(tab, nullptr);
    QTest::mouseClick(tab, Qt::LeftButton);
    ASSERT_TRUE(waitUntilSettled(*window));
    EXPECT_EQ(QApplication::focusWidget(), tab);
    EXPECT_EQ(FocusRing::current(), nullptr);
    EXPECT_EQ(tabThereAndBack(), tab);
}

} // namespace
