/*
 * Pins down the table of ATEM models and the equipment generated from its rows. A row holds only a
 * name, counts and a frame size; inputs, outputs and their source numbers are worked out from
 * those. The tests compare the whole table with a written copy, then look closely at the smallest
 * model, at SuperSource and M/E outputs, and at a row without cameras. The last ones cover
 * equality, hashing and the numbering of media player sources. A changed row therefore has to be
 * changed here as well.
 */
#include "Simulator/AtemModelle.h"
#include "Simulator/AtemQuellennummern.h"

#include <QSet>

#include <gtest/gtest.h>

#include <unordered_set>

namespace velvorn {
namespace {

std::vector<std::int64_t> idsOf(const std::vector<SwitcherInput>& inputs)
{
    std::vector<std::int64_t> ids;
    for (const SwitcherInput& input : inputs)
        ids.push_back(input.id);
    return ids;
}

// Looks a row up by its exact name and throws if there is none, so a renamed model fails the test
// with its name instead of letting it go on with another row.
const AtemModell& modell(const char* name)
{
    for (const AtemModell& row : AtemModelle::alle()) {
        if (row.name == QString::fromUtf8(name))
            return row;
    }
    throw std::runtime_error(std::string("no row ") + name);
}

TEST(AtemModelle, TheThirteenRowsInPickerOrder)
{
    const struct {
        const char* name;
        std::int64_t externalInputs, meCount, auxCount, superSourceCount, multiviewCount, mediaPlayerCount,
            mediaPoolSlots, frameWidth, frameHeight;
        // Not part of a row but the size of the input list made from it: black, two color
        // generators and bars, plus the cameras, two per media player, one per SuperSource and,
        // from two M/Es up, one per M/E. For the first row that is 4 + 40 + 8 + 2 + 4 = 58, for
        // the ATEM Mini 4 + 4 + 2 = 10.
        std::size_t inputCount;
    } rows[] = {
        {"ATEM Constellation 8K", 40, 4, 24, 2, 4, 4, 64, 3840, 2160, 58},
        {"ATEM Constellation 8K (8K-Betrieb)", 10, 4, 6, 2, 1, 1, 24, 7680, 4320, 22},
        {"ATEM 4 M/E Constellation HD", 40, 4, 24, 2, 4, 4, 60, 1920, 1080, 58},
        {"ATEM 2 M/E Constellation HD", 20, 2, 12, 1, 2, 2, 40, 1920, 1080, 31},
        {"ATEM 1 M/E Constellation HD", 10, 1, 6, 0, 1, 2, 20, 1920, 1080, 18},
        {"ATEM Television Studio 4K8", 8, 1, 10, 1, 1, 2, 20, 3840, 2160, 17},
        {"ATEM Television Studio HD8", 8, 1, 2, 1, 1, 2, 20, 1920, 1080, 17},
        {"ATEM Mini Extreme ISO (G2)", 8, 1, 4, 1, 1, 2, 20, 1920, 1080, 17},
        {"ATEM Mini Extreme ISO", 8, 1, 2, 1, 1, 2, 20, 1920, 1080, 17},
        {"ATEM Mini Extreme", 8, 1, 2, 1, 1, 2, 20, 1920, 1080, 17},
        {"ATEM Mini Pro ISO", 4, 1, 1, 0, 1, 1, 20, 1920, 1080, 10},
        {"ATEM Mini Pro", 4, 1, 1, 0, 1, 1, 20, 1920, 1080, 10},
        {"ATEM Mini", 4, 1, 1, 0, 0, 1, 20, 1920, 1080, 10},
    };
    const auto& alle = AtemModelle::alle();
    // Must stop the test on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(alle.size(), std::size(rows));
    QSet<QString> names;
    for (std::size_t i = 0; i < alle.size(); ++i) {
        const auto& r = rows[i];
        const AtemModell expected{QString::fromUtf8(r.name), r.externalInputs, r.meCount, r.auxCount,
                                  r.superSourceCount, r.multiviewCount, r.mediaPlayerCount, r.mediaPoolSlots,
                                  r.frameWidth, r.frameHeight};
        EXPECT_EQ(alle[i], expected) << r.name;
        // The name is the identity, which is why names are collected and checked for duplicates
        // below.
        EXPECT_EQ(alle[i].id(), expected.name);
        names.insert(alle[i].name);

        const AtemAusstattung ausstattung = AtemModelle::ausstattung(alle[i]);
        EXPECT_EQ(ausstattung.inputs.size(), r.inputCount) << r.name;
        EXPECT_EQ(ausstattung.auxOutputs.size(), std::size_t(r.auxCount)) << r.name;
        EXPECT_EQ(ausstattung.superSourceInputIds.size(), std::size_t(r.superSourceCount)) << r.name;
        EXPECT_EQ(ausstattung.modellName, expected.name);
        EXPECT_EQ(ausstattung.multiviewCount, r.multiviewCount);
        EXPECT_EQ(ausstattung.mediaPlayerCount, r.mediaPlayerCount);
        EXPECT_EQ(ausstattung.mediaPoolSlotCount, r.mediaPoolSlots);
        EXPECT_EQ(ausstattung.frameWidth, r.frameWidth);
        EXPECT_EQ(ausstattung.frameHeight, r.frameHeight);
        // Marks equipment made from a model; equipment taken from a device carries true.
        EXPECT_FALSE(ausstattung.vonGeraetAbgenommen);
        // Sources are listed by rising number: black, cameras, media players, colors, bars,
        // SuperSources, M/E outputs.
        const auto ids = idsOf(ausstattung.inputs);
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << r.name;
        EXPECT_EQ(ausstattung, AtemModelle::ausstattung(alle[i])) << "the same row gives an equal equipment";
    }
    EXPECT_EQ(names.size(), alle.size()) << "names are unique";
    // The groups must join up without gaps to give the picker order: two Constellation 8K rows,
    // then three HD rows from index 2, two Television Studio rows from 5 and six Mini rows from 7,
    // thirteen in all.
    EXPECT_EQ(AtemModelle::voreinstellung(), alle.front());
    EXPECT_EQ(AtemModelle::voreinstellung(), AtemModelle::constellation8K());
    EXPECT_EQ(alle[1], AtemModelle::constellation8KIm8K());
    EXPECT_EQ(AtemModelle::constellationHD().size(), 3u);
    EXPECT_EQ(AtemModelle::televisionStudio().size(), 2u);
    EXPECT_EQ(AtemModelle::mini().size(), 6u);
    EXPECT_EQ(alle[2], AtemModelle::constellationHD().front());
    EXPECT_EQ(alle[5], AtemModelle::televisionStudio().front());
    EXPECT_EQ(alle[7], AtemModelle::mini().front());
}

TEST(AtemModelle, AtemMiniHasExactlyTenInputsAndOneAux)
{
    const AtemAusstattung mini = AtemModelle::ausstattung(modell("ATEM Mini"));
    using T = SwitcherPortType;
    // Written out in full, so that names, short names, types and order are checked once as a
    // whole. The aux output is kept in a list of its own and is not among the inputs.
    const std::vector<SwitcherInput> expected = {
        {0, "Black", "BLK", T::black, true},
        {1, "Camera 1", "Cam1", T::external, true},
        {2, "Camera 2", "Cam2", T::external, true},
        {3, "Camera 3", "Cam3", T::external, true},
        {4, "Camera 4", "Cam4", T::external, true},
        {2001, "Media Player 1", "MP1", T::mediaPlayerFill, true},
        {2002, "Media Player 1 Key", "MP1K", T::mediaPlayerCut, true},
        {2101, "Color 1", "Col1", T::colorGenerator, true},
        {2102, "Color 2", "Col2", T::colorGenerator, true},
        {3010, "Color Bars", "Bars", T::colorBars, true},
    };
    EXPECT_EQ(mini.inputs, expected);
    // The aux output starts on source 0, which is black.
    EXPECT_EQ(mini.auxOutputs, (std::vector<SwitcherAuxOutput>{{8001, "Aux 1", "Aux1", 0}}));
    EXPECT_TRUE(mini.superSourceInputIds.empty());
    EXPECT_EQ(mini.multiviewCount, 0);
    EXPECT_EQ(mini.mediaPlayerCount, 1);
    EXPECT_EQ(mini.mediaPoolSlotCount, 20);
    EXPECT_EQ(mini.frameWidth, 1920);
    EXPECT_EQ(mini.frameHeight, 1080);
    EXPECT_FALSE(mini.vonGeraetAbgenommen);
}

TEST(AtemModelle, SuperSourcesAndMeOutputsFollowTheRow)
{
    // Joins both names into one text, so a single comparison covers number, long name and short
    // name.
    const auto sourcesOf = [](const AtemAusstattung& a, SwitcherPortType type) {
        std::vector<std::pair<std::int64_t, QString>> found;
        for (const SwitcherInput& input : a.inputs) {
            if (input.portType == type)
                found.emplace_back(input.id, input.longName + "/" + input.shortName);
        }
        return found;
    };
    using Sources = std::vector<std::pair<std::int64_t, QString>>;

    const AtemAusstattung zweiMe = AtemModelle::ausstattung(modell("ATEM 2 M/E Constellation HD"));
    // The short name depends on how many there are: a single SuperSource is "SSrc", while two are
    // "SSc1" and "SSc2". The long name is numbered in both cases.
    EXPECT_EQ(sourcesOf(zweiMe, SwitcherPortType::superSource), (Sources{{6000, "SuperSource 1/SSrc"}}));
    EXPECT_EQ(zweiMe.superSourceInputIds, (std::vector<std::int64_t>{6000}));
    // M/E outputs are numbered in steps of ten from 10010, so the fourth on the Constellation 8K
    // is 10040 and closes its input list.
    EXPECT_EQ(sourcesOf(zweiMe, SwitcherPortType::meOutput),
              (Sources{{10010, "ME 1 Program/ME1PG"}, {10020, "ME 2 Program/ME2PG"}}));

    const AtemAusstattung achtK = AtemModelle::ausstattung(modell("ATEM Constellation 8K"));
    EXPECT_EQ(sourcesOf(achtK, SwitcherPortType::superSource),
              (Sources{{6000, "SuperSource 1/SSc1"}, {6001, "SuperSource 2/SSc2"}}));
    EXPECT_EQ(achtK.superSourceInputIds, (std::vector<std::int64_t>{6000, 6001}));
    EXPECT_EQ(idsOf(achtK.inputs).back(), 10040);
    EXPECT_EQ(sourcesOf(achtK, SwitcherPortType::meOutput).size(), 4u);
    EXPECT_EQ(sourcesOf(achtK, SwitcherPortType::mediaPlayerFill).front().first, 2001);
    EXPECT_EQ(sourcesOf(achtK, SwitcherPortType::mediaPlayerCut).back(),
              (std::pair<std::int64_t, QString>{2008, "Media Player 4 Key/MP4K"}));
    ASSERT_EQ(achtK.auxOutputs.size(), 24u);
    for (std::size_t a = 0; a < achtK.auxOutputs.size(); ++a) {
        // Aux numbers run on without gaps from 8001, up to 8024 for these 24.
        EXPECT_EQ(achtK.auxOutputs[a].id, 8001 + std::int64_t(a));
        EXPECT_EQ(achtK.auxOutputs[a].sourceId, 0);
    }

    for (const AtemModell& row : AtemModelle::alle()) {
        const AtemAusstattung a = AtemModelle::ausstattung(row);
        // A switcher with one M/E lists no M/E output as a source, although its count is 1; only
        // from two up do they appear.
        if (row.meCount == 1) {
            EXPECT_TRUE(sourcesOf(a, SwitcherPortType::meOutput).empty()) << row.name.toStdString();
        }
        if (row.superSourceCount == 0) {
            EXPECT_TRUE(sourcesOf(a, SwitcherPortType::superSource).empty()) << row.name.toStdString();
            // The list of ids has to agree with the inputs: without a SuperSource input there is
            // no id either.
            EXPECT_TRUE(a.superSourceInputIds.empty());
        }
    }
}

// Zero cameras are raised to one, so input 1 exists for any row. The other zeros are taken as they
// are: no media players, no SuperSource, no aux outputs.
TEST(AtemModelle, ARowWithoutCamerasStillGetsCameraOne)
{
    const AtemAusstattung a = AtemModelle::ausstattung(AtemModell{"Leer", 0, 1, 0, 0, 0, 0, 0, 1920, 1080});
    EXPECT_EQ(idsOf(a.inputs), (std::vector<std::int64_t>{0, 1, 2101, 2102, 3010}));
    EXPECT_TRUE(a.auxOutputs.empty());
}

TEST(AtemModelle, EqualityAndHashFollowNameAndCounts)
{
    const AtemModell composed{"ATEM Bühne", 4, 1, 1, 0, 1, 1, 20, 1920, 1080};
    AtemModell decomposed = composed;
    // The same "ü" written as u plus a combining mark. Names that read the same must be equal and
    // also hash the same, or a hashed container would treat equal rows as different ones.
    decomposed.name = QStringLiteral("ATEM Bu\u0308hne");
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(qHash(composed), qHash(decomposed));
    EXPECT_EQ(std::hash<AtemModell>{}(composed), std::hash<AtemModell>{}(decomposed));

    // The id alone does not make two rows equal; the counts are compared too. Code that looks for
    // a changed row must compare rows and not ids.
    AtemModell moreInputs = composed;
    moreInputs.externalInputs = 8;
    EXPECT_NE(composed, moreInputs);
    EXPECT_EQ(composed.id(), moreInputs.id()) << "one identity, two different rows";

    // All thirteen rows survive in a set, so no two of them are equal.
    const std::unordered_set<AtemModell> set(AtemModelle::alle().begin(), AtemModelle::alle().end());
    EXPECT_EQ(set.size(), 13u);
}

TEST(AtemQuellennummern, MediaPlayerNumbers)
{
    using Q = AtemQuellennummern;
    // Players count from 1 and take two numbers each, fill then key: the fill is 2001 + 2 x (n -
    // 1), which gives 2007 for player 4, and the key is the next number, 2008.
    EXPECT_EQ(Q::mediaPlayer(1), (Q::MediaPlayerQuellen{2001, 2002}));
    EXPECT_EQ(Q::mediaPlayer(4), (Q::MediaPlayerQuellen{2007, 2008}));
}

} // namespace
} // namespace velvorn
