// The kit's commit field asks for a commit only when the user means it.
#include "Support/AsyncTest.h"
#include "Support/DialogAnswers.h"
#include "UI/CommitField.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace velvorn;
using namespace velvorn::test;

namespace {

using namespace std::chrono_literals;

// A window with a typed-into field in a part of its own, a button that takes the focus on a
// click, and a tool button that opens a menu without taking it.
struct FieldWindow {
    FieldWindow()
    {
        auto* column = new QVBoxLayout(&window);
        auto* partColumn = new QVBoxLayout(part);
        partColumn->addWidget(field);
        column->addWidget(part);
        column->addWidget(button);
        menu.addAction(QStringLiteral("Eintrag"));
        menuButton->setMenu(&menu);
        menuButton->setPopupMode(QToolButton::InstantPopup);
        column->addWidget(menuButton);
        window.resize(320, 200);
    }

    bool open()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        QApplication::setActiveWindow(&window);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, QStringLiteral("Neu"));
        return waitUntil([this] { return field->hasFocus(); });
    }

    // Opens the menu with a click and answers its list with `key` from inside its own loop.
    void answerMenu(Qt::Key key)
    {
        answerWhenOpen<QMenu>([key](QMenu& list) {
            list.setActiveAction(list.actions().front());
            QTest::keyClick(&list, key);
        });
        QTest::mouseClick(menuButton, Qt::LeftButton);
    }

    QWidget window;
    QWidget* part = new QWidget(&window);
    CommitField* field = new CommitField(part);
    QPushButton* button = new QPushButton(QStringLiteral("Weiter"), &window);
    QMenu menu;
    QToolButton* menuButton = new QToolButton(&window);
    QSignalSpy commits{field, &CommitField::commitRequested};
    QSignalSpy handedOn{field, &CommitField::handedOn};
};

void sendFocusOut(QWidget* field, Qt::FocusReason reason)
{
    QFocusEvent away(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(field, &away);
}

} // namespace

// Return, Tab, Backtab and a click into another control of the window commit; a menu's list
// (left with Escape or with an entry chosen), another window, a part put away, the window
// closing and every other loss of the focus leave the text in the field and ask nothing.
TEST(CommitField, CommitsOnlyWhenTheUserHandsTheTextOn)
{
    const struct {
        const char* name;
        std::function<void(FieldWindow&)> act;
        int commits;
        int handedOn;
    } cases[] = {
        {"Return", [](FieldWindow& w) { QTest::keyClick(w.field, Qt::Key_Return); }, 1, 0},
        {"Tab", [](FieldWindow& w) { QTest::keyClick(w.field, Qt::Key_Tab); }, 1, 1},
        {"Backtab", [](FieldWindow& w) { QTest::keyClick(w.field, Qt::Key_Backtab); }, 1, 1},
        {"click into another control", [](FieldWindow& w) { QTest::mouseClick(w.button, Qt::LeftButton); }, 1, 1},
        {"menu left with Escape", [](FieldWindow& w) { w.answerMenu(Qt::Key_Escape); }, 0, 0},
        {"menu entry chosen", [](FieldWindow& w) { w.answerMenu(Qt::Key_Return); }, 0, 0},
        {"another window activated",
         [](FieldWindow& w) {
             QWidget other;
             other.show();
             QApplication::setActiveWindow(&other);
             waitUntil([&] { return other.isActiveWindow(); });
             QApplication::setActiveWindow(&w.window);
         },
         0, 0},
        {"the part is put away", [](FieldWindow& w) { w.part->hide(); }, 0, 0},
        {"the window closes", [](FieldWindow& w) { w.window.close(); }, 0, 0},
        {"a popup's focus reason", [](FieldWindow& w) { sendFocusOut(w.field, Qt::PopupFocusReason); }, 0, 0},
        {"another window's focus reason", [](FieldWindow& w) { sendFocusOut(w.field, Qt::ActiveWindowFocusReason); },
         0, 0},
        {"any other focus reason", [](FieldWindow& w) { sendFocusOut(w.field, Qt::OtherFocusReason); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldWindow w;
        ASSERT_TRUE(w.open());
        c.act(w);
        spinFor(20ms);
        EXPECT_EQ(w.commits.count(), c.commits);
        EXPECT_EQ(w.handedOn.count(), c.handedOn);
        EXPECT_EQ(w.field->text(), QStringLiteral("Neu")) << "the typed text stays";
    }
}
