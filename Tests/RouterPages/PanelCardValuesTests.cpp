/*
 * Checks the pure functions that turn a panel snapshot, a router link and port names into the
 * numbers and texts on the page, without a session or a widget. Inputs are built by hand, extreme
 * values included, since counts and indexes come from the device and must not lead to overflow or
 * to endless cells and menu entries. The last test covers the choice of the device whose port
 * names are used. Texts are compared in a fixed language, so a changed translation shows up here
 * too.
 */
#include "PageTestSupport.h"
#include "Panel/PanelCardValues.h"
#include "Panel/PanelPortNames.h"
#include "UI/DisplayNumber.h"

#include <gtest/gtest.h>

#include <limits>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// Adding one to this value overflows std::int64_t, which makes it the probe for both the caps and
// the number texts.
constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();

// Makes a snapshot with a device block and buttons numbered from 0 without gaps; the remaining
// fields keep their defaults, so a test sets just what it is about.
PanelSnapshot panelWith(std::int64_t inputsAcross, std::size_t buttons)
{
    PanelSnapshot snapshot;
    snapshot.device = PanelDevice {};
    snapshot.device->inputsAcross = inputsAcross;
    for (std::size_t i = 0; i < buttons; ++i) {
        PanelButton button;
        button.index = std::int64_t(i);
        snapshot.buttons.push_back(button);
    }
    return snapshot;
}

TEST(PanelCardValues, ColumnsFollowTheButtonsAcrossWithinTheButtonCountAndForty)
{
    struct Case {
        std::int64_t across;
        std::size_t buttons;
        int columns;
    };
    // From 16 across the reported value is halved, rounding down: 16 gives 8, 31 gives 15, 40
    // gives 20, while 15 stays 15. Zero and negative values fall back to 4. The result is then
    // held to the button count and to 40, but is at least 1, so a panel without buttons still has
    // a valid column count.
    const Case cases[] {
        {16, 64, 8}, {15, 64, 15}, {5, 64, 5}, {4, 64, 4}, {0, 64, 4}, {-3, 64, 4}, {31, 64, 15}, {40, 64, 20},
        {8, 48, 8},
        // Bounded: never more cells than buttons, never more than 40 in a row.
        {8, 3, 3}, {1'000'000'000'000, 100, 40}, {largest, 7, 7}, {16, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.across);
        EXPECT_EQ(PanelCardValues::columns(panelWith(c.across, c.buttons)), c.columns);
    }
    // Without a device block there is no reported width, and the fallback of 4 applies although
    // ten buttons are known.
    PanelSnapshot withoutDevice = panelWith(0, 10);
    withoutDevice.device.reset();
    EXPECT_EQ(PanelCardValues::columns(withoutDevice), 4);
    // Rows round up: 10 buttons in 4 columns fill two rows and start a third.
    EXPECT_EQ(PanelCardValues::rowCount(10, 4), 3);
    EXPECT_EQ(PanelCardValues::rowCount(8, 4), 2);
    EXPECT_EQ(PanelCardValues::rowCount(0, 4), 0);
}

TEST(PanelCardValues, PortMenusOfferTheReportedCountOfTheButtonsSideAtMost1024)
{
    PanelSnapshot snapshot = panelWith(8, 1);
    snapshot.device->inputCount = 40;
    snapshot.device->outputCount = 12;
    EXPECT_EQ(PanelCardValues::availablePortCount(snapshot, PanelButtonKind::source), 40);
    // A button of unknown kind is treated like a source and counts the inputs.
    EXPECT_EQ(PanelCardValues::availablePortCount(snapshot, PanelButtonKind::other), 40);
    EXPECT_EQ(PanelCardValues::availablePortCount(snapshot, PanelButtonKind::destination), 12);

    // The count is held to 0 through 1024, so a menu is neither endless nor asked for a negative
    // number of entries.
    snapshot.device->inputCount = largest;
    snapshot.device->outputCount = -5;
    EXPECT_EQ(PanelCardValues::availablePortCount(snapshot, PanelButtonKind::source), 1024);
    EXPECT_EQ(PanelCardValues::availablePortCount(snapshot, PanelButtonKind::destination), 0);
    snapshot.device.reset();
    EXPECT_EQ(PanelCardValues::availablePortCount(snapshot, PanelButtonKind::source), 0);
}

TEST(PanelCardValues, NumbersAreShownPlusOneWithoutOverflow)
{
    EXPECT_EQ(displayNumber(0), QStringLiteral("1"));
    EXPECT_EQ(displayNumber(287), QStringLiteral("288"));
    // The expected text is 2^63, one more than the type can hold, so the sum cannot be formed in
    // std::int64_t.
    EXPECT_EQ(displayNumber(largest), QStringLiteral("9223372036854775808"));
    EXPECT_EQ(displayNumber(-1), QStringLiteral("0"));
    // For a port, -1 means that none is assigned and gives a dash, where displayNumber(-1) gives
    // 0.
    EXPECT_EQ(PanelCardValues::portFace(-1), QStringLiteral("—"));
    EXPECT_EQ(PanelCardValues::portFace(largest - 1), QStringLiteral("9223372036854775807"));
}

TEST(PanelCardValues, PortEntriesAndNameLinesUseTheNamesWhereThereAreSome)
{
    const auto german = localizationIn("de");
    const auto french = localizationIn("fr");
    // Three situations follow from this table: port 3 has a name, port 5 has an entry with an
    // empty name, and port 9 has no entry.
    const PanelPortNames names {{3, QStringLiteral("Kamera 4")}, {5, QString()}};
    EXPECT_EQ(PanelCardValues::portEntry(3, names, *german), QStringLiteral("4 — Kamera 4"));
    // A menu entry needs something to read, so an empty name falls back to the number here; the
    // name line below keeps it empty.
    EXPECT_EQ(PanelCardValues::portEntry(5, names, *german), QStringLiteral("Port 6"));
    EXPECT_EQ(PanelCardValues::portEntry(9, names, *german), QStringLiteral("Port 10"));

    struct Case {
        std::int64_t port;
        QString text;
        bool assigned;
    };
    const Case cases[] {
        {3, QStringLiteral("Kamera 4"), true},
        {5, QString(), true}, // an empty name stays empty
        {9, QStringLiteral("Port 10"), true},
        {-1, QStringLiteral("frei"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        const PanelCardValues::NameLine line = PanelCardValues::nameLine(c.port, names, *german);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.assigned, c.assigned);
    }
    EXPECT_EQ(PanelCardValues::nameLine(-1, names, *french).text, QStringLiteral("libre"));
}

TEST(PanelCardValues, TheRouterNoteNeedsTheControlModeVideohubExactly)
{
    const auto german = localizationIn("de");
    for (const auto& [mode, shown] : std::vector<std::pair<QString, bool>> {{QStringLiteral("Videohub"), true},
                                                                            {QStringLiteral("videohub"), false},
                                                                            {QString(), false},
                                                                            {QStringLiteral("Standalone"), false}}) {
        SCOPED_TRACE(mode.toStdString());
        EXPECT_EQ(PanelCardValues::showsLabelNotice(PanelSettings {0, 0, 0, mode}, *german), shown);
    }
    // The address is put in as it is, "%@" in it included.
    const PanelRouterLink router {QStringLiteral("10.0.0.%@"), 9990, QStringLiteral("connected")};
    EXPECT_TRUE(PanelCardValues::labelNotice(router, *german).startsWith(
        QStringLiteral("Die Tastenbeschriftung kommt vom Router (10.0.0.%@) — ")));
    EXPECT_EQ(PanelCardValues::routerLinkText(router, *german), QStringLiteral("10.0.0.%@:9990"));
    EXPECT_TRUE(PanelCardValues::hasRouter(router));
}

// A panel that names no router (a simulator, say) says so instead of "Router ()" and ":9990".
TEST(PanelCardValues, WithoutALinkedRouterTheTextsSaySoPlainly)
{
    // An address of nothing but white space counts as no router, just like an empty one.
    for (const QString& address : {QString(), QStringLiteral(" \t")}) {
        SCOPED_TRACE(address.toStdString());
        const PanelRouterLink none {address, 9990, QString()};
        EXPECT_FALSE(PanelCardValues::hasRouter(none));
        for (const char* language : {"de", "en", "fr"}) {
            const auto texts = localizationIn(language);
            const QString notice = PanelCardValues::labelNotice(none, *texts);
            const QString link = PanelCardValues::routerLinkText(none, *texts);
            EXPECT_FALSE(notice.contains(QStringLiteral("()"))) << notice.toStdString();
            EXPECT_FALSE(link.contains(QStringLiteral(":9990"))) << link.toStdString();
        }
        EXPECT_EQ(PanelCardValues::routerLinkText(none, *localizationIn("de")), QStringLiteral("Kein Router verknüpft"));
        EXPECT_EQ(PanelCardValues::routerLinkText(none, *localizationIn("en")), QStringLiteral("No router linked"));
        EXPECT_TRUE(PanelCardValues::labelNotice(none, *localizationIn("fr")).startsWith(QStringLiteral("Aucun routeur")));
    }
}

// The names sit behind a function, as the candidate type asks for; the lambda holds its own copy,
// so the candidate does not depend on the argument's lifetime.
PortNameCandidate candidate(const char* host, bool connected, PanelPortNames names)
{
    return {QString::fromLatin1(host), connected, [names] { return names; }};
}

TEST(PanelPortNames, TheFirstConnectedRouterAtTheAddressNamesThePortsElseTheFirstSwitcher)
{
    const PanelPortNames router {{0, QStringLiteral("Router 1")}};
    const PanelPortNames otherRouter {{0, QStringLiteral("Anderer Router")}};
    const PanelPortNames switcher {{0, QStringLiteral("Mischer 1")}};
    struct Case {
        const char* what;
        std::vector<PortNameCandidate> routers;
        std::vector<PortNameCandidate> switchers;
        PanelPortNames expected;
    };
    const std::vector<Case> cases {
        {"second router, the first is not connected",
         {candidate("10.0.0.5", false, otherRouter), candidate("10.0.0.5", true, router)}, {}, router},
        {"a router before a switcher", {candidate("10.0.0.5", true, router)},
         {candidate("10.0.0.5", true, switcher)}, router},
        {"a router without labels still decides", {candidate("10.0.0.5", true, {})},
         {candidate("10.0.0.5", true, switcher)}, {}},
        {"a switcher when no router answers", {candidate("10.0.0.6", true, otherRouter)},
         {candidate("10.0.0.5", true, switcher)}, switcher},
        {"the address as typed", {candidate(" 10.0.0.5", true, router), candidate("10.0.0.50", true, router)},
         {}, {}},
        {"nobody", {}, {candidate("10.0.0.5", false, switcher)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(panelPortNames(QStringLiteral("10.0.0.5"), c.routers, c.switchers), c.expected);
    }
}

} // namespace
