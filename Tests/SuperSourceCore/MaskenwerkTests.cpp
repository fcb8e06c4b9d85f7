#include "SuperSource/Maskenwerk.h"

#include <gtest/gtest.h>

#include <array>

namespace velvorn {
namespace {

Maskenentwurf entwurf(Maskenform form, double groesse, QColor flaeche = QColor(255, 0, 0))
{
    Maskenentwurf e;
    e.form = form;
    e.flaeche = flaeche;
    e.groesse = groesse;
    return e;
}

// The four bytes of the pixel at column x, row y (rows from the top).
std::array<int, 4> pixel(const StillImage& still, std::int64_t x, std::int64_t y)
{
    const auto at = std::size_t((y * still.width + x) * 4);
    const auto* bytes = reinterpret_cast<const unsigned char*>(still.argb.constData());
    return {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
}

constexpr std::array<int, 4> red{255, 255, 0, 0};
constexpr std::array<int, 4> clear{0, 0, 0, 0};

TEST(Maskenwerk, PlateWithoutHoleIsThePlateColourInAlphaRedGreenBlueOrder)
{
    const auto still = Maskenwerk::zeichne(entwurf(Maskenform::kreis, 0), 1920, 1080);
    ASSERT_TRUE(still.has_value());
    EXPECT_EQ(still->width, 1920);
    EXPECT_EQ(still->height, 1080);
    ASSERT_EQ(still->argb.size(), 8'294'400);
    QByteArray expected;
    for (int i = 0; i < 1920 * 1080; ++i)
        expected.append("\xff\xff\x00\x00", 4);
    EXPECT_TRUE(still->argb == expected);
}

TEST(Maskenwerk, ColoursArePremultiplied)
{
    const auto still = Maskenwerk::zeichne(entwurf(Maskenform::kreis, 0, QColor(200, 100, 50, 128)), 16, 9);
    ASSERT_TRUE(still.has_value());
    const auto p = pixel(*still, 0, 0);
    EXPECT_EQ(p[0], 128);
    EXPECT_NEAR(p[1], 100, 1);
    EXPECT_NEAR(p[2], 50, 1);
    EXPECT_NEAR(p[3], 25, 1);
}

TEST(Maskenwerk, CircleOfFullHeightTouchesTopAndBottom)
{
    const auto still = Maskenwerk::zeichne(entwurf(Maskenform::kreis, 100), 1920, 1080);
    ASSERT_TRUE(still.has_value());
    EXPECT_EQ(pixel(*still, 960, 540), clear);
    EXPECT_EQ(pixel(*still, 960, 3), clear);
    EXPECT_EQ(pixel(*still, 960, 1076), clear);
    EXPECT_EQ(pixel(*still, 0, 0), red);
    EXPECT_EQ(pixel(*still, 960 - 560, 540), red); // beyond the radius of 540
    EXPECT_EQ(pixel(*still, 960 + 560, 540), red);
}

// The heart's tip points down: just above the bottom edge the middle is cut out, while
// the notch at the top leaves plate in the middle above it.
TEST(Maskenwerk, HeartStandsOnItsTip)
{
    const auto still = Maskenwerk::zeichne(entwurf(Maskenform::herz, 100), 1920, 1080);
    ASSERT_TRUE(still.has_value());
    EXPECT_EQ(pixel(*still, 960, 1080 - 60), clear); // near the tip
    EXPECT_EQ(pixel(*still, 960, 86), red);          // above the notch
    EXPECT_EQ(pixel(*still, 960 - 275, 324), clear); // left lobe
    EXPECT_EQ(pixel(*still, 960 + 275, 324), clear); // right lobe
    EXPECT_EQ(pixel(*still, 200, 1080 - 60), red);   // beside the tip
}

TEST(Maskenwerk, ShapesHaveTheirSizesAndPlaces)
{
    const struct {
        Maskenform form;
        std::array<int, 2> hole;
        std::array<int, 2> plate;
    } cases[] = {
        // Two circles of radius 270 at 960 ± 283.5: their centres are cut, the gap between them is not.
        {Maskenform::doppelkreis, {960 - 284, 540}, {960, 540}},
        {Maskenform::doppelkreis, {960 + 284, 540}, {960 + 284 + 280, 540}},
        // Hexagon of circumradius 540 with a corner at the top: the centre is cut, a top corner of the frame not.
        {Maskenform::sechseck, {960, 540}, {960 + 500, 30}},
        // 16:9 rounded rectangle of the whole height: only the frame's corners stay.
        {Maskenform::abgerundet, {960 + 900, 540}, {2, 2}},
        // Diamond 0.95 as wide as high: on the diagonal's middle the edge.
        {Maskenform::raute, {960 + 500, 540}, {960 + 520, 540}},
    };
    for (const auto& c : cases) {
        const auto still = Maskenwerk::zeichne(entwurf(c.form, c.form == Maskenform::doppelkreis ? 60 : 100), 1920, 1080);
        ASSERT_TRUE(still.has_value());
        EXPECT_EQ(pixel(*still, c.hole[0], c.hole[1]), clear) << rawValue(c.form).toStdString();
        EXPECT_EQ(pixel(*still, c.plate[0], c.plate[1]), red) << rawValue(c.form).toStdString();
    }
}

TEST(Maskenwerk, OutlineIsDrawnAtLeastOnePixelWide)
{
    Maskenentwurf e = entwurf(Maskenform::kreis, 50, QColor(0, 0, 0, 0));
    e.mitRahmen = true;
    e.rahmenfarbe = QColor(0, 0, 255);
    e.rahmenstaerke = 0;
    const auto still = Maskenwerk::zeichne(e, 1920, 1080);
    ASSERT_TRUE(still.has_value());
    // Transparent plate: nothing but the outline, which crosses the row through the centre at 960 ± 270.
    EXPECT_EQ(pixel(*still, 960, 540), clear);
    EXPECT_EQ(pixel(*still, 10, 10), clear);
    int outlined = 0;
    for (int x = 960 + 265; x <= 960 + 275; ++x)
        outlined += pixel(*still, x, 540)[0] > 0 ? 1 : 0;
    EXPECT_GE(outlined, 1);
    EXPECT_LE(outlined, 3);
    EXPECT_GT(pixel(*still, 960 + 270, 540)[3], 0);
}

TEST(Maskenwerk, NoStillForAnEmptyFrameOrOneLargerThan8K)
{
    for (const auto& size : {std::array<std::int64_t, 2>{0, 1080}, {1920, 0}, {-1, 10}, {7681, 4320}, {7680, 4321},
                             {40000, 30000}, {8192, 100}, {100, 8192}})
        EXPECT_FALSE(Maskenwerk::zeichne(entwurf(Maskenform::kreis, 50), size[0], size[1]).has_value())
            << size[0] << "x" << size[1];
}

TEST(Maskenwerk, LargestFrameIsDrawn)
{
    const auto still = Maskenwerk::zeichne(entwurf(Maskenform::kreis, 50), StillImage::largestWidth,
                                           StillImage::largestHeight);
    ASSERT_TRUE(still.has_value());
    EXPECT_EQ(still->width, 7680);
    EXPECT_EQ(still->height, 4320);
    EXPECT_TRUE(still->isWellFormed());
}

TEST(Maskenwerk, PreviewShowsTheSamePixels)
{
    const auto still = Maskenwerk::zeichne(entwurf(Maskenform::raute, 80, QColor(10, 200, 30)), 64, 36);
    ASSERT_TRUE(still.has_value());
    const auto image = Maskenwerk::alsBild(*still);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(64, 36));
    EXPECT_EQ(image->pixelColor(0, 0), QColor(10, 200, 30));
    EXPECT_EQ(qAlpha(image->pixel(32, 18)), 0);
    EXPECT_FALSE(Maskenwerk::alsBild(StillImage{.width = 2, .height = 2, .argb = QByteArray(3, 0)}).has_value());
}

} // namespace
} // namespace velvorn
