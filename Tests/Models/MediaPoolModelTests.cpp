/*
 * Checks the values for pooled still images and for the slot list that describes them. A still
 * passes only when its byte string has exactly width times height times four bytes, and equality
 * looks at the shape as well as the content. Slots compare by their fields and in their order,
 * while a slot's id does not follow its name or validity.
 */
#include "MediaPool/MediaPoolInfo.h"
#include "MediaPool/StillImage.h"

#include <gtest/gtest.h>

#include <limits>

using namespace velvorn;

TEST(StillImage, WellFormedExactlyAtTheExpectedByteCount)
{
    // A full-size row needs 1920 * 1080 * 4 = 8294400 bytes, and one byte either way fails. A zero
    // side needs no bytes.
    const struct {
        std::int64_t width;
        std::int64_t height;
        qsizetype bytes;
        bool wellFormed;
    } table[] = {
        {1920, 1080, 1920 * 1080 * 4, true},
        {1920, 1080, 1920 * 1080 * 4 + 1, false},
        {1920, 1080, 1920 * 1080 * 4 - 1, false},
        {0, 1080, 0, true},
        {1920, 0, 0, true},
        {2, 1, 8, true},
        {1, 2, 8, true},
    };
    for (const auto& row : table) {
        const StillImage image{row.width, row.height, QByteArray(row.bytes, '\x7f')};
        EXPECT_EQ(image.expectedByteCount(), row.width * row.height * 4);
        EXPECT_EQ(image.isWellFormed(), row.wellFormed) << row.width << "x" << row.height << " " << row.bytes;
    }

    // Sizes no producer makes never match a byte string, and never overflow.
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    // The sides -1 and 0 multiply to 0, the length of the empty byte string, so the negative side
    // itself has to be refused.
    for (const auto& [w, h] : {std::pair{huge, std::int64_t(2)}, std::pair{std::int64_t(-1), std::int64_t(-4)},
                               std::pair{std::int64_t(-1), std::int64_t(0)}}) {
        const StillImage odd{w, h, QByteArray()};
        EXPECT_FALSE(odd.isWellFormed()) << w << "x" << h;
    }
}

TEST(StillImage, EqualityNeedsSizeAndBytes)
{
    const QByteArray bytes("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    // Both shapes need 8 bytes, so only width and height tell them apart.
    EXPECT_NE((StillImage{2, 1, bytes}), (StillImage{1, 2, bytes}));
    EXPECT_EQ((StillImage{2, 1, bytes}), (StillImage{2, 1, QByteArray(bytes.constData(), 8)}));

    // Copies share bytes until one changes; the change never shows in the other.
    StillImage original{2, 1, bytes};
    StillImage copy = original;
    // Writing through the non-const operator detaches the copy's bytes first.
    copy.argb[0] = '\xff';
    EXPECT_EQ(original.argb.at(0), '\x01');
    EXPECT_NE(copy, original);
}

TEST(MediaPoolInfo, EqualityIsOrderedAndSlotIdentityIsTheIndex)
{
    const MediaPoolSlot first{0, true, QStringLiteral("Logo")};
    const MediaPoolSlot second{1, false, QString()};
    const MediaPoolInfo pool{1920, 1080, {first, second}};
    EXPECT_EQ(pool, (MediaPoolInfo{1920, 1080, {first, second}}));
    EXPECT_NE(pool, (MediaPoolInfo{1920, 1080, {second, first}}));

    MediaPoolSlot renamed = first;
    renamed.name = QStringLiteral("Maske");
    renamed.isValid = false;
    EXPECT_NE(pool, (MediaPoolInfo{1920, 1080, {renamed, second}}));
    EXPECT_EQ(renamed.id(), first.id());

    // Slot names compare canonically.
    EXPECT_EQ((MediaPoolSlot{2, true, QStringLiteral("\u00C5")}), (MediaPoolSlot{2, true, QStringLiteral("A\u030A")}));
    EXPECT_EQ((MediaPoolInfo{1920, 1080, {}}).stillSlots.size(), 0u);
}
