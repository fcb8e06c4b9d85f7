#include "UI/MessageLine.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include "Support/ControlPlaces.h"
#include "Support/WheelTurn.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// A page column: a message line above a button, as the pages place them.
struct MessageColumn {
    explicit MessageColumn(int lines)
        : line(new MessageLine(lines, systemFont(12), Theme::danger()))
        , button(new QPushButton(QStringLiteral("Arrêter")))
    {
        auto* column = new QVBoxLayout(&page);
        column->addWidget(line);
        column->addWidget(button);
        column->addStretch(1);
        page.resize(500, 300);
        page.show();
        settleLayout();
    }

    QWidget page;
    MessageLine* line;
    QPushButton* button;
};

} // namespace

TEST(MessageLine, KeepsTheRoomOfItsLinesWhateverItSays)
{
    for (const int lines : {1, 2}) {
        SCOPED_TRACE(lines);
        MessageColumn column(lines);
        const int height = column.line->height();
        EXPECT_GE(height, lines * QFontMetrics(systemFont(12)).height()) << "empty, it keeps its room";
        EXPECT_LT(height, (lines + 1) * QFontMetrics(systemFont(12)).height());
        EXPECT_TRUE(column.line->isVisible());
        const QRect button = column.button->geometry();

        for (const QString& text : {QStringLiteral("Le HyperDeck a refusé la commande (100 syntax error)."),
                                    longMessage(), QString()}) {
            column.line->setText(text);
            settleLayout();
            EXPECT_EQ(column.line->height(), height);
            EXPECT_EQ(column.line->textView()->geometry(), column.line->rect());
            EXPECT_EQ(column.button->geometry(), button);
        }
    }
}

// A message as long as a device's refusal may be stands whole in the line: it scrolls
// inside the line's room, Tab reaches it, and all of it can be selected and copied.
TEST(MessageLine, ALongMessageStandsWholeAndScrollsInItsRoom)
{
    MessageColumn column(2);
    auto* view = qobject_cast<QPlainTextEdit*>(column.line->textView());
    ASSERT_NE(view, nullptr);
    column.line->setText(longMessage());
    settleLayout();
    EXPECT_EQ(column.line->text(), longMessage());
    EXPECT_EQ(view->toPlainText(), longMessage());
    EXPECT_FALSE(column.line->showsWhole());
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(view->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(column.line->toolTip().isEmpty());

    view->selectAll();
    view->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), longMessage());

    // Its end is reached by scrolling.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    const QPoint lastCorner(view->viewport()->width() - 2, view->viewport()->height() - 2);
    EXPECT_GE(view->cursorForPosition(lastCorner).position(), longMessage().size() - 150);

    // A short one stands whole on one line, with no tooltip and no stop for Tab.
    column.line->setText(QStringLiteral("Abgelehnt."));
    settleLayout();
    EXPECT_TRUE(column.line->showsWhole());
    EXPECT_EQ(column.line->laidOutLines(), QStringList {QStringLiteral("Abgelehnt.")});
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    EXPECT_FALSE(view->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(column.line->toolTip().isEmpty());
}

// Two lines of room are two lines of text: a message that just fills them needs no scrolling.
TEST(MessageLine, AMessageThatFillsItsLinesShowsWhole)
{
    MessageColumn column(2);
    auto* view = qobject_cast<QPlainTextEdit*>(column.line->textView());
    QString text = QStringLiteral("Verbindung");
    while (column.line->laidOutLines().size() < 2) {
        text += QStringLiteral(" fehlgeschlagen");
        column.line->setText(text);
    }
    settleLayout();
    ASSERT_EQ(column.line->laidOutLines().size(), 2);
    EXPECT_TRUE(column.line->showsWhole());
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0) << text.toStdString();
}

// The wheel over a long message that the user has not chosen scrolls what is around it.
TEST(MessageLine, TheWheelGoesToThePageUntilTheLineHasTheFocus)
{
    QScrollArea area;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* line = new MessageLine(2, systemFont(12), Theme::danger());
    column->addWidget(line);
    column->addSpacing(2000);
    area.setWidget(page);
    area.setWidgetResizable(true);
    area.resize(400, 300);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    line->setText(longMessage());
    settleLayout();
    auto* view = qobject_cast<QPlainTextEdit*>(line->textView());

    turnWheelOver(*line, 1);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    EXPECT_GT(area.verticalScrollBar()->value(), 0);

    area.verticalScrollBar()->setValue(0);
    view->setFocus();
    turnWheelOver(*line, 1);
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
    EXPECT_EQ(area.verticalScrollBar()->value(), 0);
}

TEST(MessageLine, ShowsADevicesTextAsPlainText)
{
    MessageColumn column(2);
    auto* view = qobject_cast<QPlainTextEdit*>(column.line->textView());
    const QString markup = QStringLiteral("<b>Fehler</b> & <img src=x>");
    column.line->setText(markup);
    EXPECT_EQ(column.line->text(), markup);
    EXPECT_EQ(view->toPlainText(), markup);
    EXPECT_EQ(column.line->laidOutLines(), QStringList {markup});

    column.line->clear();
    EXPECT_TRUE(column.line->isEmpty());
    EXPECT_TRUE(view->toPlainText().isEmpty());
    EXPECT_TRUE(column.line->laidOutLines().isEmpty());
}

// A click into an empty line takes no focus and shows no caret in blank space; a message
// there can be clicked into and selected as before, and once it goes, the caret goes too.
TEST(MessageLine, AClickIntoAnEmptyLineShowsNoCaret)
{
    MessageColumn column(2);
    column.button->setFocus(Qt::OtherFocusReason);
    auto* view = qobject_cast<QPlainTextEdit*>(column.line->textView());
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_FALSE(view->hasFocus());
    EXPECT_TRUE(column.button->hasFocus()) << "the focus stays where it was";
    EXPECT_FALSE(view->textInteractionFlags() & Qt::TextSelectableByKeyboard) << "no caret to show";

    column.line->setText(QStringLiteral("Der Name darf nicht leer sein."));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_TRUE(view->hasFocus()) << "a message can be clicked into and selected";
    EXPECT_TRUE(view->textInteractionFlags() & Qt::TextSelectableByMouse);

    column.line->clear();
    EXPECT_EQ(view->textInteractionFlags(), Qt::NoTextInteraction) << "the caret goes with the message";
}
