/*
 * Holds the fixed table of switcher models and turns one row into a full set of sources, aux
 * outputs and sizes. The group tables are function-local statics; alle() copies them into one
 * list, whose first row is the default. ausstattung() reads nothing but the row it is given and
 * the fixed source numbers, so it also accepts a row that is not in the tables. It collects the
 * sources kind by kind and then sorts them by number.
 */
#include "Simulator/AtemModelle.h"

#include "Simulator/AtemQuellennummern.h"

#include <algorithm>

namespace velvorn {

namespace {

using Q = AtemQuellennummern;

// Nine of the ten arguments are plain integers, so the compiler cannot notice two swapped counts;
// they must stand in the field order of AtemModell.
AtemModell row(const char* name, std::int64_t externalInputs, std::int64_t meCount, std::int64_t auxCount,
               std::int64_t superSourceCount, std::int64_t multiviewCount, std::int64_t mediaPlayerCount,
               std::int64_t mediaPoolSlots, std::int64_t frameWidth, std::int64_t frameHeight)
{
    return {QString::fromUtf8(name), externalInputs, meCount,        auxCount,   superSourceCount,
            multiviewCount,          mediaPlayerCount, mediaPoolSlots, frameWidth, frameHeight};
}

// Every simulated source starts with a signal present, the internal ones as well as the cameras.
SwitcherInput source(std::int64_t id, const QString& longName, const QString& shortName, SwitcherPortType type)
{
    return {.id = id, .longName = longName, .shortName = shortName, .portType = type, .isSignalPresent = true};
}

// The suffix follows the number directly, so a space must be part of the text: "Media Player ", 2,
// " Key" gives "Media Player 2 Key".
QString numbered(const char* prefix, std::int64_t n, const char* suffix = "")
{
    return QString::fromUtf8(prefix) + QString::number(n) + QString::fromUtf8(suffix);
}

} // namespace

const AtemModell& AtemModelle::constellation8K()
{
    static const AtemModell modell = row("ATEM Constellation 8K", 40, 4, 24, 2, 4, 4, 64, 3840, 2160);
    return modell;
}

const AtemModell& AtemModelle::constellation8KIm8K()
{
    static const AtemModell modell = row("ATEM Constellation 8K (8K-Betrieb)", 10, 4, 6, 2, 1, 1, 24, 7680, 4320);
    return modell;
}

const std::vector<AtemModell>& AtemModelle::constellationHD()
{
    static const std::vector<AtemModell> rows = {
        row("ATEM 4 M/E Constellation HD", 40, 4, 24, 2, 4, 4, 60, 1920, 1080),
        row("ATEM 2 M/E Constellation HD", 20, 2, 12, 1, 2, 2, 40, 1920, 1080),
        row("ATEM 1 M/E Constellation HD", 10, 1, 6, 0, 1, 2, 20, 1920, 1080),
    };
    return rows;
}

const std::vector<AtemModell>& AtemModelle::televisionStudio()
{
    static const std::vector<AtemModell> rows = {
        row("ATEM Television Studio 4K8", 8, 1, 10, 1, 1, 2, 20, 3840, 2160),
        row("ATEM Television Studio HD8", 8, 1, 2, 1, 1, 2, 20, 1920, 1080),
    };
    return rows;
}

const std::vector<AtemModell>& AtemModelle::mini()
{
    static const std::vector<AtemModell> rows = {
        row("ATEM Mini Extreme ISO (G2)", 8, 1, 4, 1, 1, 2, 20, 1920, 1080),
        row("ATEM Mini Extreme ISO", 8, 1, 2, 1, 1, 2, 20, 1920, 1080),
        row("ATEM Mini Extreme", 8, 1, 2, 1, 1, 2, 20, 1920, 1080),
        row("ATEM Mini Pro ISO", 4, 1, 1, 0, 1, 1, 20, 1920, 1080),
        row("ATEM Mini Pro", 4, 1, 1, 0, 1, 1, 20, 1920, 1080),
        row("ATEM Mini", 4, 1, 1, 0, 0, 1, 20, 1920, 1080),
    };
    return rows;
}

const std::vector<AtemModell>& AtemModelle::alle()
{
    // The lambda runs once, when the static is initialized. The rows are copies, so a reference
    // from alle() and one from a group table are equal in value but differ in address.
    static const std::vector<AtemModell> rows = [] {
        std::vector<AtemModell> all = {constellation8K(), constellation8KIm8K()};
        // Looping over pointers avoids copying each group's vector before its rows are inserted.
        for (const auto* group : {&constellationHD(), &televisionStudio(), &mini()})
            all.insert(all.end(), group->begin(), group->end());
        return all;
    }();
    return rows;
}

const AtemModell& AtemModelle::voreinstellung()
{
    // Needs alle() to be non-empty; the reference stays valid because the list is static.
    return alle().front();
}

AtemAusstattung AtemModelle::ausstattung(const AtemModell& modell)
{
    // For the 1 M/E Constellation HD row this gives 18 sources: Black, 10 cameras, 2 fills and 2
    // keys, 2 colours and the bars, with no SuperSource and no M/E output.
    std::vector<SwitcherInput> inputs;
    inputs.push_back(source(Q::schwarz, QStringLiteral("Black"), QStringLiteral("BLK"), SwitcherPortType::black));
    // At least camera 1, whatever the row says.
    for (std::int64_t n = 1; n == 1 || n <= modell.externalInputs; ++n)
        inputs.push_back(source(Q::ersterEingang + (n - 1), numbered("Camera ", n), numbered("Cam", n),
                                SwitcherPortType::external));
    // Fill and key take neighbouring numbers: player 1 has 2001 and 2002, player 4 has 2007 and
    // 2008.
    for (std::int64_t k = 1; k <= modell.mediaPlayerCount; ++k) {
        const auto player = Q::mediaPlayer(k);
        inputs.push_back(source(player.fill, numbered("Media Player ", k), numbered("MP", k),
                                SwitcherPortType::mediaPlayerFill));
        inputs.push_back(source(player.cut, numbered("Media Player ", k, " Key"), numbered("MP", k, "K"),
                                SwitcherPortType::mediaPlayerCut));
    }
    for (std::int64_t c = 1; c <= 2; ++c)
        inputs.push_back(source(Q::ersteFarbflaeche + (c - 1), numbered("Color ", c), numbered("Col", c),
                                SwitcherPortType::colorGenerator));
    inputs.push_back(source(Q::farbbalken, QStringLiteral("Color Bars"), QStringLiteral("Bars"),
                            SwitcherPortType::colorBars));

    std::vector<std::int64_t> superSourceInputIds;
    for (std::int64_t i = 1; i <= modell.superSourceCount; ++i) {
        const std::int64_t id = Q::ersterSuperSource + (i - 1);
        superSourceInputIds.push_back(id);
        // A lone SuperSource has the short name "SSrc", while two are called "SSc1" and "SSc2";
        // the long name carries the number in both cases.
        const QString shortName = modell.superSourceCount == 1 ? QStringLiteral("SSrc") : numbered("SSc", i);
        inputs.push_back(source(id, numbered("SuperSource ", i), shortName, SwitcherPortType::superSource));
    }
    // A single M/E row offers no separate program output.
    if (modell.meCount > 1) {
        // Steps of ten: with four M/Es the outputs are 10010, 10020, 10030 and 10040.
        for (std::int64_t l = 1; l <= modell.meCount; ++l)
            inputs.push_back(source(Q::ersterMeAusgang + 10 * (l - 1), numbered("ME ", l, " Program"),
                                    numbered("ME", l, "PG"), SwitcherPortType::meOutput));
    }
    // The catalogue rows already arrive in ascending order. A row with more than 50 media players
    // would run into the colour numbers, since player 51 has fill 2101; the stable sort then keeps
    // entries of equal number in the order they were added.
    std::stable_sort(inputs.begin(), inputs.end(),
                     [](const SwitcherInput& a, const SwitcherInput& b) { return a.id < b.id; });

    std::vector<SwitcherAuxOutput> auxOutputs;
    // Aux outputs form a list of their own and are not added to the inputs; output 24 has number
    // 8024.
    for (std::int64_t a = 1; a <= modell.auxCount; ++a)
        auxOutputs.push_back({.id = Q::ersterAux + (a - 1),
                              .longName = numbered("Aux ", a),
                              .shortName = numbered("Aux", a),
                              .sourceId = Q::schwarz});

    // The counts are passed on unchecked; AtemAusstattung limits them when they are used.
    return {
        .modellName = modell.name,
        .inputs = std::move(inputs),
        .auxOutputs = std::move(auxOutputs),
        .superSourceInputIds = std::move(superSourceInputIds),
        .multiviewCount = modell.multiviewCount,
        .mediaPlayerCount = modell.mediaPlayerCount,
        .mediaPoolSlotCount = modell.mediaPoolSlots,
        .frameWidth = modell.frameWidth,
        .frameHeight = modell.frameHeight,
        .vonGeraetAbgenommen = false,
    };
}

} // namespace velvorn
