/*
 * Gives the recorder's state types their JSON form, their comparison and a few answers derived
 * from their fields. Each toJson and fromJson form a pair that must use the same keys, and
 * HyperDeckSnapshot builds its own JSON from those of its parts. Comparison works the same way:
 * the snapshot's operator relies on the ones for device, slot, disk entry and transport. All of
 * these are written out field by field, so a new field has to be added to the writer, the reader
 * and the comparison alike.
 */
#include "HyperDeck/HyperDeckModels.h"

#include "Json/JsonObjectReader.h"
#include "Text/CanonicalText.h"
#include "Text/StrictInteger.h"

namespace velvorn {

namespace {

// Only status is lowered, so word must be given in lower case: "Mounted" matches "mounted", but no
// status would ever match the word "Mounted".
bool statusIs(const QString& status, QLatin1StringView word)
{
    return status.toLower() == word;
}

} // namespace

// MARK: file system

namespace HyperDeckFileSystems {

// fromRawValue searches this list, so a file system missing from it could be written by rawValue
// but not read back.
const std::vector<HyperDeckFileSystem>& allCases()
{
    static const std::vector<HyperDeckFileSystem> cases{HyperDeckFileSystem::exFAT, HyperDeckFileSystem::hfsPlus};
    return cases;
}

// The stored form, which fromRawValue must find again. It differs from the form sent to the
// recorder: "hfsPlus" here is "HFS+" in protocolName.
QString rawValue(HyperDeckFileSystem fileSystem)
{
    switch (fileSystem) {
    case HyperDeckFileSystem::exFAT:
        return QStringLiteral("exFAT");
    case HyperDeckFileSystem::hfsPlus:
        return QStringLiteral("hfsPlus");
    }
    // The switch has no default, so a compiler can warn when a new enumerator lacks a case.
    // Getting here with such a value is undefined behaviour, not an empty result.
    Q_UNREACHABLE();
    return {};
}

std::optional<HyperDeckFileSystem> fromRawValue(const QString& text)
{
    // The match is exact, letter case included: "exFAT" is found, "exfat" gives no value.
    for (HyperDeckFileSystem fileSystem : allCases()) {
        if (rawValue(fileSystem) == text)
            return fileSystem;
    }
    return std::nullopt;
}

// HyperDeckCommandEncoder::prepareFormat puts this text into the format command, so its spelling
// is part of the protocol and must not be changed for display.
QString protocolName(HyperDeckFileSystem fileSystem)
{
    switch (fileSystem) {
    case HyperDeckFileSystem::exFAT:
        return QStringLiteral("exFAT");
    case HyperDeckFileSystem::hfsPlus:
        return QStringLiteral("HFS+");
    }
    Q_UNREACHABLE();
    return {};
}

// Text for people, in German like the other messages; it is neither sent nor read back.
QString displayName(HyperDeckFileSystem fileSystem)
{
    switch (fileSystem) {
    case HyperDeckFileSystem::exFAT:
        return QStringLiteral("exFAT (Mac und Windows)");
    case HyperDeckFileSystem::hfsPlus:
        return QStringLiteral("HFS+ (nur Mac)");
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace HyperDeckFileSystems

// MARK: device

QJsonObject HyperDeckDevice::toJson() const
{
    // The cast to qint64 matters where std::int64_t is long: QJsonValue takes int, qint64 and
    // double, and a plain long would be ambiguous between them.
    return {
        {QStringLiteral("protocolVersion"), protocolVersion},
        {QStringLiteral("model"), model},
        {QStringLiteral("uniqueId"), uniqueId},
        {QStringLiteral("softwareVersion"), softwareVersion},
        {QStringLiteral("name"), name},
        {QStringLiteral("slotCount"), qint64(slotCount)},
    };
}

// The caller passes in where, the place of this value in the document, and it goes to the reader
// together with the value.
HyperDeckDevice HyperDeckDevice::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader reader(value, where);
    HyperDeckDevice device;
    device.protocolVersion = reader.string(QStringLiteral("protocolVersion"));
    device.model = reader.string(QStringLiteral("model"));
    device.uniqueId = reader.string(QStringLiteral("uniqueId"));
    device.softwareVersion = reader.string(QStringLiteral("softwareVersion"));
    device.name = reader.string(QStringLiteral("name"));
    device.slotCount = reader.int64(QStringLiteral("slotCount"));
    return device;
}

bool operator==(const HyperDeckDevice& a, const HyperDeckDevice& b)
{
    // Texts are compared with canonicallyEqual because QString's own == goes by code units, and
    // there "é" as one character differs from "e" with a combining accent. A defaulted operator
    // would bring that difference back.
    return canonicallyEqual(a.protocolVersion, b.protocolVersion) && canonicallyEqual(a.model, b.model)
        && canonicallyEqual(a.uniqueId, b.uniqueId) && canonicallyEqual(a.softwareVersion, b.softwareVersion)
        && canonicallyEqual(a.name, b.name) && a.slotCount == b.slotCount;
}

// MARK: slot

HyperDeckSlot HyperDeckSlot::withId(std::int64_t id)
{
    // Everything but the id keeps its default, as for a slot about which nothing else is known
    // yet.
    HyperDeckSlot slot;
    slot.id = id;
    return slot;
}

bool HyperDeckSlot::isMounted() const
{
    return statusIs(status, QLatin1StringView("mounted"));
}

std::optional<double> HyperDeckSlot::usedFraction() const
{
    // Sizes that make no sense give no value. This also rules out a division by zero and keeps the
    // result between 0 and 1: a remaining size equal to the total gives 0, a remaining size of 0
    // gives 1.
    if (totalSize <= 0 || remainingSize < 0 || remainingSize > totalSize)
        return std::nullopt;
    // Both sides become double before dividing, since an integer division would give 0 for
    // anything but a full slot. A total of 1000 with 250 remaining gives 750 / 1000 = 0.75.
    return double(totalSize - remainingSize) / double(totalSize);
}

QJsonObject HyperDeckSlot::toJson() const
{
    return {
        {QStringLiteral("id"), qint64(id)},
        {QStringLiteral("status"), status},
        {QStringLiteral("volumeName"), volumeName},
        {QStringLiteral("deviceName"), deviceName},
        {QStringLiteral("videoFormat"), videoFormat},
        {QStringLiteral("recordingTime"), qint64(recordingTime)},
        {QStringLiteral("remainingSize"), qint64(remainingSize)},
        {QStringLiteral("totalSize"), qint64(totalSize)},
        {QStringLiteral("blocked"), blocked},
    };
}

HyperDeckSlot HyperDeckSlot::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader reader(value, where);
    HyperDeckSlot slot;
    slot.id = reader.int64(QStringLiteral("id"));
    slot.status = reader.string(QStringLiteral("status"));
    slot.volumeName = reader.string(QStringLiteral("volumeName"));
    slot.deviceName = reader.string(QStringLiteral("deviceName"));
    slot.videoFormat = reader.string(QStringLiteral("videoFormat"));
    slot.recordingTime = reader.int64(QStringLiteral("recordingTime"));
    slot.remainingSize = reader.int64(QStringLiteral("remainingSize"));
    slot.totalSize = reader.int64(QStringLiteral("totalSize"));
    slot.blocked = reader.boolean(QStringLiteral("blocked"));
    return slot;
}

bool operator==(const HyperDeckSlot& a, const HyperDeckSlot& b)
{
    // The sizes and the recording time take part, so a slot that has merely lost some free space
    // compares as different.
    return a.id == b.id && canonicallyEqual(a.status, b.status) && canonicallyEqual(a.volumeName, b.volumeName)
        && canonicallyEqual(a.deviceName, b.deviceName) && canonicallyEqual(a.videoFormat, b.videoFormat)
        && a.recordingTime == b.recordingTime && a.remainingSize == b.remainingSize && a.totalSize == b.totalSize
        && a.blocked == b.blocked;
}

// MARK: disk entry

QJsonObject HyperDeckDiskEntry::toJson() const
{
    return {
        {QStringLiteral("id"), qint64(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("fileFormat"), fileFormat},
        {QStringLiteral("videoFormat"), videoFormat},
        {QStringLiteral("durationTimecode"), durationTimecode},
    };
}

HyperDeckDiskEntry HyperDeckDiskEntry::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader reader(value, where);
    // The values are given by position, so the reads must follow the order of the fields. Four of
    // the five are texts, and two of them swapped would still compile.
    return {reader.int64(QStringLiteral("id")), reader.string(QStringLiteral("name")),
            reader.string(QStringLiteral("fileFormat")), reader.string(QStringLiteral("videoFormat")),
            reader.string(QStringLiteral("durationTimecode"))};
}

bool operator==(const HyperDeckDiskEntry& a, const HyperDeckDiskEntry& b)
{
    return a.id == b.id && canonicallyEqual(a.name, b.name) && canonicallyEqual(a.fileFormat, b.fileFormat)
        && canonicallyEqual(a.videoFormat, b.videoFormat) && canonicallyEqual(a.durationTimecode, b.durationTimecode);
}

// MARK: transport

bool HyperDeckTransport::isPlaying() const
{
    return statusIs(status, QLatin1StringView("play"));
}

bool HyperDeckTransport::isRecording() const
{
    return statusIs(status, QLatin1StringView("record"));
}

bool HyperDeckTransport::isStopped() const
{
    // The three status tests do not cover every case: with a status such as "preview" all of them
    // are false, so a transport that is not playing need not be stopped.
    return statusIs(status, QLatin1StringView("stopped"));
}

QJsonObject HyperDeckTransport::toJson() const
{
    QJsonObject object{
        {QStringLiteral("status"), status},
        {QStringLiteral("speed"), qint64(speed)},
        {QStringLiteral("displayTimecode"), displayTimecode},
        {QStringLiteral("timecode"), timecode},
        {QStringLiteral("videoFormat"), videoFormat},
        {QStringLiteral("loop"), loop},
        {QStringLiteral("singleClip"), singleClip},
    };
    // An unknown slot or clip leaves its key out, instead of writing a number that could be taken
    // for a real id.
    if (slotId)
        object.insert(QStringLiteral("slotId"), qint64(*slotId));
    if (clipId)
        object.insert(QStringLiteral("clipId"), qint64(*clipId));
    return object;
}

HyperDeckTransport HyperDeckTransport::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader reader(value, where);
    HyperDeckTransport transport;
    transport.status = reader.string(QStringLiteral("status"));
    transport.speed = reader.int64(QStringLiteral("speed"));
    // The counterpart of the keys left out by toJson: these two are read as optional, so an
    // unknown id is still unknown after a round trip and does not turn into 0.
    transport.slotId = reader.optionalInteger<std::int64_t>(QStringLiteral("slotId"));
    transport.clipId = reader.optionalInteger<std::int64_t>(QStringLiteral("clipId"));
    transport.displayTimecode = reader.string(QStringLiteral("displayTimecode"));
    transport.timecode = reader.string(QStringLiteral("timecode"));
    transport.videoFormat = reader.string(QStringLiteral("videoFormat"));
    transport.loop = reader.boolean(QStringLiteral("loop"));
    transport.singleClip = reader.boolean(QStringLiteral("singleClip"));
    return transport;
}

bool operator==(const HyperDeckTransport& a, const HyperDeckTransport& b)
{
    // Two unknown ids count as equal, while an unknown one differs from any number, 0 included.
    return canonicallyEqual(a.status, b.status) && a.speed == b.speed && a.slotId == b.slotId && a.clipId == b.clipId
        && canonicallyEqual(a.displayTimecode, b.displayTimecode) && canonicallyEqual(a.timecode, b.timecode)
        && canonicallyEqual(a.videoFormat, b.videoFormat) && a.loop == b.loop && a.singleClip == b.singleClip;
}

// MARK: snapshot

std::optional<HyperDeckSlot> HyperDeckSnapshot::activeSlot() const
{
    if (!transport.slotId)
        return std::nullopt;
    // The transport only names a slot by its id, so the slot is looked up on each call and
    // returned as a copy. Changing the result does not change the snapshot.
    for (const HyperDeckSlot& slot : slotList) {
        if (slot.id == *transport.slotId)
            return slot;
    }
    // The transport can name a slot that the list does not hold; that gives no value, just as when
    // it names none.
    return std::nullopt;
}

QJsonObject HyperDeckSnapshot::toJson() const
{
    // JSON object keys are texts, so each slot number is written in decimal: the entries of slot 2
    // go under "2".
    QJsonObject disks;
    for (const auto& [slotId, entries] : diskContents)
        disks.insert(QString::number(slotId), jsonArrayOf(entries));

    QJsonObject object{
        {QStringLiteral("slots"), jsonArrayOf(slotList)},
        {QStringLiteral("clips"), jsonArrayOf(clips)},
        {QStringLiteral("diskContents"), disks},
        {QStringLiteral("transport"), transport.toJson()},
        {QStringLiteral("remoteEnabled"), remoteEnabled},
    };
    // An unknown device is left out altogether, so that reading the object back does not produce a
    // device with empty fields.
    if (device)
        object.insert(QStringLiteral("device"), device->toJson());
    return object;
}

HyperDeckSnapshot HyperDeckSnapshot::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader reader(value, where);
    HyperDeckSnapshot snapshot;
    // The device is the one part read as optional, matching the writer, which leaves it out when
    // unknown.
    snapshot.device = reader.optional(QStringLiteral("device"), &HyperDeckDevice::fromJson);
    snapshot.slotList = reader.list(QStringLiteral("slots"), &HyperDeckSlot::fromJson);
    snapshot.clips = reader.list(QStringLiteral("clips"), &HyperDeckClip::fromJson);

    const JsonObjectReader disks = reader.object(QStringLiteral("diskContents"));
    for (auto it = disks.raw().begin(); it != disks.raw().end(); ++it) {
        // Turns the key back into the slot number. A key that is no number, such as "a", rejects
        // the whole snapshot with an error that names it, so that no disk list is dropped
        // silently.
        const auto slotId = parseStrictInteger(it.key());
        if (!slotId)
            throw JsonReadError(Message(QStringLiteral("„diskContents.%@“ ist keine Einschubnummer"), {it.key()}));
        snapshot.diskContents[*slotId] = disks.list(it.key(), &HyperDeckDiskEntry::fromJson);
    }

    // Unlike the device, the transport is written every time and so is asked for as required.
    snapshot.transport = HyperDeckTransport::fromJson(reader.required(QStringLiteral("transport")), QStringLiteral("transport"));
    snapshot.remoteEnabled = reader.boolean(QStringLiteral("remoteEnabled"));
    return snapshot;
}

bool operator==(const HyperDeckSnapshot& a, const HyperDeckSnapshot& b)
{
    // An absent device differs from one that is present with default fields. Slots and disk
    // entries are compared through the operators above, so texts inside them follow the same
    // canonical rule.
    return a.device == b.device && a.slotList == b.slotList && a.clips == b.clips && a.diskContents == b.diskContents
        && a.transport == b.transport && a.remoteEnabled == b.remoteEnabled;
}

} // namespace velvorn
