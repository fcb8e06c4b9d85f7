/*
 * Puts a LazyRowList of 100,000 rows in a scroll area and checks that its callback makes rows near
 * the view, and that made rows go again when scrolled away, cut off or cleared.
 */
#include "Support/AsyncTest.h"
#include "UI/LazyRowList.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

namespace {

void settle()
{
    // Handling one event can post another, so a single pass may stop in the middle of a layout
    // chain.
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

TEST(LazyRowList, MakesTheRowsInViewAsTheHostScrolls)
{
    int made = 0;
    QScrollArea area;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* list = new LazyRowList(6, [&](int position) -> QWidget* {
        ++made;
        auto* row = new QLabel(QString::number(position));
        row->setFixedHeight(24);
        return row;
    });
    column->addWidget(list);
    column->addStretch(1);
    area.setWidgetResizable(true);
    area.setWidget(content);
    area.resize(300, 200);
    list->setRowCount(100'000);
    EXPECT_GT(list->sizeHint().height(), 100 * 30);

    area.show();
    ASSERT_TRUE(waitUntil([&] { return list->madeRow(5) != nullptr; }));
    settle();
    EXPECT_LT(made, 20); // a screenful, not a hundred thousand
    // A row is 24 high with 6 between rows, so row 5 starts at 5 * 30 = 150.
    EXPECT_EQ(list->madeRow(5)->geometry().top(), 5 * 30);

    area.verticalScrollBar()->setValue(50 * 30);
    ASSERT_TRUE(waitUntil([&] { return list->madeRow(52) != nullptr; }));
    EXPECT_EQ(list->madeRow(30), nullptr);

    // Shortening drops the rows past the end; clearing drops all of them.
    list->setRowCount(10);
    EXPECT_EQ(list->madeRow(52), nullptr);
    list->clear();
    EXPECT_TRUE(list->madeRows().empty());
    // clear() keeps the count of 10, so row() can make row 9 again and gives null for row 10.
    EXPECT_EQ(static_cast<QLabel*>(list->row(9))->text(), QStringLiteral("9"));
    EXPECT_EQ(list->row(10), nullptr);
}

} // namespace
