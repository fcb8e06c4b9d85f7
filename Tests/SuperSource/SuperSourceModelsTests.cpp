/*
 * Checks the geometry, equality and JSON form of super source boxes, of the state that holds them
 * and of recording steps. Two helpers build box values, which the tests copy and then damage or
 * alter to show what a single difference does. The JSON tests compare with literal text to pin the
 * key names, send values out and back, and feed in objects that must throw JsonReadError. No test
 * leaves state behind for another, so their order does not matter.
 */
#include "Models/JsonRoundTrip.h"

#include "SuperSource/SuperSourceModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace velvorn;
using velvorn::test::jsonObject;
using velvorn::test::throughJsonText;
using BoxChange = SuperSourceRecordingStep::BoxChange;

namespace {

// The crops are positional in the order left, right, top, bottom. They may be non-zero while
// cropped is false, which the geometry test uses to show that the flag decides.
SuperSourceBox box(double size, double x, double y, bool cropped = false, double left = 0, double right = 0,
                   double top = 0, double bottom = 0)
{
    // Designated initialisers must follow the order in which SuperSourceBox declares its members,
    // so reordering them there breaks the build here.
    return {.index = 0, .isEnabled = true, .sourceName = std::nullopt, .size = size, .x = x, .y = y,
            .isCropped = cropped, .cropLeft = left, .cropRight = right, .cropTop = top, .cropBottom = bottom};
}

// The four crops differ from one another, so a mix-up between two sides shows in any test that
// compares them. The fractions are exact in binary and survive a trip through text unchanged.
SuperSourceBox namedBox()
{
    SuperSourceBox b = box(0.5, -8, 4.5, true, 1.25, 2, 0.5, 3);
    b.index = 2;
    b.sourceName = QStringLiteral("Camera3");
    return b;
}

} // namespace

TEST(SuperSourceBox, UnitRect)
{
    EXPECT_EQ(SuperSourceBox::frameWidth, 32);
    EXPECT_EQ(SuperSourceBox::frameHeight, 18);
    // Positions give the box's centre, measured from the middle of the 32 by 18 frame with y
    // pointing up, while the result counts from the top left in fractions of the frame. For x -8
    // and size 0.5 the centre is 0.5 - 8/32 = 0.25 and the left edge 0.25 - 0.25 = 0. Crops shrink
    // with the box: a left crop of 4 takes 4/32 * 0.5 = 0.0625, moving the edge from 0.25 to
    // 0.3125. Left and right crops of 20 would leave 0.5 - 0.625, so the width stops at 0 while
    // the left edge still moves to 0.5625.
    const struct {
        const char* what;
        SuperSourceBox box;
        SuperSourceRect rect;
    } cases[] = {
        {"top-left quarter", box(0.5, -8, 4.5), {0, 0, 0.5, 0.5}},
        {"bottom-right quarter", box(0.5, 8, -4.5), {0.5, 0.5, 0.5, 0.5}},
        {"full frame", box(1, 0, 0), {0, 0, 1, 1}},
        {"cropped left", box(0.5, 0, 0, true, 4), {0.3125, 0.25, 0.4375, 0.5}},
        {"crops ignored while not cropped", box(0.5, 0, 0, false, 4, 7, 3, 2), {0.25, 0.25, 0.5, 0.5}},
        {"crops that overlap give width 0", box(0.5, 0, 0, true, 20, 20), {0.5625, 0.25, 0, 0.5}},
        {"crops that meet give height 0", box(1, 0, 0, true, 0, 0, 9, 9), {0, 0.5, 1, 0}},
        {"outside the frame is not held inside", box(1, 32, 0), {1, 0, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.box.unitRect(), c.rect) << c.what;
}

TEST(SuperSourceBox, EqualityIncludesTheSourceName)
{
    SuperSourceBox a = namedBox();
    SuperSourceBox b = namedBox();
    EXPECT_EQ(a, b);
    b.sourceName = std::nullopt;
    EXPECT_NE(a, b);
    b.sourceName = QStringLiteral("Camera4");
    EXPECT_NE(a, b);
    // One name spells the umlaut as a letter plus combining mark, the other as a single character.
    // The code units differ, yet the names must count as equal.
    a.sourceName = QStringLiteral("Bu\u0308hne");
    b.sourceName = QStringLiteral("B\u00FChne");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.id(), 2);
}

TEST(SuperSourceBox, JsonFormWithShortKeys)
{
    const SuperSourceBox original = namedBox();
    const QJsonObject written = original.toJson();
    // Comparing with parsed text pins the key names; a round trip alone would still pass if writer
    // and reader changed a key together.
    EXPECT_EQ(written, jsonObject(R"({"i":2,"on":true,"src":"Camera3","size":0.5,"x":-8,"y":4.5,"crop":true,
                                      "cl":1.25,"cr":2,"ct":0.5,"cb":3})"));
    EXPECT_EQ(throughJsonText(original), original);

    SuperSourceBox unnamed = original;
    unnamed.sourceName = std::nullopt;
    // A missing name leaves the key out instead of writing null, though reading accepts both
    // forms.
    EXPECT_FALSE(unnamed.toJson().contains(QStringLiteral("src")));
    EXPECT_EQ(throughJsonText(unnamed), unnamed);

    // The closing brace is left off so that each case below can end the object its own way.
    const char* base = R"({"i":0,"on":false,"size":1,"x":0,"y":0,"crop":false,"cl":0,"cr":0,"ct":0,"cb":0)";
    EXPECT_FALSE(SuperSourceBox::fromJson(jsonObject((QByteArray(base) + "}").constData())).sourceName.has_value());
    EXPECT_FALSE(SuperSourceBox::fromJson(jsonObject((QByteArray(base) + R"(,"src":null})").constData()))
                     .sourceName.has_value());
}

TEST(SuperSourceBox, UnreadableBoxesAreRefused)
{
    const QJsonObject valid = namedBox().toJson();
    const QStringList keys{"i", "on", "size", "x", "y", "crop", "cl", "cr", "ct", "cb"};
    // Every key but "src" is required, also when all crops are 0.
    for (const QString& key : keys) {
        QJsonObject missing = box(1, 0, 0).toJson();
        missing.remove(key);
        EXPECT_THROW(SuperSourceBox::fromJson(missing), JsonReadError) << key.toStdString();
        QJsonObject null = valid;
        null.insert(key, QJsonValue::Null);
        EXPECT_THROW(SuperSourceBox::fromJson(null), JsonReadError) << key.toStdString();
    }

    // Works on a copy of the valid object and replaces one value, so that value alone can cause
    // the refusal.
    const auto with = [&](const char* key, const QJsonValue& value) {
        QJsonObject object = valid;
        object.insert(QString::fromUtf8(key), value);
        return object;
    };
    // Values are not converted: 1 is no flag and "0" no number. 1e19 is a whole number but exceeds
    // the largest signed 64-bit value, about 9.22e18.
    const struct {
        const char* what;
        QJsonObject object;
    } cases[] = {
        {"fractional index", with("i", 1.5)},
        {"index beyond 64 bits", with("i", 1e19)},
        {"text for a number", with("x", QStringLiteral("0"))},
        {"number for a flag", with("on", 1)},
        {"number for the source name", with("src", 3)},
        {"member names instead of short keys",
         jsonObject(R"({"index":0,"isEnabled":true,"size":1,"x":0,"y":0,"isCropped":false,
                        "cropLeft":0,"cropRight":0,"cropTop":0,"cropBottom":0})")},
    };
    for (const auto& c : cases)
        EXPECT_THROW(SuperSourceBox::fromJson(c.object), JsonReadError) << c.what;
}

TEST(SuperSourceBox, NonFiniteNumbersAreNotWritten)
{
    // JSON has no form for infinity or NaN, and Qt would write null, which fromJson refuses for
    // these keys. Throwing on write reports the bad value before unreadable data is stored.
    for (double SuperSourceBox::*member : {&SuperSourceBox::size, &SuperSourceBox::x, &SuperSourceBox::y,
                                            &SuperSourceBox::cropLeft, &SuperSourceBox::cropBottom}) {
        // A fresh box each round keeps the other members finite.
        SuperSourceBox b = namedBox();
        b.*member = std::numeric_limits<double>::infinity();
        EXPECT_THROW(b.toJson(), JsonWriteError);
        b.*member = std::nan("");
        EXPECT_THROW(b.toJson(), JsonWriteError);
    }
}

TEST(SuperSourceState, JsonRoundTripAndRequiredKeys)
{
    // The box with index 2 comes before the one with index 0, so the round trip also shows that
    // reading keeps the list order and does not sort by index.
    const SuperSourceState state{.index = 0, .inputId = 6000, .fillInputId = 3010, .cutInputId = 3011,
                                 .artIsForeground = true, .artPreMultiplied = false,
                                 .boxes = {namedBox(), box(0.25, 4, -2)}};
    EXPECT_EQ(throughJsonText(state), state);

    // An empty list must still be written under its key, since a state without "boxes" is refused
    // below.
    SuperSourceState empty = state;
    empty.boxes.clear();
    EXPECT_EQ(throughJsonText(empty), empty);

    SuperSourceState reordered = state;
    std::swap(reordered.boxes[0], reordered.boxes[1]);
    EXPECT_NE(reordered, state);

    for (const char* key : {"index", "inputId", "fillInputId", "cutInputId", "artIsForeground", "artPreMultiplied",
                            "boxes"}) {
        QJsonObject object = state.toJson();
        object.remove(QString::fromUtf8(key));
        EXPECT_THROW(SuperSourceState::fromJson(object), JsonReadError) << key;
    }

    // One unreadable box makes the whole state unreadable.
    QJsonObject broken = state.toJson();
    // Qt's JSON accessors return copies, so the damaged box has to be put back into the array and
    // the array into the object.
    QJsonArray boxes = broken.value(QStringLiteral("boxes")).toArray();
    QJsonObject second = boxes.at(1).toObject();
    second.remove(QStringLiteral("crop"));
    boxes.replace(1, second);
    broken.insert(QStringLiteral("boxes"), boxes);
    EXPECT_THROW(SuperSourceState::fromJson(broken), JsonReadError);
}

TEST(SuperSourceRecordingStep, FullChangeCarriesEveryPropertyButTheName)
{
    const SuperSourceBox source = namedBox();
    // The input number comes from the caller and is not derived from the source name; passing none
    // leaves it absent, as checked further down.
    const BoxChange withSource = BoxChange::full(source, 7);
    EXPECT_EQ(withSource.index, 2);
    EXPECT_EQ(withSource.isEnabled, true);
    EXPECT_EQ(withSource.inputId, std::optional<std::int64_t>(7));
    EXPECT_EQ(withSource.size, 0.5);
    EXPECT_EQ(withSource.x, -8);
    EXPECT_EQ(withSource.y, 4.5);
    EXPECT_EQ(withSource.isCropped, true);
    EXPECT_EQ(withSource.cropLeft, 1.25);
    EXPECT_EQ(withSource.cropRight, 2);
    EXPECT_EQ(withSource.cropTop, 0.5);
    EXPECT_EQ(withSource.cropBottom, 3);

    const BoxChange withoutSource = BoxChange::full(source, std::nullopt);
    EXPECT_FALSE(withoutSource.inputId.has_value());
    EXPECT_NE(withSource, withoutSource);

    // An absent member equals only an absent one; 0 is a value.
    BoxChange onlyIndex;
    onlyIndex.index = 2;
    BoxChange zeroSize = onlyIndex;
    zeroSize.size = 0.0;
    EXPECT_NE(onlyIndex, zeroSize);

    const SuperSourceRecordingStep step{.changes = {withSource}, .fillInputId = std::nullopt, .pauseFrames = 25};
    SuperSourceRecordingStep other = step;
    EXPECT_EQ(step, other);
    // Only this member differs now, so a set fill input against an absent one is enough to make
    // two steps unequal.
    other.fillInputId = 3010;
    EXPECT_NE(step, other);
}
