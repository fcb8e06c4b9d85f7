/*
 * Checks the equipment record of an ATEM switcher, which holds its inputs, outputs, counts and
 * frame size. A record can be taken from a device's reported data, built from a model row or read
 * back from JSON. The tests follow it from there to the values derived from it, above all the
 * media pool, whose counts and sizes are limited when they are read and not when they are stored.
 * Reading JSON is strict about missing keys and wrong types but lets unknown keys pass.
 */
#include "Simulator/AtemAusstattung.h"
#include "Simulator/AtemModelle.h"

#include "Models/JsonRoundTrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace velvorn {
namespace {

using test::throughJsonText;
using T = SwitcherPortType;

// One text serves as both long and short name, since these tests do not tell them apart.
SwitcherInput input(std::int64_t id, const char* name, SwitcherPortType type)
{
    return {id, name, name, type, true};
}

TEST(AtemAusstattung, VonTakesTheDeviceAsItWasRead)
{
    const std::vector<SwitcherInput> inputs = {
        input(0, "Black", T::black),          input(1, "Cam", T::external),
        input(2001, "MP1", T::mediaPlayerFill), input(2002, "MP1K", T::mediaPlayerCut),
        input(2003, "MP2", T::mediaPlayerFill), input(2004, "MP2K", T::mediaPlayerCut),
        input(8001, "Aux", T::auxOutput),
    };
    const std::vector<SwitcherAuxOutput> aux = {{8001, "Aux 1", "A1", 7}};
    const MediaPoolInfo pool{3840, 2160, std::vector<MediaPoolSlot>(20)};

    const AtemAusstattung withPool = AtemAusstattung::von("Studio", inputs, aux, {6000, 6001}, 4, pool);
    // The 2 is derived: four media player inputs, a fill and a key for each player, make two
    // players. The 20 is the number of slots in the pool.
    EXPECT_EQ(withPool, (AtemAusstattung{"Studio", inputs, aux, {6000, 6001}, 4, 2, 20, 3840, 2160, true}));

    // A negative multiview count becomes 0. Without a pool there are no slots, and the frame size
    // falls back to 1920 x 1080.
    const AtemAusstattung without = AtemAusstattung::von("Studio", {}, {}, {}, -3, std::nullopt);
    EXPECT_EQ(without.multiviewCount, 0);
    EXPECT_EQ(without.mediaPlayerCount, 0);
    EXPECT_EQ(without.mediaPoolSlotCount, 0);
    EXPECT_EQ(without.frameWidth, 1920);
    EXPECT_EQ(without.frameHeight, 1080);
    EXPECT_TRUE(without.vonGeraetAbgenommen);
}

TEST(AtemAusstattung, DerivedValues)
{
    AtemAusstattung a = AtemAusstattung::von(
        "X",
        {input(0, "Black", T::black), input(1, "Camera 1", T::external), input(2, "Camera 2", T::external),
         input(3010, "Color Bars", T::colorBars), input(40, "Direct", T::externalDirect)},
        {}, {}, 0, MediaPoolInfo{1280, 720, std::vector<MediaPoolSlot>(3)});

    std::vector<std::int64_t> external;
    for (const SwitcherInput& i : a.externeEingaenge())
        external.push_back(i.id);
    // Direct inputs count as external, black and color bars do not. The order is that of the input
    // list, so 40 comes last for its place and not for its number.
    EXPECT_EQ(external, (std::vector<std::int64_t>{1, 2, 40}));

    // The record keeps only the number of slots, so the slots are made anew: numbered from 0,
    // unused and without a name.
    EXPECT_EQ(a.mediaPoolInfo(), (MediaPoolInfo{1280, 720, {{0, false, ""}, {1, false, ""}, {2, false, ""}}}));

    // Counts no producer gives, as a damaged record could hold them.
    a.mediaPoolSlotCount = -5;
    EXPECT_TRUE(a.mediaPoolInfo().stillSlots.empty());
    // Cut to groessteAnzahl before the list is made, as no memory could hold 2^62 slots. The shift
    // needs the 64-bit 1; on a plain int it would be undefined.
    a.mediaPoolSlotCount = std::int64_t(1) << 62;
    EXPECT_EQ(a.mediaPoolInfo().stillSlots.size(), std::size_t(AtemAusstattung::groessteAnzahl));

    // Frame sizes are held to the largest frame a model has.
    const struct {
        // Width and height are limited separately, from 0 up to 7680 and 4320, without keeping the
        // proportions: 8000 x 100 becomes 7680 x 100.
        std::int64_t width, height, usedWidth, usedHeight;
    } frames[] = {{40000, 30000, 7680, 4320}, {7680, 4320, 7680, 4320}, {3840, 2160, 3840, 2160},
                  {-4, std::numeric_limits<std::int64_t>::max(), 0, 4320}, {8000, 100, 7680, 100}};
    for (const auto& f : frames) {
        a.frameWidth = f.width;
        a.frameHeight = f.height;
        const MediaPoolInfo info = a.mediaPoolInfo();
        EXPECT_EQ(info.frameWidth, f.usedWidth) << f.width;
        EXPECT_EQ(info.frameHeight, f.usedHeight) << f.height;
    }
    // Ties the limits to the model table: a new model with a larger frame fails here until the
    // limits in StillImage grow with it.
    std::int64_t widest = 0;
    std::int64_t tallest = 0;
    for (const AtemModell& modell : AtemModelle::alle()) {
        widest = std::max(widest, modell.frameWidth);
        tallest = std::max(tallest, modell.frameHeight);
    }
    EXPECT_EQ(widest, StillImage::largestWidth);
    EXPECT_EQ(tallest, StillImage::largestHeight);
}

TEST(AtemAusstattung, JsonRoundTripAndEveryKeyRequired)
{
    const AtemAusstattung a = AtemModelle::ausstattung(AtemModelle::constellation8K());
    EXPECT_EQ(throughJsonText(a), a);
    // The first record comes from a model row, this one from a device, so vonGeraetAbgenommen
    // makes the trip with both values.
    AtemAusstattung fromDevice = AtemAusstattung::von("Bühne", a.inputs, a.auxOutputs, {6000}, 2, std::nullopt);
    EXPECT_EQ(throughJsonText(fromDevice), fromDevice);

    const QJsonObject json = a.toJson();
    // A new field changes this number; the loop below then requires its key too.
    EXPECT_EQ(json.size(), 10);
    for (const QString& key : json.keys()) {
        QJsonObject without = json;
        without.remove(key);
        EXPECT_THROW(AtemAusstattung::fromJson(without), JsonReadError) << key.toStdString();
    }
    // Nothing is converted: "4" is no number, 1920.5 no whole number and 1 no boolean. One wrong
    // element is enough to reject a whole list.
    const struct {
        const char* key;
        QJsonValue value;
    } wrongTypes[] = {
        {"multiviewCount", QStringLiteral("4")},
        {"frameWidth", 1920.5},
        {"vonGeraetAbgenommen", 1},
        {"superSourceInputIds", QJsonArray{6000, QStringLiteral("6001")}},
        {"modellName", QJsonValue::Null},
        {"inputs", QJsonObject{}},
    };
    for (const auto& c : wrongTypes) {
        QJsonObject changed = json;
        changed.insert(QString::fromUtf8(c.key), c.value);
        EXPECT_THROW(AtemAusstattung::fromJson(changed), JsonReadError) << c.key;
    }
    // An unknown key is skipped, so a record with additional fields can still be read.
    QJsonObject extra = json;
    extra.insert(QStringLiteral("spaeter"), QStringLiteral("ignoriert"));
    EXPECT_EQ(AtemAusstattung::fromJson(extra), a);
}

} // namespace
} // namespace velvorn
