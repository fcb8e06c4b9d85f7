/*
 * Checks how stored simulator records are read from JSON text and written back. Most tests build a
 * valid text, vary one part of it, and pass the variants to pruefen, which decodes them and either
 * expects a refusal or hands the record to the row's check. Together the rows fix what is
 * tolerated, such as unknown keys and absent optional values, and what makes the whole record
 * unreadable, such as a wrong type or a missing required key. The last test covers the writing
 * side, where a number that JSON cannot express must be refused.
 */
#include "Models/MultiviewLayout.h"
#include "Simulator/SimulatorDatensatz.h"
#include "Simulator/SimulatorTestSupport.h"
#include "SuperSource/SuperSourceModels.h"

#include <limits>

namespace velvorn {
namespace {

using SimulatorDatensatz::dekodieren;
using SimulatorDatensatz::kodieren;

// A stored text read as `Record`, then checked; `check` is empty for an unreadable text.
template <typename Record>
struct Fall {
    const char* name;
    QByteArray text;
    std::function<void(const Record&)> check;
};

// Decodes the texts one by one. A row written with {} as its last value has an empty check and
// expects dekodieren to return nullopt.
template <typename Record>
void pruefen(const std::vector<Fall<Record>>& faelle)
{
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const std::optional<Record> record = dekodieren<Record>(fall.text);
        if (!fall.check) {
            EXPECT_FALSE(record.has_value());
            // A refused text has no record to look at, so the loop goes on to the next row.
            continue;
        }
        // Guards the dereference below. On failure ASSERT leaves pruefen, so the remaining rows do
        // not run.
        ASSERT_TRUE(record.has_value());
        fall.check(*record);
    }
}

TEST(SimulatorDatensatzTest, RouterRecords)
{
    // The valid part shared by most rows; it lacks "locks", which is required. The raw string
    // keeps the backslash in \/, a JSON escape for a plain slash, so the label must come back as
    // "Kamera / 1".
    const QByteArray rest = R"("inputLabels":[{"index":0,"label":"Kamera \/ 1"}],"outputLabels":[],"routes":[{"output":0,"input":0}])";
    // Appends members to the shared part and closes the object. The row without locks builds its
    // text by hand, because this would leave a trailing comma and the text would fail for that
    // reason instead.
    const auto mit = [&](const QByteArray& more) { return "{" + rest + "," + more + "}"; };
    pruefen<VideohubSnapshot>({
        {"lock letter", mit(R"("locks":{"3":"L"})"),
         [](const VideohubSnapshot& s) {
             // JSON keys are text, so "3" has to be turned into the number 3. The rows below show
             // how strict that is: "x" and " 3" are refused, as is a lower-case lock letter.
             EXPECT_EQ(s.locks, (VideohubLockTable{{3, VideohubLockState::lockedByOther}}));
             EXPECT_FALSE(s.device);
             EXPECT_EQ(s.inputLabels.at(0).label, "Kamera / 1");
         }},
        {"no locks", mit(R"("locks":{})"), [](const VideohubSnapshot& s) { EXPECT_TRUE(s.locks.empty()); }},
        {"lower-case lock letter", mit(R"("locks":{"3":"l"})"), {}},
        {"lock key not a number", mit(R"("locks":{"x":"U"})"), {}},
        {"lock key with a blank", mit(R"("locks":{" 3":"U"})"), {}},
        {"locks missing", "{" + rest + "}", {}},
        {"device null, extra keys", mit(R"("locks":{},"device":null,"zusatz":[1,2],"routes2":{})"),
         [](const VideohubSnapshot& s) { EXPECT_FALSE(s.device); }},
        {"device without unique id", mit(R"("locks":{},"device":{"modelName":"V","inputCount":2,"outputCount":3,"x":1})"),
         [](const VideohubSnapshot& s) { EXPECT_EQ(s.device, (VideohubDevice{"V", 2, 3, std::nullopt})); }},
        {"device count as text", mit(R"("locks":{},"device":{"modelName":"V","inputCount":"2","outputCount":3})"), {}},
        {"route input fractional", R"({"inputLabels":[],"outputLabels":[],"routes":[{"output":0,"input":1.5}],"locks":{}})", {}},
        {"not JSON", "kaputt", {}},
        {"an array", "[]", {}},
    });
}

TEST(SimulatorDatensatzTest, PanelRecords)
{
    // The kind goes in as raw JSON, so callers supply the quotes themselves; that lets one row
    // pass the bare number 0. The "extra" key in the button must be ignored, or the valid rows
    // would fail.
    const auto mitTaste = [](const QByteArray& kind) {
        return R"({"settings":{"takeMode":0,"backlight":100,"destinationBacklight":100,"controlMode":"Videohub"},)"
               R"("router":{"address":"","port":9990,"status":""},"buttons":[{"index":0,"kind":)"
            + kind + R"(,"label":"","portA":-1,"portB":-1,"portC":-1,"portD":-1,"remote":-1,"extra":true}]})";
    };
    pruefen<PanelSnapshot>({
        {"source", mitTaste(R"("Source")"),
         [](const PanelSnapshot& s) {
             EXPECT_EQ(s.buttons.at(0).kind, PanelButtonKind::source);
             EXPECT_FALSE(s.device);
         }},
        {"other", mitTaste(R"("?")"), [](const PanelSnapshot& s) { EXPECT_EQ(s.buttons.at(0).kind, PanelButtonKind::other); }},
        {"lower-case kind", mitTaste(R"("source")"), {}},
        {"kind as number", mitTaste("0"), {}},
        {"settings missing", R"({"router":{"address":"","port":9990,"status":""},"buttons":[]})", {}},
    });
}

TEST(SimulatorDatensatzTest, RecorderRecordsKeepLargeSizesExactly)
{
    // All three arguments are raw JSON. The transport part must be empty or end with a comma, as
    // more members follow it; the size is used for both the remaining and the total size.
    const auto mit = [](const QByteArray& disks, const QByteArray& transport, const QByteArray& size) {
        return R"({"slots":[{"id":1,"status":"mounted","volumeName":"A","deviceName":"","videoFormat":"","recordingTime":5,)"
               R"("remainingSize":)" + size + R"(,"totalSize":)" + size + R"(,"blocked":false}],"clips":[],"diskContents":)"
            + disks + R"(,"transport":{"status":"","speed":0,)" + transport
            + R"("displayTimecode":"","timecode":"","videoFormat":"","loop":false,"singleClip":false},"remoteEnabled":true})";
    };
    const QByteArray entry = R"([{"id":4,"name":"X.mov","fileFormat":"QuickTime","videoFormat":"1080p25","durationTimecode":""}])";
    pruefen<HyperDeckSnapshot>({
        {"disk contents by slot", mit(R"({"2":)" + entry + "}", "", "7"),
         [](const HyperDeckSnapshot& s) {
             // ASSERT, because the checks below read slot 2 and its first entry.
             ASSERT_EQ(s.diskContents.size(), 1u);
             EXPECT_EQ(s.diskContents.at(2).at(0).id, 4);
             // Both ids are absent from this text and must come back empty, not as 0. In the next
             // row a slotId of null stands beside a clipId of 3.
             EXPECT_FALSE(s.transport.slotId);
             EXPECT_FALSE(s.transport.clipId);
         }},
        {"2^53 + 1", mit("{}", R"("slotId":null,"clipId":3,)", "9007199254740993"),
         [](const HyperDeckSnapshot& s) {
             // 2^53 + 1 is the first whole number a double cannot hold; read through a double it
             // would become 9007199254740992.
             EXPECT_EQ(s.slotList.at(0).remainingSize, 9007199254740993);
             EXPECT_EQ(s.transport.clipId, 3);
             // and written back the same
             EXPECT_TRUE(kodieren(s)->contains("9007199254740993"));
             // The round trip compares the whole record, so a field lost in writing or reading
             // shows up here too.
             EXPECT_EQ(dekodieren<HyperDeckSnapshot>(*kodieren(s)), s);
         }},
        {"largest size", mit("{}", "", "9223372036854775807"),
         [](const HyperDeckSnapshot& s) { EXPECT_EQ(s.slotList.at(0).totalSize, std::numeric_limits<std::int64_t>::max()); }},
        {"disk key not a number", mit(R"({"zwei":[]})", "", "7"), {}},
        {"size fractional", mit("{}", "", "7.5"), {}},
        {"size as text", mit("{}", "", R"("7")"), {}},
    });
}

// The switcher record is built of these; its own readers are the models'.
TEST(SimulatorDatensatzTest, MultiviewStyleAndSafeAreaCodes)
{
    MultiviewLayout layout;
    layout.windows.push_back(MultiviewWindow{});
    // Serves as the valid starting text; a variant differs from it in a single key, so a refusal
    // can only come from that key.
    const QJsonObject gueltig = layout.toJson();
    // Replaces one value, either in the layout itself or in its only window.
    const auto mit = [&](const QString& key, const QJsonValue& value, bool inWindow) {
        QJsonObject object = gueltig;
        if (inWindow) {
            // Qt's JSON values are handed out as copies, so the changed window has to be put back
            // into the object below.
            QJsonObject window = object.value("windows").toArray().at(0).toObject();
            window.insert(key, value);
            object.insert("windows", QJsonArray{window});
        } else {
            object.insert(key, value);
        }
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    };
    // Style values from 0 to 2^32 - 1 are accepted but reduced: 31 is binary 11111 and reads as
    // 15, binary 1111. Values just outside, -1 and 2^32, are refused rather than wrapped. A safe
    // area of 3 is refused both in a window and in the list of supported types, while 2 reads as
    // 9:16.
    pruefen<MultiviewLayout>({
        {"style 31", mit("style", 31, false), [](const MultiviewLayout& m) { EXPECT_EQ(m.style.rawValue(), 15u); }},
        {"style 2^32 - 1", mit("style", 4294967295.0, false),
         [](const MultiviewLayout& m) { EXPECT_EQ(m.style.rawValue(), 15u); }},
        {"style -1", mit("style", -1, false), {}},
        {"style 2^32", mit("style", 4294967296.0, false), {}},
        {"safe area 3", mit("safeAreaType", 3, true), {}},
        {"supported safe area 3", mit("supportedSafeAreaTypes", QJsonArray{1, 3}, false), {}},
        {"safe area 2", mit("safeAreaType", 2, true),
         [](const MultiviewLayout& m) { EXPECT_EQ(m.windows.at(0).safeAreaType, MultiviewSafeAreaType::aspect9x16); }},
    });
}

TEST(SimulatorDatensatzTest, ANonFiniteNumberIsNeverWritten)
{
    SuperSourceBox box;
    box.size = 0.5;
    // Shows that the box can be written while its numbers are finite, so the refusals below are
    // due to x alone.
    ASSERT_TRUE(kodieren(box).has_value());
    // A box without a source leaves the key out of the text.
    EXPECT_FALSE(kodieren(box)->contains("src"));
    // JSON has no notation for NaN or the infinities. Writing has to give nullopt for the whole
    // box instead of a text with a substitute value.
    for (const double refused : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()}) {
        box.x = refused;
        EXPECT_FALSE(kodieren(box).has_value()) << refused;
    }
}

} // namespace
} // namespace velvorn
