// The focus ring shows where the keyboard is, on the one control Space would press, and
// stands out from whatever that control is drawn with.
#include "Support/AsyncTest.h"
#include "Support/FocusRingCheck.h"
#include "UI/DarkFieldAppearance.h"
#include "UI/DarkLook.h"
#include "UI/DestructiveQuestion.h"
#include "UI/FocusRing.h"
#include "UI/KitButton.h"
#include "UI/SymbolTextButton.h"
#include "UI/Theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

namespace {

struct ShownControls {
    QWidget page;
    QVBoxLayout* layout = new QVBoxLayout(&page);

    ShownControls()
    {
        applyDarkLook(*qApp);
        page.setAutoFillBackground(true);
    }

    template <typename Widget>
    Widget* add(Widget* widget)
    {
        layout->addWidget(widget);
        return widget;
    }

    bool show()
    {
        page.show();
        const bool exposed = QTest::qWaitForWindowExposed(&page);
        QApplication::setActiveWindow(&page);
        return exposed && waitUntil([&] { return QApplication::activeWindow() == &page; });
    }
};

std::string faultOf(QWidget& control)
{
    return focusRingFault(control).toStdString();
}

} // namespace

// Every style a control can take, also one given after it was made: the ring stands out
// from the fill, the box and the text, and covers no symbol or letter.
TEST(FocusRing, StandsOutOnEveryControlInEveryStyle)
{
    ShownControls shown;
    const PrimaryButtonStyle accent {Theme::accent(), false};
    const PrimaryButtonStyle destructive {Theme::accent(), true};
    const PrimaryButtonStyle green {Theme::success(), false};
    struct Restyled {
        const char* name;
        ButtonStyle made;
        ButtonStyle then;
    };
    const Restyled restyled[] = {
        {"plain made filled", SecondaryButtonStyle {}, accent},
        {"plain made destructive", SecondaryButtonStyle {}, destructive},
        {"filled made plain", accent, SecondaryButtonStyle {}},
        {"filled made green", accent, green},
        {"filled", accent, accent},
    };
    std::vector<std::pair<std::string, QWidget*>> controls;
    for (const Restyled& entry : restyled) {
        auto* button = shown.add(new KitButton(QStringLiteral("Sichern …"), entry.made));
        button->setStyle(entry.then);
        controls.emplace_back(entry.name, button);
    }
    auto* checked = shown.add(new QCheckBox(QStringLiteral("Portzahl selbst eintragen")));
    checked->setChecked(true);
    controls.emplace_back("checked box", checked);
    controls.emplace_back("unchecked box", shown.add(new QCheckBox(QStringLiteral("Beschnitt"))));
    controls.emplace_back("lock button", shown.add(new SymbolTextButton(QStringLiteral("lock.open"),
                                                                        QStringLiteral("Free"),
                                                                        Theme::textSecondary(), 11)));
    auto* field = shown.add(new QLineEdit(QStringLiteral("Kreuzschiene")));
    DarkFieldAppearance::apply(field);
    controls.emplace_back("field", field);
    auto* combo = shown.add(new QComboBox);
    combo->addItems({QStringLiteral("Eingang 1"), QStringLiteral("Eingang 2")});
    controls.emplace_back("combo box", combo);
    auto* spin = shown.add(new QSpinBox);
    spin->setRange(1, 288);
    controls.emplace_back("spin box", spin);
    ASSERT_TRUE(shown.show());

    for (const auto& [name, control] : controls) {
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(control->hasFocus()) << name;
        EXPECT_EQ(faultOf(*QApplication::focusWidget()), "") << name;
    }

    // A style changed while the button has the focus: the ring changes with it.
    auto* button = static_cast<KitButton*>(controls.front().second);
    button->clearFocus();
    button->setFocus(Qt::TabFocusReason);
    for (const ButtonStyle& style : {ButtonStyle {SecondaryButtonStyle {}}, ButtonStyle {accent},
                                     ButtonStyle {green}}) {
        button->setStyle(style);
        QCoreApplication::processEvents();
        EXPECT_EQ(faultOf(*button), "") << style.index();
    }
}

// Tab from the safe answer: the ring marks the destructive answer alone, the one Space and
// Return now press, not the row of both. The safe answer stays the default.
TEST(FocusRing, MarksTheAnswerOfADestructiveQuestionThatAKeyWouldPress)
{
    applyDarkLook(*qApp);
    for (const int key : {Qt::Key_Space, Qt::Key_Return}) {
        DestructiveQuestion question(QStringLiteral("Beschriftungen zurücksetzen?"),
                                     QStringLiteral("Alle Namen gehen verloren."), QStringLiteral("Abbrechen"),
                                     QStringLiteral("Zurücksetzen"), nullptr);
        question.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&question));
        QApplication::setActiveWindow(&question);
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == question.safeButton(); }));
        EXPECT_TRUE(question.safeButton()->isDefault());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), question.destructiveButton());
        EXPECT_EQ(faultOf(*question.destructiveButton()), "");
        ASSERT_NE(FocusRing::current(), nullptr);
        EXPECT_EQ(FocusRing::current()->parentWidget(), question.destructiveButton());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), question.safeButton());
        EXPECT_EQ(faultOf(*question.safeButton()), "");

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        ASSERT_TRUE(waitUntil([&] { return !question.isVisible(); }));
        EXPECT_TRUE(question.confirmed()) << key;
    }
}

// A click gives no ring, and typing shows none; the keyboard moving the focus does. A
// dialog closed by the keyboard gives the ring back to the control it came from; one
// closed by a click does not.
TEST(FocusRing, ShowsWhereTheKeyboardMovedTheFocus)
{
    ShownControls shown;
    auto* name = shown.add(new QLineEdit);
    auto* address = shown.add(new QLineEdit);
    auto* add = shown.add(new KitButton(QStringLiteral("Hinzufügen"), SecondaryButtonStyle {}));
    ASSERT_TRUE(shown.show());

    QTest::mouseClick(name, Qt::LeftButton);
    ASSERT_TRUE(name->hasFocus());
    EXPECT_EQ(FocusRing::current(), nullptr);
    QTest::keyClicks(name, QStringLiteral("Halle"));
    EXPECT_EQ(FocusRing::current(), nullptr);

    QTest::keyClick(name, Qt::Key_Tab);
    ASSERT_TRUE(address->hasFocus());
    ASSERT_NE(FocusRing::current(), nullptr);
    EXPECT_EQ(FocusRing::current()->parentWidget(), address);

    // A click on a button that takes no focus by mouse leaves the focus, but takes the ring.
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_TRUE(address->hasFocus());
    EXPECT_EQ(FocusRing::current(), nullptr);
    QTest::keyClick(address, Qt::Key_Tab);
    ASSERT_TRUE(add->hasFocus());
    ASSERT_NE(FocusRing::current(), nullptr);
    EXPECT_EQ(FocusRing::current()->parentWidget(), add);

    for (const bool byKeyboard : {true, false}) {
        QDialog dialog(&shown.page);
        auto* close = new QPushButton(QStringLiteral("Schließen"), &dialog);
        QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == close; }));
        if (byKeyboard)
            QTest::keyClick(close, Qt::Key_Escape);
        else
            QTest::mouseClick(close, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !dialog.isVisible(); }));
        QApplication::setActiveWindow(&shown.page);
        ASSERT_TRUE(waitUntil([&] { return add->hasFocus(); })) << byKeyboard;
        if (byKeyboard) {
            ASSERT_NE(FocusRing::current(), nullptr);
            EXPECT_EQ(FocusRing::current()->parentWidget(), add);
        } else {
            EXPECT_EQ(FocusRing::current(), nullptr);
        }
    }

    // A click that hides the focused control (a tab that rebuilds the page, say): Qt hands
    // the focus on as if by Tab, yet the keyboard did not move it.
    QTest::mouseClick(name, Qt::LeftButton);
    ASSERT_TRUE(name->hasFocus());
    name->hide();
    ASSERT_TRUE(address->hasFocus());
    EXPECT_EQ(FocusRing::current(), nullptr);
    QTest::keyClick(address, Qt::Key_Tab);
    ASSERT_TRUE(add->hasFocus());
    ASSERT_NE(FocusRing::current(), nullptr);
    EXPECT_EQ(FocusRing::current()->parentWidget(), add);
}
