/*
 * Converts a panel's state between wire words, JSON and in-memory values, and merges received
 * blocks into it. changeOf splits the blocks into device, settings and network blocks on one side
 * and a sorted list of button changes on the other; apply then merges both parts through
 * PanelStateBuilder and tells whether anything differs. That answer rests on the equality
 * operators defined here, which compare texts with canonicallyEqual. Each toJson writes the keys
 * its fromJson reads, and `where` carries the path used in error texts.
 */
#include "Panel/PanelModels.h"

#include "Json/JsonObjectReader.h"
#include "Panel/PanelStateBuilder.h"
#include "Text/CanonicalText.h"
#include "BlockProtocol/VideohubProtocolParser.h"

#include <algorithm>
#include <utility>

namespace velvorn {

QString rawValue(PanelButtonKind kind)
{
    // `other` leaves by break for the final return, so every path yields a word.
    switch (kind) {
    case PanelButtonKind::source:
        return QStringLiteral("Source");
    case PanelButtonKind::destination:
        return QStringLiteral("Destination");
    case PanelButtonKind::other:
        break;
    }
    return QStringLiteral("?");
}

QString displayName(PanelButtonKind kind)
{
    switch (kind) {
    case PanelButtonKind::source:
        return QStringLiteral("Quelle");
    case PanelButtonKind::destination:
        return QStringLiteral("Ziel");
    case PanelButtonKind::other:
        break;
    }
    return QStringLiteral("Unbekannt");
}

std::optional<PanelButtonKind> panelButtonKindFromRawValue(const QString& raw)
{
    // The match is exact: "source" in lower case gives nothing, while "?" gives `other`, so a
    // button of that kind survives being written to JSON and read again.
    for (const PanelButtonKind kind : allPanelButtonKinds) {
        if (rawValue(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

PanelButtonKind panelButtonKindFromRawLine(const QString& line)
{
    // The reported word itself is not kept: a button reported as "Foo" becomes `other` and is
    // written to JSON as "?".
    if (line == rawValue(PanelButtonKind::source))
        return PanelButtonKind::source;
    if (line == rawValue(PanelButtonKind::destination))
        return PanelButtonKind::destination;
    return PanelButtonKind::other;
}

QString rawValue(PanelLevel level)
{
    switch (level) {
    case PanelLevel::a:
        return QStringLiteral("a");
    case PanelLevel::b:
        return QStringLiteral("b");
    case PanelLevel::c:
        return QStringLiteral("c");
    case PanelLevel::d:
        break;
    }
    return QStringLiteral("d");
}

QString displayName(PanelLevel level)
{
    return QStringLiteral("SDI ") + rawValue(level).toUpper();
}

QString blockName(PanelLevel level)
{
    // Serves both directions, as the header of a sent port block and as the one
    // collectButtonChanges looks for. Level c gives "BUTTON SDI_C".
    return QStringLiteral("BUTTON SDI_") + rawValue(level).toUpper();
}

std::optional<PanelLevel> panelLevelFromRawValue(const QString& raw)
{
    // Letter case counts: "b" finds the level, "B" finds nothing.
    for (const PanelLevel level : allPanelLevels) {
        if (rawValue(level) == raw)
            return level;
    }
    return std::nullopt;
}

// MARK: PanelDevice

QJsonObject PanelDevice::toJson() const
{
    // The casts select QJsonValue's qint64 constructor; on platforms where std::int64_t is long,
    // the plain value would be ambiguous between the numeric constructors.
    return QJsonObject{
        {QStringLiteral("model"), model},
        {QStringLiteral("label"), label},
        {QStringLiteral("hostname"), hostname},
        {QStringLiteral("uniqueId"), uniqueId},
        {QStringLiteral("inputCount"), qint64(inputCount)},
        {QStringLiteral("inputsAcross"), qint64(inputsAcross)},
        {QStringLiteral("inputsDown"), qint64(inputsDown)},
        {QStringLiteral("outputCount"), qint64(outputCount)},
        {QStringLiteral("operationMode"), operationMode},
    };
}

PanelDevice PanelDevice::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    // The values are assigned by position, so they must keep the order in which PanelDevice
    // declares its fields. Swapping two texts or two numbers would still compile.
    return PanelDevice{
        r.string(QStringLiteral("model")),
        r.string(QStringLiteral("label")),
        r.string(QStringLiteral("hostname")),
        r.string(QStringLiteral("uniqueId")),
        r.int64(QStringLiteral("inputCount")),
        r.int64(QStringLiteral("inputsAcross")),
        r.int64(QStringLiteral("inputsDown")),
        r.int64(QStringLiteral("outputCount")),
        r.string(QStringLiteral("operationMode")),
    };
}

bool operator==(const PanelDevice& a, const PanelDevice& b)
{
    // PanelSnapshot::apply detects a change through this comparison; a field missing here could
    // change without being reported. The same holds for the settings and router operators.
    return canonicallyEqual(a.model, b.model) && canonicallyEqual(a.label, b.label)
        && canonicallyEqual(a.hostname, b.hostname) && canonicallyEqual(a.uniqueId, b.uniqueId)
        && a.inputCount == b.inputCount && a.inputsAcross == b.inputsAcross && a.inputsDown == b.inputsDown
        && a.outputCount == b.outputCount && canonicallyEqual(a.operationMode, b.operationMode);
}

// MARK: PanelSettings

QJsonObject PanelSettings::toJson() const
{
    return QJsonObject{
        {QStringLiteral("takeMode"), qint64(takeMode)},
        {QStringLiteral("backlight"), qint64(backlight)},
        {QStringLiteral("destinationBacklight"), qint64(destinationBacklight)},
        {QStringLiteral("controlMode"), controlMode},
    };
}

PanelSettings PanelSettings::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    return PanelSettings{
        r.int64(QStringLiteral("takeMode")),
        r.int64(QStringLiteral("backlight")),
        r.int64(QStringLiteral("destinationBacklight")),
        r.string(QStringLiteral("controlMode")),
    };
}

bool operator==(const PanelSettings& a, const PanelSettings& b)
{
    return a.takeMode == b.takeMode && a.backlight == b.backlight && a.destinationBacklight == b.destinationBacklight
        && canonicallyEqual(a.controlMode, b.controlMode);
}

// MARK: PanelRouterLink

bool PanelRouterLink::isConnected() const
{
    // "Connected" and "CONNECTED" both match. The empty status of a fresh link counts as not
    // connected.
    return status.toLower() == QStringLiteral("connected");
}

QJsonObject PanelRouterLink::toJson() const
{
    return QJsonObject{
        {QStringLiteral("address"), address},
        {QStringLiteral("port"), qint64(port)},
        {QStringLiteral("status"), status},
    };
}

PanelRouterLink PanelRouterLink::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    return PanelRouterLink{
        r.string(QStringLiteral("address")),
        r.int64(QStringLiteral("port")),
        r.string(QStringLiteral("status")),
    };
}

bool operator==(const PanelRouterLink& a, const PanelRouterLink& b)
{
    return canonicallyEqual(a.address, b.address) && a.port == b.port && canonicallyEqual(a.status, b.status);
}

// MARK: PanelButton

namespace {

// The one place that maps a level to its field, for reading and for writing.
template <typename Button>
auto& portField(Button& button, PanelLevel level)
{
    // Button is deduced as const or non-const, so auto& becomes a read-only or a writable
    // reference and both port() overloads share this switch. Level d leaves by break for the final
    // return.
    switch (level) {
    case PanelLevel::a:
        return button.portA;
    case PanelLevel::b:
        return button.portB;
    case PanelLevel::c:
        return button.portC;
    case PanelLevel::d:
        break;
    }
    return button.portD;
}

} // namespace

std::int64_t PanelButton::port(PanelLevel level) const
{
    return portField(*this, level);
}

std::int64_t& PanelButton::port(PanelLevel level)
{
    // The reference points into this button, which lets ButtonChange::applyTo exchange the port in
    // place. It must not outlive the button.
    return portField(*this, level);
}

bool PanelButton::isAssigned() const
{
    // Port 0 is a real port, hence >= 0: the ports -1, 0, -1, -1 count as assigned, four times -1
    // does not.
    return std::any_of(allPanelLevels.begin(), allPanelLevels.end(),
                       [this](PanelLevel level) { return port(level) >= 0; });
}

QJsonObject PanelButton::toJson() const
{
    return QJsonObject{
        {QStringLiteral("index"), qint64(index)},
        {QStringLiteral("kind"), rawValue(kind)},
        {QStringLiteral("label"), label},
        {QStringLiteral("portA"), qint64(portA)},
        {QStringLiteral("portB"), qint64(portB)},
        {QStringLiteral("portC"), qint64(portC)},
        {QStringLiteral("portD"), qint64(portD)},
        {QStringLiteral("remote"), qint64(remote)},
    };
}

PanelButton PanelButton::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    const QString kindText = r.string(QStringLiteral("kind"));
    const std::optional<PanelButtonKind> kind = panelButtonKindFromRawValue(kindText);
    // JSON is read more strictly than the panel's lines: a kind of "Foo" is an error here, whereas
    // the panel's "Foo" becomes `other`.
    if (!kind)
        throw JsonReadError(Message(QStringLiteral("„%1$@.kind“ hat den unbekannten Wert „%2$@“"), {where, kindText}));
    return PanelButton{
        r.int64(QStringLiteral("index")),
        *kind,
        r.string(QStringLiteral("label")),
        r.int64(QStringLiteral("portA")),
        r.int64(QStringLiteral("portB")),
        r.int64(QStringLiteral("portC")),
        r.int64(QStringLiteral("portD")),
        r.int64(QStringLiteral("remote")),
    };
}

bool operator==(const PanelButton& a, const PanelButton& b)
{
    return a.index == b.index && a.kind == b.kind && canonicallyEqual(a.label, b.label) && a.portA == b.portA
        && a.portB == b.portB && a.portC == b.portC && a.portD == b.portD && a.remote == b.remote;
}

// MARK: PanelSnapshot

PanelSnapshot PanelSnapshot::applying(const std::vector<VideohubBlock>& blocks) const
{
    // Works on a copy. The in-place merge needs ascending buttons, which a snapshot filled by
    // fromJson does not promise, so the copy is sorted before anything is merged.
    PanelSnapshot next = *this;
    IdSortedList::sortStably(next.buttons, [](const PanelButton& button) { return button.index; });
    next.apply(blocks);
    return next;
}

bool PanelSnapshot::apply(const std::vector<VideohubBlock>& blocks)
{
    return apply(changeOf(blocks));
}

PanelSnapshot::Change PanelSnapshot::changeOf(const std::vector<VideohubBlock>& blocks)
{
    // Button changes of all blocks are merged once, in the order received; the other
    // blocks do not touch the buttons.
    Change change;
    for (const VideohubBlock& block : blocks) {
        const QString& header = block.header;
        // Only these three headers reach otherBlocks, and apply relies on it: its last branch
        // takes whatever is left as NETWORK. A header that is no button block either adds nothing
        // in collectButtonChanges, so the block drops out here.
        if (header == QLatin1String("SMART DEVICE") || header == QLatin1String("SETTINGS")
            || header == QLatin1String("NETWORK"))
            change.otherBlocks.push_back(block);
        else
            PanelStateBuilder::collectButtonChanges(block, change.buttons);
    }
    // Lines for buttons 7, 2 and 7 arrive in that order, but mergeButtons takes the changes sorted
    // by index. Code that fills a Change in another way has to sort it as well.
    IdSortedList::sortById(change.buttons);
    return change;
}

namespace {

// Stores `value` as received; tells whether it reads differently from what `field` held.
template <typename T>
bool storeTelling(T& field, T value)
{
    // The comparison must come before the move, which overwrites the old value. The new value is
    // stored even if it counts as equal, because texts that read the same can still differ in
    // their code units.
    const bool changed = !(field == value);
    field = std::move(value);
    return changed;
}

} // namespace

bool PanelSnapshot::apply(const Change& change)
{
    bool changed = false;
    // Each block is read against the state left by the one before. If a first SETTINGS block sets
    // the backlight and a second names only the take mode, both values stay.
    for (const VideohubBlock& block : change.otherBlocks) {
        const QString& header = block.header;
        // In all three branches `|| changed` stands last, so the store runs even when an earlier
        // block has already changed something; put first, it would short-circuit and skip the
        // store. The std::optional wrapper is needed because storeTelling deduces one type from
        // both arguments.
        if (header == QLatin1String("SMART DEVICE"))
            changed = storeTelling(device, std::optional(PanelStateBuilder::device(block))) || changed;
        else if (header == QLatin1String("SETTINGS"))
            changed = storeTelling(settings, PanelStateBuilder::settings(block, settings)) || changed;
        else
            changed = storeTelling(router, PanelStateBuilder::router(block, router)) || changed;
    }
    // The merge comes first for the same reason: with changed set to true by a SETTINGS block, the
    // buttons must still be merged.
    return PanelStateBuilder::mergeButtons(buttons, change.buttons) || changed;
}

QJsonObject PanelSnapshot::toJson() const
{
    QJsonObject object{
        {QStringLiteral("settings"), settings.toJson()},
        {QStringLiteral("router"), router.toJson()},
        {QStringLiteral("buttons"), jsonArrayOf(buttons)},
    };
    // An unknown device leaves the key out altogether, and fromJson reads that key as optional.
    if (device)
        object.insert(QStringLiteral("device"), device->toJson());
    return object;
}

PanelSnapshot PanelSnapshot::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    PanelSnapshot snapshot;
    snapshot.device = r.optional(QStringLiteral("device"), &PanelDevice::fromJson);
    // The path grows with the nesting: with the default `where`, problems inside the settings are
    // reported under "Panel.settings".
    snapshot.settings = PanelSettings::fromJson(r.required(QStringLiteral("settings")), where + QStringLiteral(".settings"));
    snapshot.router = PanelRouterLink::fromJson(r.required(QStringLiteral("router")), where + QStringLiteral(".router"));
    // The buttons are not sorted here. Use applying() on such a snapshot unless they are known to
    // ascend by index, since apply() takes that order for granted.
    snapshot.buttons = r.list(QStringLiteral("buttons"), PanelButton::fromJson);
    return snapshot;
}

bool operator==(const PanelSnapshot& a, const PanelSnapshot& b)
{
    // A snapshot without a device differs from one whose device has only empty fields, so the
    // first SMART DEVICE block counts as a change whatever it contains.
    return a.device == b.device && a.settings == b.settings && a.router == b.router && a.buttons == b.buttons;
}

} // namespace velvorn
