#pragma once

#include "BlockProtocol/VideohubProtocolParser.h"
#include "Models/IdSortedList.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace velvorn {

// Whether a button picks a source or a destination on the router. `other` stands for
// any word the panel reports that is neither; it is never sent to a panel.
enum class PanelButtonKind { source, destination, other };

inline constexpr std::array<PanelButtonKind, 3> allPanelButtonKinds{
    PanelButtonKind::source, PanelButtonKind::destination, PanelButtonKind::other};

// The word on the wire and in JSON: "Source", "Destination", "?". Also the kind's id.
QString rawValue(PanelButtonKind kind);
QString displayName(PanelButtonKind kind);
// Exactly one of the three raw values, or nothing.
std::optional<PanelButtonKind> panelButtonKindFromRawValue(const QString& raw);
// Whatever the panel reports: anything but "Source" or "Destination" is `other`.
PanelButtonKind panelButtonKindFromRawLine(const QString& line);

// The four router levels SDI A to SDI D on which a button can hold a port.
enum class PanelLevel { a, b, c, d };

inline constexpr std::array<PanelLevel, 4> allPanelLevels{PanelLevel::a, PanelLevel::b, PanelLevel::c,
                                                          PanelLevel::d};

// "a" to "d"; also the level's id.
QString rawValue(PanelLevel level);
// "SDI A" to "SDI D".
QString displayName(PanelLevel level);
// "BUTTON SDI_A" to "BUTTON SDI_D": the header of the level's port block.
QString blockName(PanelLevel level);
std::optional<PanelLevel> panelLevelFromRawValue(const QString& raw);

struct PanelDevice {
    QString model;
    QString label;
    QString hostname;
    QString uniqueId;
    std::int64_t inputCount = 0;
    std::int64_t inputsAcross = 0;
    std::int64_t inputsDown = 0;
    std::int64_t outputCount = 0;
    QString operationMode;

    QJsonObject toJson() const;
    static PanelDevice fromJson(const QJsonValue& value, const QString& where);

    friend bool operator==(const PanelDevice& a, const PanelDevice& b);
};

struct PanelSettings {
    std::int64_t takeMode = 0;
    std::int64_t backlight = 0;
    std::int64_t destinationBacklight = 0;
    QString controlMode;

    QJsonObject toJson() const;
    static PanelSettings fromJson(const QJsonValue& value, const QString& where);

    friend bool operator==(const PanelSettings& a, const PanelSettings& b);
};

// The router the panel controls, as the panel reports it.
struct PanelRouterLink {
    QString address;
    std::int64_t port = 9990;
    QString status;

    // The panel reports "connected" in any letter case.
    bool isConnected() const;

    QJsonObject toJson() const;
    static PanelRouterLink fromJson(const QJsonValue& value, const QString& where);

    friend bool operator==(const PanelRouterLink& a, const PanelRouterLink& b);
};

// One button; `index` is its number as the panel reports it and its identity.
// A port or remote value of -1 means none.
struct PanelButton {
    std::int64_t index = 0;
    PanelButtonKind kind = PanelButtonKind::source;
    QString label;
    std::int64_t portA = -1;
    std::int64_t portB = -1;
    std::int64_t portC = -1;
    std::int64_t portD = -1;
    std::int64_t remote = -1;

    std::int64_t id() const { return index; }
    std::int64_t port(PanelLevel level) const;
    std::int64_t& port(PanelLevel level);
    // Some level holds a port (0 or more); `remote` plays no part.
    bool isAssigned() const;

    QJsonObject toJson() const;
    static PanelButton fromJson(const QJsonValue& value, const QString& where);

    friend bool operator==(const PanelButton& a, const PanelButton& b);
};

namespace PanelStateBuilder {

// One field of one button, as a line of a button block sets it.
struct ButtonChange {
    enum class Field { kind, label, remote, port };

    Field field = Field::label;
    PanelLevel level = PanelLevel::a;               // port: the level it sets
    PanelButtonKind kind = PanelButtonKind::source; // kind
    QString label{};                                // label
    std::int64_t number = -1;                       // remote, port

    // Tells whether that changed the button.
    bool applyTo(PanelButton& button) const;
};

using ButtonChanges = IdSortedList::Changes<ButtonChange>;

} // namespace PanelStateBuilder

// Everything known about one panel.
struct PanelSnapshot {
    std::optional<PanelDevice> device;
    PanelSettings settings;
    PanelRouterLink router;
    ChunkedList<PanelButton> buttons; // ascending by index after every merge

    // The snapshot with `blocks` merged in order; blocks with other headers change nothing.
    // The receiver is not changed; its buttons are first put in ascending order.
    PanelSnapshot applying(const std::vector<VideohubBlock>& blocks) const;
    // The same merge in place, for buttons already ascending by index (as the empty
    // snapshot and every merge leave them). Costs what the blocks' lines change. Tells
    // whether the snapshot changed.
    bool apply(const std::vector<VideohubBlock>& blocks);

    // Received blocks read once, so that they can be merged into more than one snapshot
    // without reading their lines again.
    struct Change {
        // Device, settings and network blocks in the order received, read on each merge.
        std::vector<VideohubBlock> otherBlocks;
        // The lines of the button blocks, in the order of IdSortedList::sortById.
        PanelStateBuilder::ButtonChanges buttons;
    };
    static Change changeOf(const std::vector<VideohubBlock>& blocks);
    // Merging a change gives what merging its blocks gives, and tells the same.
    bool apply(const Change& change);

    QJsonObject toJson() const;
    static PanelSnapshot fromJson(const QJsonValue& value, const QString& where = QStringLiteral("Panel"));

    friend bool operator==(const PanelSnapshot& a, const PanelSnapshot& b);
};

} // namespace velvorn
