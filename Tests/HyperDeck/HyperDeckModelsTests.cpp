/*
 * Checks the recorder state model: the values it derives from its stored fields, and its
 * conversion to JSON and back. The first tests build snapshots by hand and ask them about active
 * slot, fill level and play state. The JSON tests share one richly filled snapshot, which is sent
 * through real JSON text and compared, or has single members altered before it is read again.
 * Together they set the reading rules: optional members may be absent, while a wrong type or a
 * missing required member makes the whole read throw.
 */
#include "HyperDeck/HyperDeckModels.h"
#include "Json/JsonError.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace velvorn {
namespace {

// Note the argument order, remaining before total: 250, 1000 is a slot with 250 of 1000 still
// free. Fields not passed here keep whatever withId gives them.
HyperDeckSlot slot(std::int64_t id, const QString& status, std::int64_t remaining, std::int64_t total)
{
    HyperDeckSlot s = HyperDeckSlot::withId(id);
    s.status = status;
    s.remainingSize = remaining;
    s.totalSize = total;
    return s;
}

TEST(HyperDeckSnapshot, EmptySnapshotKnowsNothing)
{
    const HyperDeckSnapshot snapshot;
    EXPECT_FALSE(snapshot.device);
    EXPECT_TRUE(snapshot.slotList.empty());
    EXPECT_TRUE(snapshot.clips.empty());
    EXPECT_TRUE(snapshot.diskContents.empty());
    EXPECT_FALSE(snapshot.remoteEnabled);
    // An empty status counts as none of the three states; in particular it is not read as stopped.
    EXPECT_FALSE(snapshot.transport.isPlaying() || snapshot.transport.isRecording() || snapshot.transport.isStopped());
    EXPECT_FALSE(snapshot.activeSlot());
}

TEST(HyperDeckSnapshot, DerivedValues)
{
    HyperDeckSnapshot snapshot;
    snapshot.slotList = {slot(1, "MOUNTED", 250, 1000), slot(2, "mounting", 0, 0)};
    // Slot 3 is not in the list, so there is no active slot; the lookup must not fall back to the
    // first entry.
    snapshot.transport.slotId = 3;
    EXPECT_FALSE(snapshot.activeSlot());
    snapshot.transport.slotId = 1;
    ASSERT_TRUE(snapshot.activeSlot());
    EXPECT_EQ(snapshot.activeSlot()->id, 1);
    // The status is compared without regard to case but as a whole word, so "mounting" does not
    // pass for mounted.
    EXPECT_TRUE(snapshot.slotList[0].isMounted());
    EXPECT_FALSE(snapshot.slotList[1].isMounted());

    struct Fraction {
        std::int64_t remaining, total;
        std::optional<double> expected;
    };
    // The used part is (total - remaining) / total: (1000 - 250) / 1000 = 0.75. A zero total, a
    // remainder above the total or a negative one gives no value instead of a division by zero or
    // a fraction outside 0 to 1. The expected results are exact in binary, so comparing doubles
    // with == works.
    for (const Fraction& f : {Fraction{250, 1000, 0.75}, Fraction{1000, 1000, 0.0}, Fraction{0, 1000, 1.0},
                              Fraction{0, 0, std::nullopt}, Fraction{1001, 1000, std::nullopt},
                              Fraction{-1, 1000, std::nullopt}}) {
        EXPECT_EQ(slot(1, "", f.remaining, f.total).usedFraction(), f.expected) << f.remaining << "/" << f.total;
    }

    HyperDeckTransport transport;
    // Again whole words in any case: "PLAY" matches, "playing" does not, and "preview" is none of
    // the three.
    for (const auto& [status, playing, recording, stopped] :
         std::vector<std::tuple<QString, bool, bool, bool>>{
             {"PLAY", true, false, false}, {"playing", false, false, false}, {"Record", false, true, false},
             {"stopped", false, false, true}, {"preview", false, false, false}}) {
        transport.status = status;
        EXPECT_EQ(transport.isPlaying(), playing) << status.toStdString();
        EXPECT_EQ(transport.isRecording(), recording) << status.toStdString();
        EXPECT_EQ(transport.isStopped(), stopped) << status.toStdString();
    }
}

TEST(HyperDeckFileSystem, RawValuesAndNames)
{
    EXPECT_EQ(HyperDeckFileSystems::allCases(),
              (std::vector<HyperDeckFileSystem>{HyperDeckFileSystem::exFAT, HyperDeckFileSystem::hfsPlus}));
    EXPECT_EQ(HyperDeckFileSystems::fromRawValue("hfsPlus"), HyperDeckFileSystem::hfsPlus);
    EXPECT_EQ(HyperDeckFileSystems::fromRawValue("exFAT"), HyperDeckFileSystem::exFAT);
    // Raw values are case-sensitive and distinct from the protocol names: "hfsPlus" is read,
    // "HFS+" is only written.
    EXPECT_FALSE(HyperDeckFileSystems::fromRawValue("HFS+"));
    EXPECT_FALSE(HyperDeckFileSystems::fromRawValue("exfat"));
    EXPECT_EQ(HyperDeckFileSystems::protocolName(HyperDeckFileSystem::hfsPlus), "HFS+");
    EXPECT_EQ(HyperDeckFileSystems::displayName(HyperDeckFileSystem::exFAT), "exFAT (Mac und Windows)");
    EXPECT_EQ(HyperDeckFileSystems::displayName(HyperDeckFileSystem::hfsPlus), "HFS+ (nur Mac)");
}

HyperDeckSnapshot fullSnapshot()
{
    HyperDeckSnapshot snapshot;
    snapshot.device = HyperDeckDevice{"1.11", "HyperDeck Studio", "ABC", "8.2", "Bühne links", 2};
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. Sizes that passed
    // through a double on the way to JSON or back would come out changed.
    HyperDeckSlot first = slot(1, "mounted", 9'007'199'254'740'993, std::numeric_limits<std::int64_t>::max());
    first.volumeName = "Aufnahme";
    first.deviceName = "SSD";
    first.videoFormat = "1080p25";
    first.recordingTime = 4200;
    first.blocked = true;
    snapshot.slotList = {first, slot(2, "empty", 0, 0)};
    snapshot.clips = {{1, "Probe 1.mov", "00:00:00:00", "00:00:10:00"}, {7, "ohne Zeit", "", ""}};
    snapshot.diskContents[2] = {{1, "Clip A", "QuickTimeProRes", "1080p25", "00:01:00:00"}};
    // A slot with an empty clip list must survive as an entry, distinct from a slot that has none.
    snapshot.diskContents[5] = {};
    snapshot.transport.status = "record";
    snapshot.transport.speed = -50;
    // The clip id is set while slotId stays unset, so both forms of an optional id get written.
    snapshot.transport.clipId = 7;
    snapshot.transport.displayTimecode = "01:00:00:00";
    snapshot.transport.loop = true;
    snapshot.remoteEnabled = true;
    return snapshot;
}

HyperDeckSnapshot roundTrip(const HyperDeckSnapshot& snapshot)
{
    // Through bytes, as the simulator store keeps it.
    const QByteArray bytes = QJsonDocument(snapshot.toJson()).toJson();
    return HyperDeckSnapshot::fromJson(QJsonDocument::fromJson(bytes).object());
}

TEST(HyperDeckSnapshotJson, RoundTripKeepsEverything)
{
    const HyperDeckSnapshot full = fullSnapshot();
    EXPECT_EQ(roundTrip(full), full);
    EXPECT_EQ(roundTrip(full).slotList[0].totalSize, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(roundTrip(HyperDeckSnapshot()), HyperDeckSnapshot());

    const QJsonObject json = full.toJson();
    // JSON object keys are strings, so slot id 2 is stored under "2" and has to be parsed back
    // into a number.
    EXPECT_TRUE(json.value("diskContents").toObject().contains("2"));
    EXPECT_TRUE(json.value("slots").isArray());
    // An unset optional is left out of the object, not written as null.
    EXPECT_FALSE(json.value("transport").toObject().contains("slotId"));
    EXPECT_TRUE(json.value("transport").toObject().contains("clipId"));
    EXPECT_FALSE(HyperDeckSnapshot().toJson().contains("device"));
}

TEST(HyperDeckSnapshotJson, OptionalMembersMayBeNullOrMissing)
{
    QJsonObject json = fullSnapshot().toJson();
    json.insert("device", QJsonValue::Null);
    // value() returns a copy, so the edited object has to be inserted again below to take effect.
    QJsonObject transport = json.value("transport").toObject();
    transport.insert("slotId", QJsonValue::Null);
    transport.remove("clipId");
    json.insert("transport", transport);
    // Unknown members are ignored, so reading must not throw here.
    json.insert("unknownFutureKey", 1);

    const HyperDeckSnapshot read = HyperDeckSnapshot::fromJson(json);
    EXPECT_FALSE(read.device);
    EXPECT_FALSE(read.transport.slotId);
    EXPECT_FALSE(read.transport.clipId);
}

TEST(HyperDeckSnapshotJson, UnreadableDocumentsFailWhole)
{
    const QJsonObject good = fullSnapshot().toJson();
    // Takes the object by value, so `good` stays intact and a case differs from it in one member
    // only. A path has one or two parts, as in "transport.speed"; Undefined removes the member.
    const auto withMember = [](QJsonObject object, const QString& path, const QJsonValue& value) {
        const QStringList keys = path.split('.');
        if (keys.size() == 1) {
            if (value.isUndefined())
                object.remove(keys[0]);
            else
                object.insert(keys[0], value);
            return object;
        }
        QJsonObject inner = object.value(keys[0]).toObject();
        if (value.isUndefined())
            inner.remove(keys[1]);
        else
            inner.insert(keys[1], value);
        object.insert(keys[0], inner);
        return object;
    };
    // The valid entries stay in place: a single key that is no number is enough to reject the
    // document.
    QJsonObject badDisk = good.value("diskContents").toObject();
    badDisk.insert("zwei", QJsonArray());

    // Numbers are neither rounded (1.5) nor converted from text ("2"), and null is refused for
    // remoteEnabled although device accepts it.
    const std::vector<std::pair<const char*, QJsonObject>> cases{
        {"missing clips", withMember(good, "clips", QJsonValue::Undefined)},
        {"null remoteEnabled", withMember(good, "remoteEnabled", QJsonValue::Null)},
        {"fractional speed", withMember(good, "transport.speed", 1.5)},
        {"string slot count", withMember(good, "device.slotCount", "2")},
        {"missing device name", withMember(good, "device.name", QJsonValue::Undefined)},
        {"non-numeric disk member", withMember(good, "diskContents", badDisk)},
        {"slots not an array", withMember(good, "slots", QJsonObject())},
    };
    for (const auto& [name, json] : cases)
        EXPECT_THROW(HyperDeckSnapshot::fromJson(json), JsonReadError) << name;
}

} // namespace
} // namespace velvorn
