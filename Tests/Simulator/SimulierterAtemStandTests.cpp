/*
 * Checks that a simulated switcher state survives being written as JSON and read back, and which
 * changed records reading refuses. The tests start from a state with many altered parts, write it
 * with toJson(), and read it again through the document text. For damaged records, one element of
 * the JSON is changed by its path first. A record that cannot be read must end in JsonReadError, a
 * state that cannot be written in JsonWriteError.
 */
#include "AtemSimulatorTestSupport.h"

#include "Json/JsonValues.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace velvorn {
namespace {

using namespace test;
using Stand = SimulierterAtem::Stand;

QByteArray text(const Stand& stand)
{
    return QJsonDocument(stand.toJson()).toJson(QJsonDocument::Compact);
}

Stand gelesen(const QJsonObject& json)
{
    // Through the document text, as the store holds it.
    return Stand::fromJson(parseJsonObject(QJsonDocument(json).toJson(QJsonDocument::Compact)));
}

// A copy of `value` with the element at `path` (object keys, or array positions as
// numbers) replaced by `replacement`, or removed when there is none.
QJsonValue geaendert(const QJsonValue& value, QStringList path, const std::optional<QJsonValue>& replacement)
{
    // The path must not be empty. It was passed by value, so each level consumes only its own
    // copy, and each level returns a changed copy of its container. For "multiviews/0/style" the
    // calls handle an object, an array and an object, and the caller's JSON stays as it was.
    const QString step = path.takeFirst();
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        // A step that is not a number becomes 0 here and would silently hit the first element.
        const int i = step.toInt();
        if (path.isEmpty())
            replacement ? array.replace(i, *replacement) : array.removeAt(i);
        else
            array.replace(i, geaendert(array.at(i), path, replacement));
        return array;
    }
    // A value that is not an object turns into an empty one, so a mistyped key in the middle of a
    // path adds a new object instead of failing.
    QJsonObject object = value.toObject();
    if (path.isEmpty()) {
        if (replacement)
            object.insert(step, *replacement);
        else
            object.remove(step);
    } else {
        object.insert(step, geaendert(object.value(step), path, replacement));
    }
    return object;
}

// A state in which every part differs from the empty one.
Stand veraenderterStand()
{
    // The model must bring at least two inputs, an aux output, two multiviews and a SuperSource,
    // because the positions below are not checked.
    Stand stand = SimulierterAtem::leererStand(katalogAusstattung("ATEM 2 M/E Constellation HD"));
    stand.ausstattung.inputs[1].longName = "Bühne \"links\"";
    stand.ausstattung.auxOutputs[0].sourceId = 7;
    stand.multiviews[1].style = MultiviewLayoutStyle(9);
    stand.multiviews[1].audioMeterOpacity = 0.3;
    // Four different numbers, so that swapped colour channels would show up in the comparison.
    stand.multiviews[1].borderColor = {0.1, 0.2, 0.3, 0.4};
    stand.multiviews[1].windows[4].safeAreaType = MultiviewSafeAreaType::off;
    stand.superSources[0].boxes[1].x = -3.25;
    stand.superSources[0].boxes[1].sourceName = std::nullopt;
    stand.streaming = {"Twitch", "rtmp://live", "abc", 8000000, 160000};
    stand.recording = {"Probe", {"SSD 1", "SSD 2"}};
    return stand;
}

TEST(SimulierterAtemStand, RoundTripThroughTheStoredText)
{
    const Stand stand = veraenderterStand();
    const Stand back = gelesen(stand.toJson());
    EXPECT_EQ(back, stand);
    EXPECT_EQ(back.streaming.streamKey, "abc") << "a record that still carries a key is read with it";

    const QJsonObject json = stand.toJson();
    // QJsonObject returns its keys sorted, so this list has to be alphabetical.
    EXPECT_EQ(json.keys(), (QStringList{"ausstattung", "multiviews", "recording", "streaming", "superSources"}));
    const QJsonObject box = json["superSources"][0]["boxes"][1].toObject();
    EXPECT_FALSE(box.contains("src")) << "a box without a source is written without \"src\"";
    // Proves that the path and the key name are right; a wrong path would give an empty object and
    // let the check on box 1 pass as well.
    EXPECT_TRUE(json["superSources"][0]["boxes"][0].toObject().contains("src"));
    EXPECT_EQ(json["multiviews"][1]["windows"][4]["safeAreaType"], 0);
    EXPECT_EQ(json["multiviews"][1]["style"], 9);

    const Stand leer = SimulierterAtem::leererStand(katalogAusstattung("ATEM Mini"));
    EXPECT_EQ(Stand::fromJson(parseJsonObject(text(leer))), leer);
}

TEST(SimulierterAtemStand, HostileRecords)
{
    const Stand stand = veraenderterStand();
    const QJsonObject json = stand.toJson();
    const auto at = [](const char* path) { return QString::fromUtf8(path).split('/'); };
    // An empty optional makes geaendert() delete the key, whereas QJsonValue::Null keeps the key
    // with a null value. Both cases appear in the tables.
    const std::optional<QJsonValue> removed;

    // Each row damages one element of an otherwise readable record, so a throw can only come from
    // that element. The style 4294967296 is 2^32: cut to 32 bits it would become 0, so the range
    // has to be checked before narrowing.
    const struct {
        const char* what;
        const char* path;
        std::optional<QJsonValue> value;
    } unreadable[] = {
        {"no recording", "recording", removed},
        {"no ausstattung", "ausstattung", removed},
        {"no multiviews", "multiviews", removed},
        {"no superSources", "superSources", removed},
        {"no streaming", "streaming", removed},
        {"equipment without vonGeraetAbgenommen", "ausstattung/vonGeraetAbgenommen", removed},
        {"input without portType", "ausstattung/inputs/3/portType", removed},
        {"port type outside its set", "ausstattung/inputs/3/portType", QStringLiteral("camera")},
        {"port type in other letter case", "ausstattung/inputs/3/portType", QStringLiteral("External")},
        {"aux without sourceId", "ausstattung/auxOutputs/0/sourceId", removed},
        {"count as text", "ausstattung/multiviewCount", QStringLiteral("2")},
        {"fractional frame width", "ausstattung/frameWidth", 1920.5},
        {"style -1", "multiviews/0/style", -1},
        {"style beyond 32 bits", "multiviews/0/style", 4294967296.0},
        {"safe-area code 3", "multiviews/0/windows/2/safeAreaType", 3},
        {"supported safe-area code 3", "multiviews/0/supportedSafeAreaTypes/1", 3},
        {"window without labelVisible", "multiviews/0/windows/2/labelVisible", removed},
        {"colour without alpha", "multiviews/1/borderColor/alpha", removed},
        {"opacity as text", "multiviews/1/audioMeterOpacity", QStringLiteral("0.3")},
        {"box without crop left", "superSources/0/boxes/0/cl", removed},
        {"box index as text", "superSources/0/boxes/0/i", QStringLiteral("0")},
        {"SuperSource without boxes", "superSources/0/boxes", removed},
        {"streaming without streamKey", "streaming/streamKey", removed},
        {"disk names not texts", "recording/targetDiskNames/0", 1},
        {"multiview not an object", "multiviews/0", QJsonArray{}},
        {"null for a required key", "streaming", QJsonValue::Null},
    };
    for (const auto& c : unreadable)
        EXPECT_THROW(gelesen(geaendert(json, at(c.path), c.value).toObject()), JsonReadError) << c.what;

    // These changes must be accepted, and `expected` applies their effect to a copy of the state.
    // Style 31 is binary 11111, whose low four bits give 15, the value of quadrant. The largest
    // 64-bit number would be rounded if it passed through a double, so it must stay an integer all
    // the way through the text.
    const struct {
        const char* what;
        const char* path;
        std::optional<QJsonValue> value;
        std::function<void(Stand&)> expected;
    } readable[] = {
        {"extra top-level key", "spaeter", QStringLiteral("x"), [](Stand&) {}},
        {"extra key in a window", "multiviews/0/windows/0/farbe", 3, [](Stand&) {}},
        {"extra key in a box", "superSources/0/boxes/0/z", 1, [](Stand&) {}},
        {"extra key in the equipment", "ausstattung/seriennummer", QStringLiteral("42"), [](Stand&) {}},
        {"style 31 keeps its low four bits", "multiviews/0/style", 31,
         [](Stand& s) { s.multiviews[0].style = MultiviewLayoutStyle::quadrant; }},
        {"src null is no source", "superSources/0/boxes/0/src", QJsonValue::Null,
         [](Stand& s) { s.superSources[0].boxes[0].sourceName = std::nullopt; }},
        {"largest 64-bit source number", "ausstattung/auxOutputs/0/sourceId",
         QJsonValue(qint64(std::numeric_limits<std::int64_t>::max())),
         [](Stand& s) { s.ausstattung.auxOutputs[0].sourceId = std::numeric_limits<std::int64_t>::max(); }},
    };
    for (const auto& c : readable) {
        Stand expected = stand;
        c.expected(expected);
        EXPECT_EQ(gelesen(geaendert(json, at(c.path), c.value).toObject()), expected) << c.what;
    }
}

TEST(SimulierterAtemStand, ANonFiniteNumberCannotBeWritten)
{
    // JSON has no notation for NaN or infinity, so writing has to fail rather than store something
    // that reads back differently.
    Stand stand = veraenderterStand();
    stand.multiviews[0].audioMeterOpacity = std::nan("");
    EXPECT_THROW(stand.toJson(), JsonWriteError);
    // Starts afresh, otherwise the NaN from above would cause the second throw too.
    stand = veraenderterStand();
    stand.superSources[0].boxes[0].size = std::numeric_limits<double>::infinity();
    EXPECT_THROW(stand.toJson(), JsonWriteError);
}

} // namespace
} // namespace velvorn
