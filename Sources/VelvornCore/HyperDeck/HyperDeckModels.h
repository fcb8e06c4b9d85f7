#pragma once

#include "HyperDeck/HyperDeckClipList.h"
#include "HyperDeck/HyperDeckProtocol.h"
#include "Models/IdSortedList.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace velvorn {

// The two file systems a slot can be formatted with. The raw value is what is stored;
// the protocol word goes on the wire.
enum class HyperDeckFileSystem { exFAT, hfsPlus };

namespace HyperDeckFileSystems {
const std::vector<HyperDeckFileSystem>& allCases();
QString rawValue(HyperDeckFileSystem fileSystem);
// Exact, case-sensitive match of the raw value.
std::optional<HyperDeckFileSystem> fromRawValue(const QString& rawValue);
QString protocolName(HyperDeckFileSystem fileSystem);
QString displayName(HyperDeckFileSystem fileSystem);
} // namespace HyperDeckFileSystems

struct HyperDeckDevice {
    QString protocolVersion;
    QString model;
    QString uniqueId;
    QString softwareVersion;
    QString name;
    std::int64_t slotCount = 0;

    QJsonObject toJson() const;
    static HyperDeckDevice fromJson(const QJsonValue& value, const QString& where);
    friend bool operator==(const HyperDeckDevice& a, const HyperDeckDevice& b);
};

struct HyperDeckSlot {
    std::int64_t id = 0;
    QString status;
    QString volumeName;
    QString deviceName;
    QString videoFormat;
    std::int64_t recordingTime = 0; // seconds left
    std::int64_t remainingSize = 0;
    std::int64_t totalSize = 0;
    bool blocked = false;

    static HyperDeckSlot withId(std::int64_t id);

    bool isMounted() const;
    // Share of the disk in use, 0 to 1; none when the sizes do not make sense.
    std::optional<double> usedFraction() const;

    QJsonObject toJson() const;
    static HyperDeckSlot fromJson(const QJsonValue& value, const QString& where);
    friend bool operator==(const HyperDeckSlot& a, const HyperDeckSlot& b);
};

struct HyperDeckDiskEntry {
    std::int64_t id = 0;
    QString name;
    QString fileFormat;
    QString videoFormat;
    QString durationTimecode;

    QJsonObject toJson() const;
    static HyperDeckDiskEntry fromJson(const QJsonValue& value, const QString& where);
    friend bool operator==(const HyperDeckDiskEntry& a, const HyperDeckDiskEntry& b);
};

struct HyperDeckTransport {
    QString status;
    std::int64_t speed = 0;
    std::optional<std::int64_t> slotId;
    std::optional<std::int64_t> clipId;
    QString displayTimecode;
    QString timecode;
    QString videoFormat;
    bool loop = false;
    bool singleClip = false;

    bool isPlaying() const;
    bool isRecording() const;
    bool isStopped() const;

    QJsonObject toJson() const;
    static HyperDeckTransport fromJson(const QJsonValue& value, const QString& where);
    friend bool operator==(const HyperDeckTransport& a, const HyperDeckTransport& b);
};

using HyperDeckDiskContents = std::map<std::int64_t, std::vector<HyperDeckDiskEntry>>;

// Everything known about one recorder.
struct HyperDeckSnapshot {
    std::optional<HyperDeckDevice> device;
    // "slots" in JSON and in the protocol; Qt reserves the plain word as a macro.
    ChunkedList<HyperDeckSlot> slotList; // ascending by id
    HyperDeckClipList clips; // in the recorder's order
    HyperDeckDiskContents diskContents;
    HyperDeckTransport transport;
    bool remoteEnabled = false;

    // The slot the transport is on, when it is known.
    std::optional<HyperDeckSlot> activeSlot() const;

    // Merges replies by their code (see HyperDeckStateBuilder). The receiver is not
    // changed; a slot list that a reply merges into is first put in ascending order.
    HyperDeckSnapshot applying(const HyperDeckResponse& response) const;
    HyperDeckSnapshot applying(const std::vector<HyperDeckResponse>& responses) const;
    // The same merges in place, for a slot list ascending by id with each id once (as the
    // empty snapshot and every merge leave it); tell whether the snapshot changed. Cost
    // what the replies carry, not what the snapshot holds.
    bool apply(const HyperDeckResponse& response);
    bool apply(const std::vector<HyperDeckResponse>& responses);

    // Received replies read once, so that they can be merged into more than one snapshot
    // without reading their slot replies again.
    struct Change {
        // The other replies merging reads, in the order received, read on each merge.
        std::vector<HyperDeckResponse> otherResponses;
        // The clip list of the last clip-list reply, read once: each one replaces the whole list.
        std::optional<HyperDeckClipList> clips;
        // The fields of the slot replies by slot id, in the order of IdSortedList::sortById.
        IdSortedList::Changes<std::map<QString, QString>> slotFields;
    };
    static Change changeOf(const std::vector<HyperDeckResponse>& responses);
    // Merging a change gives what merging its replies gives, and tells the same.
    bool apply(const Change& change);

    // Whether merging reads replies with this code at all ("200 ok" it does not).
    static bool mergesCode(std::int64_t code);

    QJsonObject toJson() const;
    // Throws JsonReadError; nothing partial is produced.
    static HyperDeckSnapshot fromJson(const QJsonValue& value, const QString& where = QStringLiteral("HyperDeck"));
    friend bool operator==(const HyperDeckSnapshot& a, const HyperDeckSnapshot& b);

private:
    bool applyOtherThanSlots(const HyperDeckResponse& response);
};

} // namespace velvorn
