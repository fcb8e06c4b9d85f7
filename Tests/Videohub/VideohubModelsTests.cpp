/*
 * Exercises the router state snapshot: how received text blocks merge into it, how it travels
 * through JSON, and how its lock table is searched. Blocks reach a snapshot by three paths, a
 * const applying that returns a new state, an in-place apply, and a change built with changeOf
 * from blocks that are given away; the tests require equal results from them. Expected states come
 * from a small fixed snapshot with edits or, for random batches, from ordinary maps filled
 * alongside. Each list is expected in ascending index order with one entry per index, because
 * equality compares the lists as they stand.
 */
#include "Json/JsonError.h"
#include "SharedSnapshot.h"
#include "Videohub/VideohubModels.h"
#include "VideohubTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace velvorn;

namespace {

VideohubBlock block(QString header, std::vector<QString> lines)
{
    return {std::move(header), std::move(lines)};
}

VideohubDevice device(QString model, std::int64_t inputs, std::int64_t outputs, std::optional<QString> id = {})
{
    return {std::move(model), inputs, outputs, std::move(id)};
}

// The blocks as a reader hands them over: every block its own text, shared with nothing.
std::vector<VideohubBlock> unshared(const std::vector<VideohubBlock>& blocks)
{
    // QString copies share one buffer by reference count, so copying a block outright would not do
    // here. Building the header from pointer and length, and passing each line as a view, forces
    // the text to be copied.
    std::vector<VideohubBlock> copies;
    for (const VideohubBlock& b : blocks) {
        VideohubBlock copy{QString(b.header.constData(), b.header.size()), {}};
        for (const QStringView line : b.lines)
            copy.lines.push_back(line);
        copies.push_back(std::move(copy));
    }
    return copies;
}

// Starting state for the merge and JSON tests. Gaps in the indices, such as routes for 0 and 2
// only, leave room to insert between known entries, and the unique ID lets a case show that a new
// device block without one drops it.
VideohubSnapshot base()
{
    VideohubSnapshot s;
    s.device = device("Smart Videohub", 12, 12, QString("ABC"));
    s.inputLabels = {{0, "Cam"}, {1, "Mic"}};
    s.outputLabels = {{0, "Mon"}};
    s.routes = {{0, 1}, {2, 2}};
    s.locks = {{0, VideohubLockState::unlocked}};
    return s;
}

TEST(VideohubSnapshot, AppliesBlocksByTheMergeRules)
{
    // Each case names only its difference from base(), so anything a block should leave alone is
    // checked as well.
    struct Case {
        const char* name;
        std::vector<VideohubBlock> blocks;
        std::function<void(VideohubSnapshot&)> expectedChange;
    };
    // Headers match by exact case, so the lower-case routing block is ignored. A device line
    // splits at its first colon and space: "Unique ID: a: b" yields "a: b", while "Video
    // inputs:12" is no field. A count must be a whole number to its last character, so "12 " fails
    // and, with one count lacking, the device is cleared. Routes are just as strict: "5 7 " is
    // dropped, "3 x" does not undo the earlier "3 7", and "0 +4" reads as input 4.
    const Case cases[] = {
        {"noBlocks", {}, [](auto&) {}},
        {"unknownHeader", {block("NETWORK", {"0 x"}), block("video output routing", {"0 5"})}, [](auto&) {}},
        {"deviceWithoutOutputsClearsDevice", {block("VIDEOHUB DEVICE", {"Video inputs: 12"})},
         [](auto& s) { s.device.reset(); }},
        {"deviceDefaultsModelName", {block("VIDEOHUB DEVICE", {"Video inputs: 4", "Video outputs: 8"})},
         [](auto& s) { s.device = device("Videohub", 4, 8); }},
        {"deviceEmptyModelNameAndValueWithColon",
         {block("VIDEOHUB DEVICE", {"Model name: ", "Video inputs: 4", "Video outputs: 8", "Unique ID: a: b"})},
         [](auto& s) { s.device = device("", 4, 8, QString("a: b")); }},
        {"deviceKeyWithoutSpaceIsNoField", {block("VIDEOHUB DEVICE", {"Video inputs:12", "Video outputs: 8"})},
         [](auto& s) { s.device.reset(); }},
        {"deviceCountWithTrailingSpace", {block("VIDEOHUB DEVICE", {"Video inputs: 12 ", "Video outputs: 8"})},
         [](auto& s) { s.device.reset(); }},
        {"deviceLaterKeyWinsAndSignIsKept",
         {block("VIDEOHUB DEVICE", {"Video inputs: 1", "Video inputs: -3", "Video outputs: +2"})},
         [](auto& s) { s.device = device("Videohub", -3, 2); }},
        {"deviceBlockWithoutLines", {block("VIDEOHUB DEVICE", {})}, [](auto& s) { s.device.reset(); }},
        {"labelsMergeAscending", {block("INPUT LABELS", {"0 Camera 1", "3 VT"})},
         [](auto& s) { s.inputLabels = {{0, "Camera 1"}, {1, "Mic"}, {3, "VT"}}; }},
        {"labelLineForms",
         {block("OUTPUT LABELS", {"5", "05 Cam", "-1 X", "x Cam", " 7 y", "6  Cam", "40 Far", "9 ", "8 a b "})},
         [](auto& s) {
             // A line splits at its first space and the rest is kept verbatim, so "6  Cam" keeps
             // one leading space and "8 a b " its trailing one. "05" reads as index 5. "5" has no
             // space, " 7 y" has nothing before it and "x Cam" has no number, so those three add
             // nothing. Index 0 survives from base().
             s.outputLabels = {{-1, "X"}, {0, "Mon"}, {5, "Cam"}, {6, " Cam"}, {8, "a b "}, {9, ""}, {40, "Far"}};
         }},
        {"laterLineForSameIndexWins", {block("INPUT LABELS", {"1 A", "1 B"})},
         [](auto& s) { s.inputLabels[1].label = "B"; }},
        {"routes", {block("VIDEO OUTPUT ROUTING", {"3 7", "3 x", "4", "5 7 ", "2 -1", "0 +4"})},
         [](auto& s) { s.routes = {{0, 4}, {2, -1}, {3, 7}}; }},
        {"locks", {block("VIDEO OUTPUT LOCKS", {"2 U", "3 O", "4 L", "5 u", "6 ?", "7", "8 X", "x L"})},
         [](auto& s) {
             using L = VideohubLockState;
             // Locks are more lenient than labels and routes: "7" has no state at all, yet output
             // 7 is entered as other, like the unknown letters on 5, 6 and 8. Only the index must
             // be readable, so "x L" is dropped.
             s.locks = {{0, L::unlocked}, {2, L::unlocked}, {3, L::ownedByUs}, {4, L::lockedByOther},
                        {5, L::other}, {6, L::other}, {7, L::other}, {8, L::other}};
         }},
        {"laterBlockSeesEarlierOne",
         {block("VIDEO OUTPUT ROUTING", {"0 3"}), block("VIDEO OUTPUT ROUTING", {"1 1", "0 4"})},
         [](auto& s) { s.routes = {{0, 4}, {1, 1}, {2, 2}}; }},
        {"secondDeviceBlockClearsUniqueId",
         {block("VIDEOHUB DEVICE", {"Video inputs: 2", "Video outputs: 2", "Unique ID: X"}),
          block("VIDEOHUB DEVICE", {"Video inputs: 2", "Video outputs: 2"})},
         [](auto& s) { s.device = device("Videohub", 2, 2); }},
    };
    for (const Case& c : cases) {
        // Both sides start from a fresh base(), so no case sees what an earlier one did.
        VideohubSnapshot expected = base();
        c.expectedChange(expected);
        const VideohubSnapshot original = base();
        EXPECT_EQ(original.applying(c.blocks), expected) << c.name;
        EXPECT_EQ(original, base()) << c.name << ": the receiver must not change";

        // Blocks handed over may give their lines' text to the change, with the same result.
        VideohubSnapshot taking = base();
        taking.apply(VideohubSnapshot::changeOf(unshared(c.blocks)));
        EXPECT_EQ(taking, expected) << c.name << ": from blocks handed over";
        // Text shared with blocks kept elsewhere stays as it is there.
        const std::vector<VideohubBlock> written = unshared(c.blocks);
        std::vector<VideohubBlock> sharing = c.blocks;
        VideohubSnapshot fromShared = base();
        fromShared.apply(VideohubSnapshot::changeOf(std::move(sharing)));
        EXPECT_EQ(fromShared, expected) << c.name << ": from blocks sharing their text";
        // The comparison copy was made with unshared, so text altered in place through a shared
        // buffer would show here instead of changing both sides alike.
        EXPECT_EQ(c.blocks, written) << c.name << ": the blocks kept elsewhere must not change";
    }
}

// Merging in place, batch after batch, must give what a table of the received lines
// gives, whatever order and size the batches have: new indices before, between and
// after the known ones, repeated indices within and across blocks.
TEST(VideohubSnapshot, MergesInPlaceLikeATableOfTheLines)
{
    // The fixed seed makes the engine repeat its sequence, so with the same standard library a
    // failing batch number leads to the same blocks again.
    std::mt19937 random(12);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // The position of a header is the kind used in the switch below: 0 and 1 are labels, 2 routes,
    // 3 locks, and 4 is a header the merge must ignore. A new header needs its own case and a
    // higher upper bound in the pick of kind.
    const QString headers[] = {"INPUT LABELS", "OUTPUT LABELS", "VIDEO OUTPUT ROUTING", "VIDEO OUTPUT LOCKS", "NETWORK"};
    const QString letters[] = {"U", "O", "L", "x"};

    // The reference tables: assigning by key makes the last line for an index win, and iterating a
    // map yields ascending keys, which are the two rules the merged lists must keep.
    std::map<std::int64_t, QString> inputs, outputs;
    std::map<std::int64_t, std::int64_t> routes;
    std::map<std::int64_t, VideohubLockState> locks;
    VideohubSnapshot merged;
    // A listener that keeps the latest announced state, as a session does: the state it
    // let go catches up by merging each batch a second time.
    SharedSnapshot<VideohubSnapshot, std::vector<VideohubBlock>> announced;
    std::shared_ptr<const VideohubSnapshot> kept;
    // The same, fed as a connection feeds it: with blocks it no longer needs.
    SharedSnapshot<VideohubSnapshot, std::vector<VideohubBlock>> handedOver;
    std::shared_ptr<const VideohubSnapshot> keptHandedOver;
    for (int batch = 0; batch < 300; ++batch) {
        std::vector<VideohubBlock> blocks;
        for (int b = pick(1, 4); b > 0; --b) {
            const int kind = pick(0, 4);
            VideohubBlock next{headers[kind], {}};
            for (int l = pick(1, 6); l > 0; --l) {
                // Only 84 indices are possible and a batch carries up to 24 of these lines, so
                // updates of known entries soon become as common as insertions. Negative ones are
                // included because an index is signed.
                const std::int64_t index = pick(-3, 80);
                const QString number = QString::number(index);
                const int value = pick(0, 99);
                switch (kind) {
                case 0:
                case 1:
                    next.lines.push_back(number + " L" + QString::number(value));
                    (kind == 0 ? inputs : outputs)[index] = "L" + QString::number(value);
                    break;
                case 2:
                    next.lines.push_back(number + " " + QString::number(value));
                    routes[index] = value;
                    break;
                case 3:
                    next.lines.push_back(number + " " + letters[value % 4]);
                    // The table uses the same letter conversion as the expected result needs, so
                    // this test is about merging; the mapping of the letters has its own test
                    // further down.
                    locks[index] = videohubLockStateFromStatusLetter(letters[value % 4]);
                    break;
                default:
                    next.lines.push_back(number + " ignored");
                }
            }
            // Closes each block with a line whose first word is no number. It has no counterpart
            // in the tables, so it must leave no trace in the snapshot.
            next.lines.push_back(u"x not an index");
            blocks.push_back(std::move(next));
        }
        // Taken before the merge in place, since applying must start from the state that merged
        // had then.
        const VideohubSnapshot before = merged;
        merged.apply(blocks);
        // ASSERT rather than EXPECT: later batches build on this state, so one difference would
        // repeat through the rest of the loop.
        ASSERT_EQ(before.applying(blocks), merged) << "batch " << batch;
        announced.apply(blocks);
        // The previous state stays held during apply and is let go only by this assignment, so
        // from the second batch on the merge happens while a listener still holds the last state.
        kept = announced.share();
        ASSERT_EQ(*kept, merged) << "batch " << batch;
        // The blocks are copied with their own text before being given away.
        handedOver.apply(unshared(blocks));
        keptHandedOver = handedOver.share();
        ASSERT_EQ(*keptHandedOver, merged) << "batch " << batch << ", blocks handed over";
    }

    const auto labels = [](const std::map<std::int64_t, QString>& table) {
        std::vector<VideohubPortLabel> list;
        for (const auto& [index, label] : table)
            list.push_back({index, label});
        return list;
    };
    std::vector<VideohubRoute> routeList;
    for (const auto& [output, input] : routes)
        routeList.push_back({output, input});
    std::vector<VideohubLock> lockList;
    for (const auto& [output, state] : locks)
        lockList.push_back({output, state});
    // Whole lists are compared, so a wrong order or a doubled index fails just as a wrong value
    // does.
    EXPECT_EQ(merged.inputLabels, labels(inputs));
    EXPECT_EQ(merged.outputLabels, labels(outputs));
    EXPECT_EQ(merged.routes, routeList);
    EXPECT_EQ(merged.locks, lockList);
}

// Lists from elsewhere (a stored file) need not be ordered; a merge into them reads
// them as a table, the later of two entries of one index winning.
TEST(VideohubSnapshot, MergingIntoAnUnorderedListReadsItAsATable)
{
    VideohubSnapshot stored;
    stored.inputLabels = {{5, "E"}, {1, "A"}, {5, "F"}};
    stored.routes = {{3, 1}, {0, 2}};
    // Index 5 occurs twice in the stored list, so "E" gives way to "F", and the result is sorted
    // with 2 placed between 1 and 5. The unordered routes stay unsorted because no routing block
    // touches them.
    const VideohubSnapshot merged = stored.applying({block("INPUT LABELS", {"2 B"})});
    EXPECT_EQ(merged.inputLabels, (std::vector<VideohubPortLabel>{{1, "A"}, {2, "B"}, {5, "F"}}));
    EXPECT_EQ(merged.routes, stored.routes) << "a list no block names stays as it was";
}

// A merge tells whether it changed the snapshot, so that nobody compares the whole state
// to find out; texts read as the snapshot compares them.
TEST(VideohubSnapshot, AMergeTellsWhetherItChangedAnything)
{
    VideohubSnapshot snapshot;
    // Doubles as the first case, since filling an empty snapshot counts as a change. The label at
    // index 1 is stored decomposed, as an e followed by a combining accent.
    ASSERT_TRUE(snapshot.apply({block("VIDEOHUB DEVICE", {"Video inputs: 4", "Video outputs: 4"}),
                                block("INPUT LABELS", {"0 Kamera", "1 Cafe\u0301"}), block("OUTPUT LABELS", {"0 Monitor"}),
                                block("VIDEO OUTPUT ROUTING", {"0 1"}), block("VIDEO OUTPUT LOCKS", {"0 U"})}));
    struct Case {
        const char* what;
        std::vector<VideohubBlock> blocks;
        bool changes;
    };
    const Case cases[] = {
        {"the same device", {block("VIDEOHUB DEVICE", {"Video inputs: 4", "Video outputs: 4"})}, false},
        {"another device", {block("VIDEOHUB DEVICE", {"Video inputs: 8", "Video outputs: 4"})}, true},
        {"the same label", {block("INPUT LABELS", {"0 Kamera"})}, false},
        {"a label that reads the same", {block("INPUT LABELS", {"1 Caf\u00e9"})}, false},
        {"another input label", {block("INPUT LABELS", {"0 Zuspieler"})}, true},
        {"another output label", {block("OUTPUT LABELS", {"0 Beamer"})}, true},
        {"a new label", {block("OUTPUT LABELS", {"3 Stream"})}, true},
        {"the same route", {block("VIDEO OUTPUT ROUTING", {"0 1"})}, false},
        {"another route", {block("VIDEO OUTPUT ROUTING", {"0 2"})}, true},
        {"a new route", {block("VIDEO OUTPUT ROUTING", {"3 3"})}, true},
        {"the same lock", {block("VIDEO OUTPUT LOCKS", {"0 U"})}, false},
        {"another lock", {block("VIDEO OUTPUT LOCKS", {"0 L"})}, true},
        {"a changed line after an unchanged block", {block("VIDEO OUTPUT LOCKS", {"0 U"}), block("INPUT LABELS", {"0 X"})}, true},
        {"lines that do not fit", {block("VIDEO OUTPUT ROUTING", {"x 1"}), block("PROTOCOL PREAMBLE", {"Version: 2.8"})}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VideohubSnapshot merged = snapshot;
        EXPECT_EQ(merged.apply(c.blocks), c.changes);
        // Ties the returned flag to equality, so that a caller relying on the flag alone reaches
        // the same answer as one comparing states.
        EXPECT_EQ(!(merged == snapshot), c.changes);
    }
}

TEST(VideohubLockState, RawValuesAndStatusLetters)
{
    using L = VideohubLockState;
    EXPECT_EQ(videohubLockStateFromStatusLetter("U"), L::unlocked);
    EXPECT_EQ(videohubLockStateFromStatusLetter("O"), L::ownedByUs);
    EXPECT_EQ(videohubLockStateFromStatusLetter("L"), L::lockedByOther);
    // Letters match exactly, without trimming or folding case, and whatever does not match becomes
    // other instead of an error.
    for (const QString other : {"", "?", "u", " L", "LL"})
        EXPECT_EQ(videohubLockStateFromStatusLetter(other), L::other) << other.toStdString();
    for (const L state : {L::unlocked, L::ownedByUs, L::lockedByOther, L::other})
        EXPECT_EQ(videohubLockStateFromRawValue(rawValue(state)), state);
    // Raw values, the stored form, are stricter than status letters: unknown text gives no state,
    // which lets the JSON reader reject it.
    EXPECT_EQ(videohubLockStateFromRawValue("X"), std::nullopt);
    EXPECT_EQ(videohubLockStateFromRawValue(""), std::nullopt);
}

TEST(VideohubSnapshotJson, RoundTripsAndWritesTheDocumentedForm)
{
    VideohubSnapshot full = base();
    setLock(full.locks, 17, VideohubLockState::lockedByOther);
    setLock(full.locks, -2, VideohubLockState::other);
    // 2^60 lies beyond 2^53, up to which a double holds every whole number, so this covers an
    // index far outside the 32-bit range. Appending keeps the routes ascending.
    full.routes.push_back({std::int64_t(1) << 60, -5});
    VideohubSnapshot withoutDevice = full;
    withoutDevice.device.reset();

    // Goes through the written text and not just the JSON object. The default snapshot shows that
    // empty lists are written too, since reading fails when routes, locks or input labels are
    // absent.
    for (const VideohubSnapshot& snapshot : {full, withoutDevice, VideohubSnapshot()}) {
        const QByteArray text = QJsonDocument(snapshot.toJson()).toJson();
        EXPECT_EQ(VideohubSnapshot::fromJson(QJsonDocument::fromJson(text).object()), snapshot) << text.constData();
    }

    const QJsonObject json = full.toJson();
    // Locks are stored as an object keyed by the output number as text, whereas labels and routes
    // are arrays of small objects. An absent device or unique ID is left out, not written as null.
    EXPECT_EQ(json.value("locks").toObject().value("17").toString(), "L");
    EXPECT_EQ(json.value("device").toObject().value("uniqueId").toString(), "ABC");
    EXPECT_EQ(json.value("inputLabels").toArray().at(1).toObject(), (QJsonObject{{"index", 1}, {"label", "Mic"}}));
    EXPECT_EQ(json.value("routes").toArray().at(0).toObject(), (QJsonObject{{"output", 0}, {"input", 1}}));
    EXPECT_FALSE(withoutDevice.toJson().contains("device"));
    VideohubSnapshot anonymous;
    anonymous.device = device("V", 1, 1);
    EXPECT_FALSE(anonymous.toJson().value("device").toObject().contains("uniqueId"));
}

TEST(VideohubSnapshotJson, ReadingFailsWholeOnAnyBadMember)
{
    const QJsonObject good = base().toJson();
    const auto with = [&](const QString& key, const QJsonValue& value) {
        QJsonObject changed = good;
        changed.insert(key, value);
        return changed;
    };
    const auto without = [&](const QString& key) {
        QJsonObject changed = good;
        changed.remove(key);
        return changed;
    };

    // The device is the optional member: missing and null both read as no device.
    EXPECT_NO_THROW(VideohubSnapshot::fromJson(without("device")));
    EXPECT_FALSE(VideohubSnapshot::fromJson(with("device", QJsonValue::Null)).device.has_value());

    // Each entry spoils one thing in an otherwise valid object. A lock key must be a whole number,
    // so "1.0" fails; "Z" is refused here although a received status letter Z would become other;
    // 1.5 is no port, and an index given as the text "1" is not converted.
    const QJsonObject bad[] = {
        without("routes"),
        without("locks"),
        without("inputLabels"),
        with("locks", QJsonObject{{"x", "U"}}),
        with("locks", QJsonObject{{"1.0", "U"}}),
        with("locks", QJsonObject{{"1", "Z"}}),
        with("locks", QJsonObject{{"1", 1}}),
        with("routes", QJsonArray{QJsonObject{{"output", 1}}}),
        with("routes", QJsonArray{QJsonObject{{"output", 1}, {"input", 1.5}}}),
        with("outputLabels", QJsonArray{QJsonObject{{"index", "1"}, {"label", "x"}}}),
        with("device", QJsonObject{{"modelName", "V"}, {"inputCount", 1}}),
        with("device", QJsonObject{{"modelName", "V"}, {"inputCount", 1}, {"outputCount", 1}, {"uniqueId", 3}}),
    };
    for (const QJsonObject& object : bad)
        EXPECT_THROW(VideohubSnapshot::fromJson(object), JsonReadError) << QJsonDocument(object).toJson().constData();
}

TEST(VideohubSnapshot, LabelsCompareCanonically)
{
    VideohubSnapshot a;
    a.inputLabels = {{0, QStringLiteral("Caf\u00e9")}};
    VideohubSnapshot b;
    b.inputLabels = {{0, QStringLiteral("Cafe\u0301")}};
    EXPECT_EQ(a, b);
    // Only the text is compared by canonical equivalence; the index must still be equal.
    b.inputLabels[0].index = 1;
    EXPECT_NE(a, b);
}

} // namespace

namespace {

TEST(VideohubLockTable, FindsAndSetsLocksByOutput)
{
    using L = VideohubLockState;
    VideohubLockTable locks;
    EXPECT_EQ(lockOf(locks, 0), std::nullopt);
    // Outputs arriving in any order stay ascending, each once; the last state wins.
    for (const auto& [output, state] : std::vector<std::pair<std::int64_t, L>>{
             {40, L::unlocked}, {-1, L::other}, {7, L::ownedByUs}, {900, L::lockedByOther}, {7, L::lockedByOther}})
        setLock(locks, output, state);
    EXPECT_EQ(locks, (std::vector<VideohubLock>{{-1, L::other}, {7, L::lockedByOther}, {40, L::unlocked},
                                                {900, L::lockedByOther}}));
    EXPECT_EQ(lockOf(locks, 7), L::lockedByOther);
    EXPECT_EQ(lockOf(locks, 900), L::lockedByOther);
    EXPECT_EQ(lockOf(locks, -1), L::other);
    // One absent output below the first entry, one between 7 and 40, and one past the last, so
    // each way a search can miss is covered.
    for (const std::int64_t absent : {std::int64_t(-2), std::int64_t(8), std::int64_t(901)})
        EXPECT_EQ(lockOf(locks, absent), std::nullopt) << absent;

    // A table larger than one run of the list is searched across its runs.
    VideohubLockTable many;
    // Runs 2999, 2996 and so on down to 2, which makes 1000 entries, each inserted ahead of those
    // before it. Even outputs are ownedByUs, so 1502 (3 * 500 + 2) is found as such, while 2998
    // falls between two entries.
    for (std::int64_t output = 2999; output >= 0; output -= 3)
        setLock(many, output, output % 2 == 0 ? L::ownedByUs : L::unlocked);
    EXPECT_EQ(many.size(), 1000u);
    EXPECT_EQ(lockOf(many, 2998), std::nullopt);
    EXPECT_EQ(lockOf(many, 2999), L::unlocked);
    EXPECT_EQ(lockOf(many, 1502), L::ownedByUs);
    EXPECT_EQ(lockOf(many, 2), L::ownedByUs);
}

TEST(VideohubLockTable, ReadsAStoredTableInOrderWithTheLaterNameOfAnOutputWinning)
{
    // QJsonObject keeps its names sorted as text, here "-4", "02", "10", "2", whatever the order
    // written. "2" therefore comes after "02" and its "O" wins for output 2, and the result must
    // still be put in numeric order, since "10" precedes "2" as text.
    const QJsonObject stored{{"10", "L"}, {"2", "O"}, {"02", "U"}, {"-4", "?"}};
    EXPECT_EQ(videohubLocksFromJson(stored, "locks"),
              (std::vector<VideohubLock>{{-4, VideohubLockState::other}, {2, VideohubLockState::ownedByUs},
                                         {10, VideohubLockState::lockedByOther}}));
}

} // namespace
