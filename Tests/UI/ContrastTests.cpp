// The look's pairs of colours are readable: text at least 4.5:1 against what it stands on,
// the outlines and fills that show a control at least 3:1.
#include "UI/Contrast.h"
#include "UI/DarkLook.h"
#include "UI/DarkStyle.h"
#include "UI/KitButton.h"
#include "UI/Theme.h"
#include "Support/WindowShots.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

// The name only serves the failure message, so a failed ratio says which surface it was measured
// on.
struct Surface {
    const char* name;
    QColor colour;
};

// Both the text test and the check box test loop over this list, so a surface added here is held
// to both limits at once.
std::vector<Surface> surfaces()
{
    return {{"background", Theme::background()}, {"panel", Theme::panel()}, {"panelRaised", Theme::panelRaised()}};
}

} // namespace

TEST(Contrast, FollowsTheGuidelinesFormula)
{
    // Black has luminance 0 and white 1, so the ratio is (1 + 0.05) / (0 + 0.05) = 21. Both orders
    // are tried because the result must not depend on which colour is passed first.
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    // These two neighbouring greys lie on either side of the 4.5 limit: 4.48 just fails, 4.54 just
    // passes. The tolerance of 0.01 is small enough to keep them apart.
    EXPECT_NEAR(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    // Equal colours give 1, the lowest ratio there is.
    EXPECT_NEAR(contrastRatio(Theme::accent(), Theme::accent()), 1.0, 1e-9);
    // With green and blue at zero, what remains is the weight of red alone.
    EXPECT_NEAR(relativeLuminance(QColor(255, 0, 0)), 0.2126, 1e-4);

    // Half black over white is mid grey; opacity multiplies.
    QColor halfBlack(0, 0, 0);
    // Half of black's 0 plus half of white's 1 gives 0.5 in each channel.
    halfBlack.setAlphaF(0.5f);
    EXPECT_NEAR(composited(halfBlack, Qt::white).redF(), 0.5, 0.01);
    // Here the colour is opaque and the third argument alone thins it: 0.25 × 0 + 0.75 × 1 = 0.75.
    EXPECT_NEAR(composited(Qt::black, Qt::white, 0.25).greenF(), 0.75, 0.01);
}

TEST(Contrast, TextOfTheThemeIsReadableOnEverySurface)
{
    for (const Surface& surface : surfaces()) {
        for (const auto& [name, text] : {std::pair {"textPrimary", Theme::textPrimary()},
                                         std::pair {"textSecondary", Theme::textSecondary()},
                                         std::pair {"danger", Theme::danger()}, std::pair {"accent", Theme::accent()},
                                         std::pair {"success", Theme::success()}}) {
            EXPECT_GE(contrastRatio(text, surface.colour), minimumTextContrast) << name << " on " << surface.name;
        }
    }
}

TEST(Contrast, ButtonLabelsAreReadableEnabledAndDisabled)
{
    // The label is first laid over the fill, because a translucent label is seen as the mixture of
    // both; its raw colour would give the wrong ratio.
    const auto labelContrast = [](const KitButton& button) {
        return contrastRatio(composited(button.currentLabel(), button.currentFill()), button.currentFill());
    };
    for (const QColor& tint : {Theme::accent(), Theme::success(), Theme::preview()}) {
        // Three tints, each with and without the destructive flag, make six buttons, and each is
        // measured enabled and then disabled.
        for (const bool destructive : {false, true}) {
            KitButton primary(QStringLiteral("Übertragen"), PrimaryButtonStyle {tint, destructive});
            EXPECT_GE(labelContrast(primary), minimumTextContrast) << tint.name().toStdString() << destructive;
            // The same button goes on, so its label and fill must follow the enabled state after
            // construction too.
            primary.setEnabled(false);
            EXPECT_GE(labelContrast(primary), minimumTextContrast) << tint.name().toStdString() << destructive;
            // Disabled, the button no longer shows its tint.
            EXPECT_EQ(primary.currentFill(), Theme::panelRaised());
        }
    }
    KitButton secondary(QStringLiteral("Abbrechen"), SecondaryButtonStyle {});
    EXPECT_GE(labelContrast(secondary), minimumTextContrast);
    secondary.setEnabled(false);
    EXPECT_GE(labelContrast(secondary), minimumTextContrast);
}

TEST(Contrast, CheckBoxesStandOutOnEverySurface)
{
    for (const Surface& surface : surfaces()) {
        EXPECT_GE(contrastRatio(DarkStyle::checkBoxOutline(), surface.colour), minimumOutlineContrast) << surface.name;
        EXPECT_GE(contrastRatio(DarkStyle::checkBoxFill(), surface.colour), minimumOutlineContrast) << surface.name;
    }
    // The tick is measured against the fill, not the surface, since it is drawn on top of the
    // filled box. As a shape it needs 3:1, not the 4.5:1 of text.
    EXPECT_GE(contrastRatio(DarkStyle::checkBoxTick(), DarkStyle::checkBoxFill()), minimumOutlineContrast);
}

// What is painted: an unchecked box shows its outline colour, a checked one the fill.
TEST(Contrast, TheStylePaintsTheCheckBoxesSo)
{
    // The look has to be on the application first, since the boxes take their style from there.
    applyDarkLook(*qApp);
    QWidget page;
    page.setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(&page);
    auto* unchecked = new QCheckBox(QStringLiteral("Beschnitt"));
    auto* checked = new QCheckBox(QStringLiteral("Live auf den Switcher"));
    checked->setChecked(true);
    layout->addWidget(unchecked);
    layout->addWidget(checked);
    page.resize(360, 40);
    page.show();
    const QImage image = page.grab().toImage();
    test::keep(image, QStringLiteral("checkboxes"));

    // Gives the highest contrast with the page's background found among the pixels of the box's
    // indicator. The maximum is taken because smoothed edges and the empty inside are weaker than
    // the outline itself. The style reports the indicator in the box's own coordinates, so it is
    // moved by the box's position to fit the picture of the whole page.
    const auto strongest = [&](const QCheckBox* box) {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                                    .translated(box->pos());
        // 1 is the ratio of equal colours, so an indicator that was not painted at all stays at 1
        // and fails.
        double best = 1;
        for (int y = indicator.top(); y <= indicator.bottom(); ++y)
            for (int x = indicator.left(); x <= indicator.right(); ++x)
                best = std::max(best, contrastRatio(image.pixelColor(x, y), Theme::background()));
        return best;
    };
    EXPECT_GE(strongest(unchecked), minimumOutlineContrast);
    EXPECT_GE(strongest(checked), minimumOutlineContrast);
}
