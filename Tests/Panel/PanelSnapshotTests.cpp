/*
 * Checks how parsed blocks are merged into a PanelSnapshot, what the models derive from their
 * fields, and how a snapshot passes through JSON. The blocks are built by hand, so the tests do
 * not depend on the parser's splitting of text. applying() returns a merged copy and leaves its
 * receiver alone, while apply() merges in place and returns whether anything changed; a randomised
 * test holds both against a plain table. Start and expected states are written as edits of an
 * empty snapshot, so whatever an edit leaves out is expected at its default.
 */
#include "Json/JsonValues.h"
#include "PanelPrinting.h"
#include "Panel/PanelModels.h"
#include "BlockProtocol/VideohubProtocolParser.h"
#include "SharedSnapshot.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

using namespace velvorn;

namespace {

using Edit = std::function<void(PanelSnapshot&)>;

// Lets a table row name only the fields that matter to it; start and expected state are both built
// this way.
PanelSnapshot made(const Edit& edit)
{
    PanelSnapshot snapshot;
    edit(snapshot);
    return snapshot;
}

// Leaves all but the index at its default, so an expected button also states that the merge
// touched nothing else in it.
PanelButton button(std::int64_t index)
{
    PanelButton b;
    b.index = index;
    return b;
}

// The header is given without its colon, and lines are taken as they are, trailing spaces
// included, because several cases depend on them.
VideohubBlock block(const char* header, std::initializer_list<const char*> lines)
{
    VideohubBlock b;
    b.header = QString::fromUtf8(header);
    for (const char* line : lines)
        b.lines.push_back(QString::fromUtf8(line));
    return b;
}

void none(PanelSnapshot&) {}

// Fills each field, so that one surviving a rebuild would show up.
void knownDevice(PanelSnapshot& s)
{
    s.device = PanelDevice{"Smart Videohub", "Regie", "panel-1", "7C2E0D", 40, 10, 4, 40, "Normal"};
}

// Port 9991 differs from the default 9990, so a merge that reset the port instead of keeping it
// would be noticed.
void knownSettings(PanelSnapshot& s)
{
    s.settings = PanelSettings{1, 3, 2, "XY"};
    s.router = PanelRouterLink{"10.0.0.9", 9991, "Connected"};
}

} // namespace

TEST(PanelStateBuilder, MergesBlocksByTheirRules)
{
    // Bad values are treated differently by block. A device block starts from a blank device, so
    // "40 " or a number too large for 64 bits gives 0, while "+40" reads as 40. Settings and
    // network keep the old value. A key needs ": " after it, so "Inputs down:4" does not count,
    // and only the first ": " splits: "Hostname: a: b" gives "a: b".
    const struct {
        const char* name;
        Edit start;
        std::vector<VideohubBlock> blocks;
        Edit expected; // applied to the empty snapshot
    } cases[] = {
        {"device from a model line alone", none, {block("SMART DEVICE", {"Model: Smart Videohub"})},
         [](PanelSnapshot& s) { s.device = PanelDevice{"Smart Videohub", {}, {}, {}, 0, 0, 0, 0, {}}; }},
        {"a later device block rebuilds the whole device", knownDevice, {block("SMART DEVICE", {"Label: Studio"})},
         [](PanelSnapshot& s) { s.device = PanelDevice{{}, "Studio", {}, {}, 0, 0, 0, 0, {}}; }},
        {"device counts and texts",
         none,
         {block("SMART DEVICE", {"Model: M", "Unique ID: 7C2E0D", "Input count: 40", "Inputs across: 10",
                                 "Inputs down: 4", "Output count: +40", "Operation mode: Normal",
                                 "Hostname: a: b", "Label: first", "Label: second"})},
         [](PanelSnapshot& s) { s.device = PanelDevice{"M", "second", "a: b", "7C2E0D", 40, 10, 4, 40, "Normal"}; }},
        {"device counts that are not numbers give 0",
         none,
         {block("SMART DEVICE", {"Input count: 40 ", "Inputs across: ten", "Inputs down:4",
                                 "Output count: 99999999999999999999"})},
         [](PanelSnapshot& s) { s.device = PanelDevice{}; }},
        {"settings take numbers and an empty control mode",
         knownSettings,
         {block("SETTINGS", {"Backlight: 5", "Take mode: 0", "Control mode: "})},
         [](PanelSnapshot& s) {
             // Starting from 1, 3, 2, "XY", the take mode becomes 0, the backlight 5 and the
             // control mode empty. The destination backlight has no line and stays 2, and the
             // router is untouched.
             knownSettings(s);
             s.settings = PanelSettings{0, 5, 2, ""};
         }},
        {"settings keep values on bad numbers and missing keys",
         knownSettings,
         {block("SETTINGS", {"Backlight: hoch", "Take mode:1", "take mode: 7", "Destination backlight: 2.5"})},
         knownSettings},
        {"network keeps the port on a bad number, takes an empty status",
         knownSettings,
         {block("NETWORK", {"Videohub port: abc", "Videohub status: "})},
         [](PanelSnapshot& s) {
             // "abc" leaves the port at 9991, whereas an empty status is a valid text and replaces
             // "Connected".
             knownSettings(s);
             s.router.status = "";
         }},
        {"network takes address and port",
         none,
         {block("NETWORK", {"Videohub address: 192.168.1.20", "Videohub port: 9990", "Videohub status: connected"})},
         [](PanelSnapshot& s) { s.router = PanelRouterLink{"192.168.1.20", 9990, "connected"}; }},
        {"headers and keys count letter case",
         none,
         {block("Smart Device", {"Model: M"}), block("SETTINGS ", {"Backlight: 4"}), block("button label", {"0 x"})},
         none},
        {"unknown header changes nothing", knownSettings, {block("VIDEO OUTPUT ROUTING", {"0 1"})}, knownSettings},
        {"labels: index alone, text, leading space kept",
         none,
         {block("BUTTON LABEL", {"3", "4 Cam 1", "5  Cam 2 ", "x Cam", "-2 Cam", "1.5 Cam"})},
         [](PanelSnapshot& s) {
             // Only the first space separates index and text, so "5  Cam 2 " keeps one leading and
             // one trailing space. "3" alone makes a button with an empty label; "x", "-2" and
             // "1.5" are no valid index and make none.
             s.buttons = {button(3), button(4), button(5)};
             s.buttons[1].label = "Cam 1";
             s.buttons[2].label = " Cam 2 ";
         }},
        {"port lines need an integer and a non-negative index",
         none,
         {block("BUTTON SDI_A", {"3", "4 x", "5 12", "6 -1", "-1 5", "7 1 2"})},
         [](PanelSnapshot& s) {
             // A line without a readable port makes no button at all: "3", "4 x" and "7 1 2" leave
             // no trace. "6 -1" does make one, although its port equals the default.
             s.buttons = {button(5), button(6)};
             s.buttons[0].portA = 12;
         }},
        {"each port block sets its own level",
         none,
         {block("BUTTON SDI_B", {"0 1"}), block("BUTTON SDI_C", {"0 2"}), block("BUTTON SDI_D", {"0 3"})},
         [](PanelSnapshot& s) {
             // Three blocks name index 0 and must end in one button, not three.
             s.buttons = {button(0)};
             s.buttons[0].portB = 1;
             s.buttons[0].portC = 2;
             s.buttons[0].portD = 3;
         }},
        {"kinds: exact words only",
         none,
         {block("BUTTON KIND", {"0 Destination", "1 destination", "2 ?", "3", "4 Source"})},
         [](PanelSnapshot& s) {
             // Unlike a port line, a kind line with an unknown or missing word still makes its
             // button and sets the kind to other. Button 4 needs no edit, as source is the
             // default.
             s.buttons = {button(0), button(1), button(2), button(3), button(4)};
             s.buttons[0].kind = PanelButtonKind::destination;
             for (int i : {1, 2, 3})
                 s.buttons[i].kind = PanelButtonKind::other;
         }},
        {"remote needs an integer",
         none,
         {block("BUTTON REMOTE", {"2 1", "3 on"})},
         [](PanelSnapshot& s) {
             // "3 on" makes no button, the same rule as for ports.
             s.buttons = {button(2)};
             s.buttons[0].remote = 1;
         }},
        {"buttons are sorted and a later block adds none",
         none,
         {block("BUTTON LABEL", {"5 E", "1 A", "3 C"}), block("BUTTON SDI_A", {"1 7"})},
         [](PanelSnapshot& s) {
             // The subscripts are positions after sorting, not panel indexes: the SDI_A line "1 7"
             // lands in buttons[0], whose index is 1.
             s.buttons = {button(1), button(3), button(5)};
             s.buttons[0].label = "A";
             s.buttons[0].portA = 7;
             s.buttons[1].label = "C";
             s.buttons[2].label = "E";
         }},
        {"an empty batch still sorts",
         [](PanelSnapshot& s) { s.buttons = {button(9), button(2)}; },
         {},
         [](PanelSnapshot& s) { s.buttons = {button(2), button(9)}; }},
        {"later blocks of a batch see earlier ones",
         none,
         {block("SETTINGS", {"Backlight: 4"}), block("SETTINGS", {"Take mode: 1"})},
         [](PanelSnapshot& s) {
             // The second block has no Backlight line, so the 4 set by the first must still be
             // there.
             s.settings.backlight = 4;
             s.settings.takeMode = 1;
         }},
    };
    for (const auto& c : cases) {
        const PanelSnapshot start = made(c.start);
        // Copied before the merge, to show afterwards that applying() did not alter its receiver.
        const PanelSnapshot before = start;
        EXPECT_EQ(start.applying(c.blocks), made(c.expected)) << c.name;
        EXPECT_EQ(start, before) << c.name << ": the receiver must stay unchanged";
    }
}

TEST(PanelStateBuilder, ButtonsMadeByAMergeHaveTheirDefaults)
{
    const PanelSnapshot s = PanelSnapshot().applying({block("BUTTON SDI_A", {"3 12"})});
    ASSERT_EQ(s.buttons.size(), 1u);
    const PanelButton& b = s.buttons.front();
    EXPECT_EQ(b.index, 3);
    EXPECT_EQ(b.kind, PanelButtonKind::source);
    // QString treats a null and an empty string as equal, so either would pass.
    EXPECT_EQ(b.label, QString());
    EXPECT_EQ(b.portA, 12);
    // -1 stands for no port. The extra parentheses keep the commas inside the braces from
    // splitting the macro's arguments.
    EXPECT_EQ((std::array{b.portB, b.portC, b.portD, b.remote}), (std::array<std::int64_t, 4>{-1, -1, -1, -1}));
    EXPECT_TRUE(b.isAssigned());
    EXPECT_EQ(PanelSnapshot().router.port, 9990);
    // The device is optional: absent until a device block arrives, which is not the same as a
    // device with empty fields.
    EXPECT_FALSE(PanelSnapshot().device.has_value());
}

// Buttons merged in place, batch after batch, end as a table of the received lines
// gives them: ascending, each index once, the later line of an index winning.
TEST(PanelStateBuilder, MergesInPlaceLikeATableOfTheLines)
{
    // The fixed seed repeats the same batches on each run with the same standard library, so a
    // reported batch number can be reproduced.
    std::mt19937 random(7);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // The reference result: a map is sorted and holds an index once by its nature, which is what
    // the merge has to achieve on a vector.
    std::map<std::int64_t, PanelButton> table;
    PanelSnapshot merged;
    // A listener that keeps the latest announced state, as a session does: the state it
    // let go catches up by merging each batch a second time.
    SharedSnapshot<PanelSnapshot, std::vector<VideohubBlock>> announced;
    // Still holds the previous batch's state while announced.apply() runs, and lets go of it only
    // after share() has returned the new one.
    std::shared_ptr<const PanelSnapshot> kept;
    for (int batch = 0; batch < 300; ++batch) {
        std::vector<VideohubBlock> blocks;
        for (int b = pick(1, 3); b > 0; --b) {
            // Mixing two kinds of block makes one button collect a label and a port from different
            // batches, so overwriting one must leave the other alone.
            const bool labels = pick(0, 1) == 0;
            VideohubBlock next;
            next.header = labels ? "BUTTON LABEL" : "BUTTON SDI_C";
            for (int l = pick(1, 6); l > 0; --l) {
                // Indexes run from -2 to 90. With up to 18 lines a batch, they soon repeat, within
                // a batch and across batches.
                const std::int64_t index = pick(-2, 90);
                const int value = pick(0, 40);
                next.lines.push_back(QString::number(index) + " " + QString::number(value));
                // The line stays in the block but gets no table entry, since the merge has to
                // ignore negative indexes.
                if (index < 0)
                    continue;
                // try_emplace leaves an existing entry as it is, so what earlier lines set is kept
                // and only one field changes below.
                PanelButton& entry = table.try_emplace(index, button(index)).first->second;
                if (labels)
                    entry.label = QString::number(value);
                else
                    entry.portC = value;
            }
            blocks.push_back(std::move(next));
        }
        // apply() changes merged in place, so the copy is needed to run the same batch through
        // applying() from the same start.
        const PanelSnapshot before = merged;
        merged.apply(blocks);
        ASSERT_EQ(before.applying(blocks), merged) << "batch " << batch;
        announced.apply(blocks);
        kept = announced.share();
        ASSERT_EQ(*kept, merged) << "batch " << batch;
    }
    // Walking the map gives ascending indexes, so the comparison checks order as well as content.
    std::vector<PanelButton> expected;
    for (const auto& entry : table)
        expected.push_back(entry.second);
    EXPECT_EQ(merged.buttons, expected);
}

// A merge tells whether it changed the snapshot; texts read as the snapshot compares them.
TEST(PanelStateBuilder, AMergeTellsWhetherItChangedAnything)
{
    PanelSnapshot snapshot;
    // One effective block is enough for true: port 9990 is already the default and would change
    // nothing alone.
    ASSERT_TRUE(snapshot.apply({block("SMART DEVICE", {"Model: Smart Control", "Label: Regie"}),
                                block("SETTINGS", {"Take mode: 1"}), block("NETWORK", {"Videohub port: 9990"}),
                                block("BUTTON KIND", {"0 Destination"}), block("BUTTON LABEL", {"0 Cafe\u0301"}),
                                block("BUTTON REMOTE", {"0 3"}), block("BUTTON SDI_A", {"0 4"})}));
    struct Case {
        const char* what;
        std::vector<VideohubBlock> blocks;
        bool changes;
    };
    // Most rows come in pairs, one repeating the stored value and one replacing it. The label row
    // sends é as one character, while the stored label has e followed by a combining accent; the
    // two compare as equal, so no change may be reported.
    const Case cases[] = {
        {"the same device", {block("SMART DEVICE", {"Model: Smart Control", "Label: Regie"})}, false},
        {"another device label", {block("SMART DEVICE", {"Model: Smart Control", "Label: Studio"})}, true},
        {"the same settings", {block("SETTINGS", {"Take mode: 1"})}, false},
        {"another take mode", {block("SETTINGS", {"Take mode: 0"})}, true},
        {"the same router link", {block("NETWORK", {"Videohub port: 9990"})}, false},
        {"another router port", {block("NETWORK", {"Videohub port: 9991"})}, true},
        {"the same kind", {block("BUTTON KIND", {"0 Destination"})}, false},
        {"another kind", {block("BUTTON KIND", {"0 Source"})}, true},
        {"a label that reads the same", {block("BUTTON LABEL", {"0 Caf\u00e9"})}, false},
        {"another label", {block("BUTTON LABEL", {"0 Kamera"})}, true},
        {"the same remote", {block("BUTTON REMOTE", {"0 3"})}, false},
        {"another remote", {block("BUTTON REMOTE", {"0 5"})}, true},
        {"the same port", {block("BUTTON SDI_A", {"0 4"})}, false},
        {"another port", {block("BUTTON SDI_A", {"0 6"})}, true},
        {"a new button", {block("BUTTON SDI_B", {"7 1"})}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that no case builds on the change of another.
        PanelSnapshot merged = snapshot;
        EXPECT_EQ(merged.apply(c.blocks), c.changes);
        // The returned flag must agree with the snapshot's own equality, or a listener would miss
        // a change or be told of none.
        EXPECT_EQ(!(merged == snapshot), c.changes);
    }
}

TEST(PanelModels, DerivedValues)
{
    PanelButton b = button(2);
    b.remote = 1;
    EXPECT_FALSE(b.isAssigned()) << "remote plays no part";
    // Port 0 is a real port, so the button counts as assigned from 0 upwards.
    b.portD = 0;
    EXPECT_TRUE(b.isAssigned());
    b.portD = -5;
    EXPECT_FALSE(b.isAssigned()) << "every negative port is none";
    b.portC = 8;
    EXPECT_EQ(b.port(PanelLevel::c), 8);
    // port() hands out the stored number, -5 included, and does not turn negatives into -1.
    EXPECT_EQ(b.port(PanelLevel::d), -5);

    // Letter case is ignored in the status, but surrounding spaces are not trimmed, so "
    // connected" does not count as connected.
    for (const auto& [status, connected] : std::initializer_list<std::pair<const char*, bool>>{
             {"connected", true}, {"CONNECTED", true}, {"Connected", true}, {" connected", false},
             {"connected ", false}, {"", false}, {"disconnected", false}}) {
        EXPECT_EQ((PanelRouterLink{{}, 9990, status}.isConnected()), connected) << status;
    }

    // A level has three texts: the block header on the wire, the name for display, and a raw value
    // that matches only in lower case.
    EXPECT_EQ(blockName(PanelLevel::b), "BUTTON SDI_B");
    EXPECT_EQ(displayName(PanelLevel::b), "SDI B");
    EXPECT_EQ(panelLevelFromRawValue("d"), PanelLevel::d);
    EXPECT_EQ(panelLevelFromRawValue("D"), std::nullopt);
    EXPECT_EQ(displayName(PanelButtonKind::destination), "Ziel");
    EXPECT_EQ(panelButtonKindFromRawValue("?"), PanelButtonKind::other);
    // Raw kinds must match exactly as well: an unknown word gives no kind here, whereas a kind
    // line in a block turns it into other.
    EXPECT_EQ(panelButtonKindFromRawValue("source"), std::nullopt);
}

TEST(PanelSnapshotJson, RoundTripsEveryField)
{
    PanelSnapshot full = made([](PanelSnapshot& s) {
        knownDevice(s);
        knownSettings(s);
        PanelButton odd = button(7);
        odd.kind = PanelButtonKind::other;
        odd.label = "Süd ✓";
        // This is 2^53 + 1. Stored as a double it would become 9007199254740992, and the
        // comparison after the round trip would fail.
        odd.portA = 9007199254740993; // beyond double precision
        odd.remote = 0;
        PanelButton dest = button(1);
        dest.kind = PanelButtonKind::destination;
        s.buttons = {odd, dest}; // array order is kept, not re-sorted
    });
    // Goes through actual text and the project's own parser, so number formatting and the
    // non-ASCII label are covered too.
    const QByteArray text = QJsonDocument(full.toJson()).toJson();
    EXPECT_EQ(PanelSnapshot::fromJson(parseJsonObject(text)), full);
    EXPECT_EQ(full.toJson().value("buttons").toArray().at(0).toObject().value("kind").toString(), "?");

    const PanelSnapshot empty;
    // A missing device is left out of the object instead of being written as null.
    EXPECT_FALSE(empty.toJson().contains("device"));
    EXPECT_EQ(PanelSnapshot::fromJson(empty.toJson()), empty);
}

TEST(PanelSnapshotJson, ReadsOptionalDeviceAndRefusesBadDocuments)
{
    const char* settings = R"("settings":{"takeMode":0,"backlight":1,"destinationBacklight":2,"controlMode":""})";
    const char* router = R"("router":{"address":"","port":9990,"status":""})";
    // The text passed in has to begin with a comma, as it follows the router entry directly.
    const auto doc = [&](const char* rest) {
        return parseJsonObject(QByteArray("{") + settings + "," + router + rest + "}");
    };
    const auto withButton = [&](const char* kind) {
        return QByteArray(R"(,"buttons":[{"index":0,"kind":")") + kind
            + R"(","label":"","portA":-1,"portB":-1,"portC":-1,"portD":-1,"remote":-1}])";
    };

    // A null device reads as no device, and an unknown key such as "extra" is ignored.
    EXPECT_FALSE(PanelSnapshot::fromJson(doc(R"(,"buttons":[],"device":null,"extra":1)")).device.has_value());
    EXPECT_EQ(PanelSnapshot::fromJson(doc(withButton("?").constData())).buttons.at(0).kind, PanelButtonKind::other);

    // Each text is well-formed JSON with one fault in its content. Nothing is converted or filled
    // in: a port written as the string "9990" is refused, and so is a device or button that lacks
    // some of its fields, although the device as a whole may be absent.
    const QByteArray refused[] = {
        QByteArray("{") + settings + R"(,"buttons":[]})",                  // no router
        QByteArray("{") + router + R"(,"buttons":[]})",                    // no settings
        QByteArray("{") + settings + "," + router + "}",                   // no buttons
        QByteArray("{") + settings + "," + router + withButton("source") + "}", // unknown kind
        QByteArray("{") + settings + "," + router + withButton("") + "}",
        QByteArray("{") + settings + R"(,"router":{"address":"","port":"9990","status":""},"buttons":[]})",
        QByteArray("{") + settings + R"(,"router":{"address":"","status":""},"buttons":[]})",
        QByteArray("{") + settings + "," + router + R"(,"buttons":[],"device":{"model":"M"}})",
        QByteArray("{") + settings + "," + router + R"(,"buttons":[{"index":0}]})",
    };
    for (const QByteArray& text : refused)
        EXPECT_THROW(PanelSnapshot::fromJson(parseJsonObject(text)), JsonReadError) << text.constData();
}
