/*
 * Checks the arithmetic behind the box builder and the preset grid with plain numbers, without a
 * window. Frame units have their origin in the centre with y pointing up, while canvas points
 * start at the top left with y pointing down. The tests cover dragging with a snap grid, placing
 * and hitting boxes, drag detection, box colours, preview numbers and column widths.
 */
#include "SuperSource/BuilderGeometry.h"
#include "SuperSource/PresetGrid.h"

#include <gtest/gtest.h>

namespace velvorn {
namespace {

using BuilderGeometry::draggedPosition;

// A canvas of 320 × 180 points: 10 points per frame unit on both axes.
const QSizeF canvas(320, 180);

TEST(BuilderGeometry, DraggedBoxesSnapAbsolutelyOnBothAxes)
{
    struct Case {
        Raster raster;
        QPointF start;
        QPointF translation; // points
        QPointF expected;
    };
    // The position snaps, not the distance moved: 0.3 dragged straight down still lands on x 0.
    // The steps are 1 for grob, 0.5 for mittel and 0.1 for fein, and halves round away from zero.
    // Dragging by -4.6 points moves up 0.46, which becomes 0.5.
    const Case cases[] = {
        {Raster::grob, {-8, 4.5}, {6, 0}, {-7, 5}},      // −8 + 0.6 → −7 (y 4.5 snaps too)
        {Raster::grob, {-8, 4}, {4, 0}, {-8, 4}},        // −8 + 0.4 stays
        {Raster::mittel, {-8, 4.5}, {3, 0}, {-7.5, 4.5}}, // −8 + 0.3 → −7.5
        {Raster::grob, {0.3, 2}, {0, 20}, {0, 0}},       // off the grid, dragged straight down
        {Raster::grob, {2, 0}, {5, 0}, {3, 0}},          // 2.5 → 3
        {Raster::grob, {-2, 0}, {-5, 0}, {-3, 0}},       // −2.5 → −3
        {Raster::fein, {0, 0}, {12.3, -4.6}, {1.2, 0.5}},
        {Raster::grob, {15, 0}, {300, 0}, {45, 0}},      // never held inside the frame
    };
    for (const Case& c : cases) {
        const QPointF moved = draggedPosition(c.start, c.translation, canvas, c.raster);
        EXPECT_NEAR(moved.x(), c.expected.x(), 1e-9) << c.start.x() << " + " << c.translation.x();
        EXPECT_NEAR(moved.y(), c.expected.y(), 1e-9) << c.start.y() << " + " << c.translation.y();
    }
}

TEST(BuilderGeometry, CanvasBoxesAndHits)
{
    // The largest 16:9 area that fits: height limits the first, width the second.
    EXPECT_EQ(BuilderGeometry::canvasSize(QSizeF(1000, 180)), QSizeF(320, 180));
    EXPECT_EQ(BuilderGeometry::canvasSize(QSizeF(320, 1000)), QSizeF(320, 180));

    SuperSourceBox quarter;
    quarter.index = 0;
    quarter.isEnabled = true;
    quarter.size = 0.5;
    quarter.x = -8;
    quarter.y = 4.5;
    // Half size is 16 × 9 units around (-8, 4.5), so the box reaches the top left corner of the
    // frame.
    EXPECT_EQ(BuilderGeometry::boxRect(quarter, canvas, 4), QRectF(0, 0, 160, 90));

    SuperSourceBox cropped = quarter; // cropped to nothing: still 4 points at its left edge
    cropped.index = 1;
    cropped.isCropped = true;
    // Cutting 16 units from each side uses up the full frame width of 32.
    cropped.cropLeft = 16;
    cropped.cropRight = 16;
    const QRectF mark = BuilderGeometry::boxRect(cropped, canvas, 4);
    EXPECT_DOUBLE_EQ(mark.width(), 4);

    SuperSourceBox off = quarter;
    off.index = 2;
    off.isEnabled = false;
    // The later box lies on top; a disabled box takes no click.
    EXPECT_EQ(BuilderGeometry::boxAt({quarter, cropped, off}, mark.center(), canvas, 4), 1);
    EXPECT_EQ(BuilderGeometry::boxAt({quarter, off}, QPointF(50, 50), canvas, 4), 0);
    EXPECT_EQ(BuilderGeometry::boxAt({off}, QPointF(50, 50), canvas, 4), std::nullopt);
}

TEST(BuilderGeometry, DragThresholdPaletteAndNumbers)
{
    EXPECT_FALSE(BuilderGeometry::isDrag(QPointF(0, 0), QPointF(9, 0)));
    // The straight distance counts: 6 and 8 make 10, although neither axis gets past 9.
    EXPECT_TRUE(BuilderGeometry::isDrag(QPointF(0, 0), QPointF(6, 8)));

    // Indexes outside 0 to 3 take the nearest colour.
    EXPECT_EQ(BuilderGeometry::boxColor(-1), BuilderGeometry::boxColor(0));
    EXPECT_EQ(BuilderGeometry::boxColor(5), BuilderGeometry::boxColor(3));
    EXPECT_NE(BuilderGeometry::boxColor(1), BuilderGeometry::boxColor(2));

    // On a preview 160 wide a quarter-size box (40 × 22.5) is numbered, an eighth is not.
    EXPECT_TRUE(BuilderGeometry::previewShowsNumber(QSizeF(40, 22.5)));
    EXPECT_FALSE(BuilderGeometry::previewShowsNumber(QSizeF(20, 11.25)));
    // Height does not make up for too little width.
    EXPECT_FALSE(BuilderGeometry::previewShowsNumber(QSizeF(22, 30)));
}

TEST(PresetGrid, ColumnsStayBetween150And220Points)
{
    EXPECT_EQ(gridColumns(100), (GridColumns{1, 150}));
    // Two columns of 150 with a gap of 10 need exactly 310. One point less leaves a single column,
    // held at 220.
    EXPECT_EQ(gridColumns(310), (GridColumns{2, 150}));
    EXPECT_EQ(gridColumns(309), (GridColumns{1, 220}));
    // Four columns have 700 - 30 = 670 points to share, and 167.5 is rounded down. Five would need
    // 790.
    EXPECT_EQ(gridColumns(700), (GridColumns{4, 167}));
}

} // namespace
} // namespace velvorn
