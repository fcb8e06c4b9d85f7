#include "SuperSource/BuilderGeometry.h"
#include "SuperSource/SuperSourcePreview.h"
#include "UI/Theme.h"

#include <QImage>

#include <gtest/gtest.h>

namespace velvorn {
namespace {

SuperSourceBox quarter(std::int64_t index, double x, double y, bool enabled = true)
{
    SuperSourceBox box;
    box.index = index;
    box.isEnabled = enabled;
    box.size = 0.5;
    box.x = x;
    box.y = y;
    return box;
}

QImage render(std::vector<SuperSourceBox> boxes, std::optional<std::int64_t> highlighted)
{
    SuperSourcePreview preview(std::move(boxes), false, highlighted);
    preview.resize(160, 90);
    return preview.grab().toImage();
}

bool sameColour(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

// Box 1 top left, box 6 (coloured like box 4) top right, a switched-off box bottom left,
// and box 2 cropped to nothing at the bottom right, which still leaves a 1-point mark.
TEST(SuperSourcePreview, DrawsEnabledBoxesInTheirColoursAndDimsAllButTheHighlighted)
{
    SuperSourceBox cropped = quarter(1, 8, -4.5);
    cropped.isCropped = true;
    cropped.cropLeft = 16;
    cropped.cropRight = 16;
    const std::vector<SuperSourceBox> boxes{quarter(0, -8, 4.5), quarter(5, 8, 4.5), quarter(2, -8, -4.5, false),
                                            cropped};

    const QImage plain = render(boxes, std::nullopt);
    EXPECT_TRUE(sameColour(plain.pixelColor(40, 20), BuilderGeometry::boxColor(0)));
    EXPECT_TRUE(sameColour(plain.pixelColor(120, 20), BuilderGeometry::boxColor(3)));
    EXPECT_TRUE(sameColour(plain.pixelColor(40, 70), Theme::background()));
    EXPECT_TRUE(sameColour(plain.pixelColor(120, 70), BuilderGeometry::boxColor(1))); // the 1-point mark
    EXPECT_TRUE(sameColour(plain.pixelColor(122, 70), Theme::background()));

    const QImage highlighted = render(boxes, 0);
    EXPECT_TRUE(sameColour(highlighted.pixelColor(40, 20), BuilderGeometry::boxColor(0)));
    EXPECT_TRUE(sameColour(highlighted.pixelColor(1, 1), Qt::white)); // its outline
    EXPECT_FALSE(sameColour(highlighted.pixelColor(120, 20), BuilderGeometry::boxColor(3)));

    const QImage none = render(boxes, 2); // a disabled box: every drawn box dimmed
    EXPECT_FALSE(sameColour(none.pixelColor(40, 20), BuilderGeometry::boxColor(0)));
}

} // namespace
} // namespace velvorn
