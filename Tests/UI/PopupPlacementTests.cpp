#include "UI/PopupPlacement.h"

#include <gtest/gtest.h>

using namespace velvorn;

// A pop-up stands inside the window where it can, always inside the screen, and moves no
// further than that takes.
TEST(PopupPlacement, APopupStaysInsideTheWindowWhereItCanAndAlwaysInsideTheScreen)
{
    const QRect screen(0, 0, 1280, 800);
    const QRect window(100, 50, 980, 640); // right edge 1079, bottom 689
    struct Case {
        const char* what;
        QRect popup;
        QRect anchor;
        QRect placed;
    };
    const Case cases[] = {
        {"inside: where it was put", QRect(200, 100, 150, 200), QRect(200, 70, 80, 30), QRect(200, 100, 150, 200)},
        {"past the right edge: ends with the anchor", QRect(980, 100, 200, 120), QRect(980, 70, 95, 30),
         QRect(875, 100, 200, 120)},
        {"anchor too far left for that: ends with the window", QRect(1000, 100, 970, 120), QRect(1000, 70, 60, 30),
         QRect(110, 100, 970, 120)},
        {"wider than the window: from its left edge", QRect(300, 100, 1100, 120), QRect(300, 70, 60, 30),
         QRect(100, 100, 1100, 120)},
        {"below the window: above the anchor", QRect(200, 600, 150, 200), QRect(200, 570, 80, 30),
         QRect(200, 370, 150, 200)},
        {"no room above either: below, inside the screen", QRect(200, 130, 150, 700), QRect(200, 100, 80, 30),
         QRect(200, 100, 150, 700)},
        {"wider than the screen: from its left edge", QRect(300, 100, 1400, 120), QRect(300, 70, 60, 30),
         QRect(0, 100, 1400, 120)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placedPopup(c.popup, c.anchor, window, screen), c.placed) << c.what;

    // A window reaching past the screen's bottom: the list opens above where its room below
    // lies off the screen.
    const QRect lower(300, 200, 980, 640); // bottom 839, screen bottom 799
    const Case low[] = {
        {"room below on the screen: below", QRect(400, 500, 150, 200), QRect(400, 470, 80, 30), QRect(400, 500, 150, 200)},
        {"room below only off the screen: above", QRect(400, 620, 150, 200), QRect(400, 590, 80, 30),
         QRect(400, 390, 150, 200)},
    };
    for (const Case& c : low)
        EXPECT_EQ(placedPopup(c.popup, c.anchor, lower, screen), c.placed) << c.what;
}

// A list opens beside its anchor inside the window: below where it fits, else above, else on
// the side with more room and only as high as that room, then wider by its scroll bar.
TEST(PopupPlacement, AListStaysInsideTheWindowAndIsCutToTheRoomItHas)
{
    const QRect screen(0, 0, 1280, 1000);
    const QRect window(100, 50, 980, 640); // right edge 1079, bottom 689
    constexpr int scrollBar = 12;
    struct Case {
        const char* what;
        QSize content;
        QRect anchor;
        QRect placed;
    };
    const Case cases[] = {
        {"fits below", QSize(150, 200), QRect(200, 70, 260, 30), QRect(200, 100, 260, 200)},
        {"wider than its anchor", QSize(300, 200), QRect(200, 70, 260, 30), QRect(200, 100, 300, 200)},
        {"fits only above", QSize(150, 300), QRect(200, 500, 260, 30), QRect(200, 200, 260, 300)},
        {"taller than either side, more room below", QSize(150, 1000), QRect(200, 150, 100, 30),
         QRect(200, 180, 162, 510)},
        {"taller than either side, more room above", QSize(150, 1000), QRect(200, 500, 100, 30),
         QRect(200, 50, 162, 450)},
        {"cut near the right edge: ends with the anchor", QSize(300, 1000), QRect(900, 150, 170, 30),
         QRect(758, 180, 312, 510)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placedList(c.content, scrollBar, c.anchor, window, screen), c.placed) << c.what;

    // Only the window's part on the screen counts: the room below off the screen is none.
    const QRect lower(100, 500, 980, 640); // bottom 1139, screen bottom 999
    EXPECT_EQ(placedList(QSize(150, 800), scrollBar, QRect(200, 700, 100, 30), lower, screen),
              QRect(200, 730, 162, 270));
}

// A list box's list is moved inside the window by as little as that takes and, taller than
// the window, cut to its height.
TEST(PopupPlacement, AListBoxsListIsMovedInsideTheWindowAndCutToItsHeight)
{
    const QRect screen(0, 0, 1280, 1000);
    const QRect window(100, 50, 980, 640); // right edge 1079, bottom 689
    struct Case {
        const char* what;
        QRect list;
        QRect placed;
    };
    const Case cases[] = {
        {"inside: where it was put", QRect(200, 300, 260, 200), QRect(200, 300, 260, 200)},
        {"past the bottom: moved up", QRect(200, 600, 260, 200), QRect(200, 490, 260, 200)},
        {"past the top: moved down", QRect(200, 0, 260, 200), QRect(200, 50, 260, 200)},
        {"as high as the screen: cut to the window", QRect(200, 0, 260, 1000), QRect(200, 50, 260, 640)},
        {"past the right edge: moved left", QRect(1000, 300, 260, 200), QRect(820, 300, 260, 200)},
        {"wider than the window: inside the screen", QRect(1000, 300, 1100, 200), QRect(180, 300, 1100, 200)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listInsideWindow(c.list, window, screen), c.placed) << c.what;

    // Only the window's part on the screen counts.
    EXPECT_EQ(listInsideWindow(QRect(200, 0, 260, 1000), QRect(100, 500, 980, 640), screen), QRect(200, 500, 260, 500));
}
