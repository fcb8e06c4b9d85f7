/*
 * Checks the rules that turn a stored entry back into a simulator model and decide which entries
 * of a list are kept. The model functions return an empty optional when the entry does not
 * describe a simulator: routers and panels need both counts, recorders need a model name. zaehlt
 * judges one entry, and blankeEintraegeEntfernen applies such a judgement to a whole list. The
 * tests share no state, as the rules work only on the values passed in.
 */
#include "AppState/RestoreRules.h"
#include "Simulator/HyperDeckModelle.h"

#include <gtest/gtest.h>

namespace velvorn {
namespace {

// Leaves host and name blank and makes a new id on each call, so a result can only come from the
// counts and the model name.
DeviceStore::Entry entryWith(std::optional<qint64> simInputs, std::optional<qint64> simOutputs,
                             std::optional<QString> simModell = std::nullopt)
{
    return {.id = QUuid::createUuid(), .host = "", .name = "", .simInputs = simInputs, .simOutputs = simOutputs,
            .simModell = simModell};
}

TEST(RestoreRulesTest, RouterAndPanelModelsComeFromBothStoredCounts)
{
    struct Case {
        std::optional<qint64> inputs;
        std::optional<qint64> outputs;
        std::optional<QString> router;
        std::optional<QString> panel;
    };
    // Router and panel read the same counts differently: 20 and 20 name a 20x20 router but a 16×16
    // panel. Counts out of range are drawn in, so 500 and 0 become 288x1 for the router and 16×1
    // for the panel. With one count missing there is no model of either kind. The panel names use
    // the × sign and the router names a plain x.
    const std::vector<Case> cases = {
        {20, 20, "Blackmagic Videohub 12G 20x20", "Smart Control 16×16"},
        {12, 12, "Smart Videohub CleanSwitch 12x12", "Smart Control 12×12"},
        {8, 6, "Videohub 8x6", "Videohub Smart Control Pro"},
        {500, 0, "Videohub 288x1", "Smart Control 16×1"},
        {20, std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, 20, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // In the trace, -1 marks a missing count.
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.inputs.value_or(-1)).arg(c.outputs.value_or(-1)).toStdString());
        const DeviceStore::Entry entry = entryWith(c.inputs, c.outputs);
        const std::optional<VideohubModell> router = RestoreRules::videohubModell(entry);
        const std::optional<PanelModell> panel = RestoreRules::panelModell(entry);
        // Both presence checks come before the names are read. In the table the two names are
        // given or missing together, so testing router alone below covers the panel too.
        ASSERT_EQ(router.has_value(), c.router.has_value());
        ASSERT_EQ(panel.has_value(), c.panel.has_value());
        if (router) {
            EXPECT_EQ(router->name, *c.router);
            EXPECT_EQ(panel->name, *c.panel);
        }
    }
    // The model has to carry the stored counts as well as the matching name.
    const VideohubModell table = *RestoreRules::videohubModell(entryWith(20, 20));
    EXPECT_EQ(table.inputCount, 20);
    EXPECT_EQ(table.outputCount, 20);
}

TEST(RestoreRulesTest, RecorderModelIsTheExactNameElseTheDefault)
{
    EXPECT_FALSE(RestoreRules::hyperDeckModell(entryWith(std::nullopt, std::nullopt)).has_value());
    EXPECT_EQ(RestoreRules::hyperDeckModell(entryWith(std::nullopt, std::nullopt, "HyperDeck Studio HD Plus"))->name,
              "HyperDeck Studio HD Plus");
    // An unknown name, one that differs only in case and an empty one all fall back to the default
    // model. That a name is stored at all is what counts, not its content.
    for (const QString& unknown : {QStringLiteral("Nope"), QStringLiteral("hyperdeck studio hd plus"), QString()}) {
        SCOPED_TRACE(unknown.toStdString());
        const std::optional<HyperDeckModell> model = RestoreRules::hyperDeckModell(entryWith(std::nullopt, std::nullopt, unknown));
        ASSERT_TRUE(model.has_value()) << "a stored model name marks a simulator";
        EXPECT_EQ(model->name, HyperDeckModelle::voreinstellung().name);
    }
    EXPECT_FALSE(RestoreRules::hyperDeckModell(entryWith(8, 8)).has_value()) << "counts do not make a recorder simulated";
}

TEST(RestoreRulesTest, AnEntryCountsWhenSimulatedOrItsAddressIsNotBlank)
{
    EXPECT_TRUE(RestoreRules::zaehlt(false, "10.0.0.1"));
    EXPECT_TRUE(RestoreRules::zaehlt(false, " \n10.0.0.1\t"));
    EXPECT_TRUE(RestoreRules::zaehlt(true, ""));
    // Blank covers more than ASCII spaces: the last text holds a no-break space, a line separator
    // and an ideographic space.
    for (const QString& blank : {QString(), QStringLiteral("   "), QStringLiteral("\t\r\n"), QStringLiteral("\u00a0\u2028\u3000")}) {
        SCOPED_TRACE(blank.toStdString());
        EXPECT_FALSE(RestoreRules::zaehlt(false, blank));
    }
}

// Carries just what the predicate needs plus a name to recognise the survivors by, as the clean-up
// works on a list of any such type.
struct Eintrag {
    QString name;
    bool simuliert = false;
    QString host;
};

// Takes the list by value because the clean-up removes entries in place.
std::vector<QString> namesAfterCleanUp(std::vector<Eintrag> eintraege)
{
    RestoreRules::blankeEintraegeEntfernen(eintraege, [](const Eintrag& e) { return RestoreRules::zaehlt(e.simuliert, e.host); });
    std::vector<QString> names;
    for (const Eintrag& e : eintraege)
        names.push_back(e.name);
    return names;
}

TEST(RestoreRulesTest, BlankEntriesGoOnlyWhenAnotherEntryOfTheKindCounts)
{
    // "c" has an address and so counts, which lets the two blank entries go.
    EXPECT_EQ(namesAfterCleanUp({{"a", false, ""}, {"b", false, "   "}, {"c", false, "10.0.0.1"}}),
              std::vector<QString>{"c"});
    // No entry counts here, so all of them stay and the list is not emptied.
    EXPECT_EQ(namesAfterCleanUp({{"a", false, ""}, {"b", false, ""}, {"c", false, "\n"}}),
              (std::vector<QString>{"a", "b", "c"}));
    // "sim" stays without an address because it is simulated; only "b" goes, and the rest keep
    // their order.
    EXPECT_EQ(namesAfterCleanUp({{"a", false, "x"}, {"b", false, ""}, {"sim", true, ""}, {"d", false, "y"}}),
              (std::vector<QString>{"a", "sim", "d"}));
    EXPECT_TRUE(namesAfterCleanUp({}).empty());
}

} // namespace
} // namespace velvorn
