#include "UI/MessageLine.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include "Support/ControlPlaces.h"

#include <QFontMetrics>
#include <QPushButton>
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
        const int lineHeight = QFontMetrics(systemFont(12)).height();
        EXPECT_EQ(column.line->height(), lines * lineHeight) << "empty, it keeps its room";
        EXPECT_TRUE(column.line->isVisible());
        const QRect button = column.button->geometry();

        for (const QString& text : {QStringLiteral("Le HyperDeck a refusé la commande (100 syntax error)."),
                                    longMessage(), QString()}) {
            column.line->setText(text);
            settleLayout();
            EXPECT_EQ(column.line->height(), lines * lineHeight);
            EXPECT_EQ(column.button->geometry(), button);
            EXPECT_LE(column.line->shownLines().size(), lines);
        }
    }
}

TEST(MessageLine, ALongMessageIsCutOnItsLastLineAndBoundedInTheTooltip)
{
    MessageColumn column(2);
    column.line->setText(longMessage());
    settleLayout();
    const QStringList shown = column.line->shownLines();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.back().endsWith(QChar(0x2026))) << shown.back().toStdString();
    EXPECT_EQ(column.line->text().size(), MessageLine::keptLength + 1);
    EXPECT_TRUE(column.line->text().endsWith(QChar(0x2026)));
    EXPECT_LT(column.line->toolTip().size(), MessageLine::keptLength + 100);

    // A short one stands whole on one line.
    column.line->setText(QStringLiteral("Abgelehnt."));
    EXPECT_EQ(column.line->shownLines(), QStringList {QStringLiteral("Abgelehnt.")});
    EXPECT_EQ(column.line->text(), QStringLiteral("Abgelehnt."));
}

TEST(MessageLine, ShowsADevicesTextAsPlainText)
{
    MessageColumn column(2);
    const QString markup = QStringLiteral("<b>Fehler</b> & <img src=x>");
    column.line->setText(markup);
    EXPECT_EQ(column.line->text(), markup);
    EXPECT_EQ(column.line->shownLines(), QStringList {markup});
    const QString tip = column.line->toolTip();
    EXPECT_TRUE(tip.contains(QStringLiteral("&lt;b&gt;Fehler&lt;/b&gt; &amp; &lt;img src=x&gt;"))) << tip.toStdString();
    EXPECT_FALSE(tip.contains(QStringLiteral("<b>")));

    column.line->clear();
    EXPECT_TRUE(column.line->isEmpty());
    EXPECT_TRUE(column.line->toolTip().isEmpty());
}

TEST(MessageLine, CutsALongMessageBetweenCharacters)
{
    // A flag is two surrogate pairs: the cut never falls inside it.
    const QString flag = QString::fromUtf8("\U0001F1E9\U0001F1EA");
    for (const int before : {MessageLine::keptLength - 1, MessageLine::keptLength - 2, MessageLine::keptLength - 3}) {
        SCOPED_TRACE(before);
        const QString text = QString(before, QLatin1Char('a')) + flag.repeated(4);
        const QString kept = MessageLine::kept(text);
        ASSERT_TRUE(kept.endsWith(QChar(0x2026)));
        const QString body = kept.chopped(1);
        EXPECT_LE(body.size(), MessageLine::keptLength);
        EXPECT_EQ((body.size() - before) % flag.size(), 0) << "no flag is split";
    }
    EXPECT_EQ(MessageLine::kept(QStringLiteral("kurz")), QStringLiteral("kurz"));
}
