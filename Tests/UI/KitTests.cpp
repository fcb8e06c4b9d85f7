/*
 * Checks the shared drawing pieces: button fills, panel outlines, heading labels and symbol
 * pictures. Colours come either from what a button reports or from the pixels of a grabbed or
 * rendered image, and are compared with Theme or with the ink passed in. The last test compares
 * cache keys, which are equal for pixmaps sharing the same data, to tell one shared picture from
 * an identical one drawn again.
 */
#include "UI/KitButton.h"
#include "UI/PanelBackground.h"
#include "UI/SectionHeading.h"
#include "UI/Symbol.h"
#include "UI/Theme.h"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace velvorn;

TEST(KitButton, PressedFillsAndDestructiveTint)
{
    KitButton primary(QStringLiteral("Los"), PrimaryButtonStyle {Theme::preview(), false});
    KitButton destructive(QStringLiteral("Löschen"), PrimaryButtonStyle {Theme::accent(), true});
    KitButton secondary(QStringLiteral("Weiter"), SecondaryButtonStyle {});

    EXPECT_EQ(primary.currentFill(), Theme::preview());
    // The destructive flag outranks the tint: accent was passed in, yet the fill is the danger
    // colour.
    EXPECT_EQ(destructive.currentFill(), Theme::danger());
    EXPECT_EQ(secondary.currentFill(), Theme::panelRaised());

    primary.setDown(true);
    destructive.setDown(true);
    secondary.setDown(true);
    // Pressing keeps the colour and lowers its opacity, to 0.75 for a filled button and 0.6 for a
    // plain one. The tolerance absorbs the rounding of QColor's integer alpha.
    EXPECT_NEAR(primary.currentFill().alphaF(), 0.75, 0.001);
    // rgb() leaves alpha out, so this compares the colour alone.
    EXPECT_EQ(destructive.currentFill().rgb(), Theme::danger().rgb());
    EXPECT_NEAR(secondary.currentFill().alphaF(), 0.6, 0.001);

    primary.setDown(false);
    EXPECT_NEAR(primary.currentFill().alphaF(), 1.0, 0.001);
}

TEST(KitButton, ClicksAndKeepsAnAmpersandLiteral)
{
    KitButton button(QStringLiteral("R&D"), SecondaryButtonStyle {});
    // No layout sizes the button, so it gets its ideal size before the click, which lands in its
    // centre.
    button.resize(button.sizeHint());
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(button.title(), QStringLiteral("R&D"));
    // No mnemonic: the button's own text (which would register one) stays empty.
    EXPECT_TRUE(button.text().isEmpty());
    // The text width is rounded up so that no fraction of a pixel is cut off, then 28 is added: an
    // advance of 25.3 would give 26 + 28 = 54.
    EXPECT_EQ(button.sizeHint().width(), int(std::ceil(QFontMetricsF(button.font()).horizontalAdvance("R&D"))) + 28);
}

TEST(PanelBackground, RaisedIsLighterAndBothAreOutlined)
{
    for (const bool raised : {false, true}) {
        PanelBackground background(raised);
        background.resize(60, 40);
        const QImage image = background.grab().toImage();
        const QColor fill = raised ? Theme::panelRaised() : Theme::panel();
        // The centre lies well away from the outline and shows the bare fill.
        EXPECT_EQ(image.pixelColor(30, 20).rgb(), fill.rgb()) << raised;
        // The edge shows the inner half of the outline: between the fill and the border colour.
        const QColor edge = image.pixelColor(30, 0);
        // Works only while the border colour has more red than both fills.
        EXPECT_GT(edge.red(), fill.red()) << raised;
        EXPECT_LE(edge.red(), Theme::border().red()) << raised;
    }
}

TEST(SectionHeading, SubtitleOnlyWhenGivenAndTextsPlain)
{
    SectionHeading single(QStringLiteral("<b>Titel</b>"));
    EXPECT_EQ(single.subtitleLabel(), nullptr);
    // Counts every label child, so an empty subtitle label that was merely hidden would be caught
    // too.
    EXPECT_EQ(single.findChildren<QLabel*>().size(), 1);
    EXPECT_EQ(single.titleLabel()->textFormat(), Qt::PlainText);

    SectionHeading both(QStringLiteral("Titel"), QStringLiteral("Zweite Zeile"));
    ASSERT_NE(both.subtitleLabel(), nullptr);
    EXPECT_EQ(both.subtitleLabel()->text(), QStringLiteral("Zweite Zeile"));
    EXPECT_EQ(both.subtitleLabel()->textFormat(), Qt::PlainText);
}

TEST(Symbol, RendersInTheAskedColourAndSize)
{
    const QImage image = Symbol::render(QStringLiteral("network"), QSize(48, 48), QColor(255, 0, 0));
    ASSERT_EQ(image.size(), QSize(48, 48));
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Fully transparent pixels carry no ink. With pure red ink, soft edges vary in alpha,
            // so green and blue must stay zero in all the others.
            if (pixel.alpha() == 0)
                continue;
            ++drawn;
            EXPECT_EQ(pixel.green(), 0);
            EXPECT_EQ(pixel.blue(), 0);
        }
    }
    // The loop would also pass on a blank picture; this demands more than 100 of the 2304 pixels.
    EXPECT_GT(drawn, 100);
    EXPECT_TRUE(Symbol::render(QStringLiteral("no.such.symbol"), QSize(16, 16), Qt::white).isNull());
}

// A symbol asked for again is the picture made before, so that what Qt keeps for drawing
// it (the icon's copies in the pixmap cache) is found again rather than kept once more.
TEST(Symbol, PixmapIsMadeOnceAndShared)
{
    const QString trash = QStringLiteral("trash");
    const QColor ink(10, 200, 30);
    const QPixmap first = Symbol::pixmap(trash, 13, ink, 2.0);
    ASSERT_FALSE(first.isNull());
    // The size is given in logical units: 13 at a ratio of 2.0 makes 26 pixels a side.
    EXPECT_EQ(first.size(), QSize(26, 26));
    EXPECT_EQ(first.devicePixelRatio(), 2.0);
    // Images of different formats compare unequal, so the copy is converted before it is held
    // against the rendered one.
    QImage drawn = first.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(1.0);
    EXPECT_TRUE(drawn == Symbol::render(trash, QSize(26, 26), ink));
    EXPECT_EQ(Symbol::pixmap(trash, 13, ink, 2.0).cacheKey(), first.cacheKey());

    struct Other {
        const char* what;
        QPixmap pixmap;
    };
    // Each entry changes one argument of the first call. The colour moves by a single step of
    // blue, 30 to 31, so even near-identical inks need pictures of their own.
    const Other others[] {
        {"another symbol", Symbol::pixmap(QStringLiteral("network"), 13, ink, 2.0)},
        {"another size", Symbol::pixmap(trash, 12, ink, 2.0)},
        {"another colour", Symbol::pixmap(trash, 13, QColor(10, 200, 31), 2.0)},
        {"another ratio", Symbol::pixmap(trash, 13, ink, 1.0)},
    };
    for (const Other& other : others) {
        // A null pixmap's key would differ from the first one's as well, so it is ruled out
        // beforehand.
        ASSERT_FALSE(other.pixmap.isNull()) << other.what;
        EXPECT_NE(other.pixmap.cacheKey(), first.cacheKey()) << other.what;
    }
    // Relies on the order above: the last entry has ratio 1.0, so 13 logical units are 13 pixels.
    EXPECT_EQ(others[3].pixmap.size(), QSize(13, 13));

    // Two icons of the same symbol draw from one picture.
    const QIcon a = Symbol::icon(trash, 13, ink, 2.0);
    const QIcon b = Symbol::icon(trash, 13, ink, 2.0);
    // Asking for 13 by 13 at ratio 2.0 matches the 26-pixel picture the icons were made with.
    EXPECT_EQ(a.pixmap(QSize(13, 13), 2.0).cacheKey(), b.pixmap(QSize(13, 13), 2.0).cacheKey());
    EXPECT_TRUE(Symbol::pixmap(QStringLiteral("no.such.symbol"), 16, Qt::white, 1.0).isNull());
}
