/*
 * Reads the lines of received blocks into panel values and merges button changes into the button
 * list. Blocks of "Key: value" lines become a map from which device, settings and router are
 * built; button blocks hold indexed lines, which become ButtonChange entries.
 * PanelSnapshot::changeOf gathers and sorts these entries before mergeButtons applies them.
 * Unreadable input raises no error here: the line is skipped or a fallback takes the value's
 * place.
 */
#include "Panel/PanelStateBuilder.h"

#include "Text/CanonicalText.h"
#include "Text/StrictInteger.h"
#include "BlockProtocol/VideohubProtocolParser.h"

#include <QHash>

#include <optional>
#include <utility>

namespace velvorn::PanelStateBuilder {

namespace {

using Fields = QHash<QString, QString>;

// "Key: value" lines; the first ": " separates, nothing is trimmed, later keys win.
Fields fields(const VideohubBlock& block)
{
    Fields result;
    for (const QStringView line : block.lines) {
        // "Unique ID: A: B" gives the key "Unique ID" and the value "A: B". "Label: " gives an
        // empty value, while "Label:" without the space has no separator and is skipped.
        const qsizetype at = line.indexOf(u": ");
        if (at < 0)
            continue;
        result.insert(line.first(at).toString(), line.sliced(at + 2).toString());
    }
    return result;
}

QString textOr(const Fields& map, const QString& key, const QString& fallback)
{
    // A key that is present with an empty value yields the empty text, not the fallback, so a
    // block can clear a text.
    const auto it = map.constFind(key);
    return it == map.constEnd() ? fallback : *it;
}

std::int64_t integerOr(const Fields& map, const QString& key, std::int64_t fallback)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        return fallback;
    // A value that is no integer counts like a missing key: "Backlight: x" keeps the existing
    // backlight.
    return parseStrictInteger(*it).value_or(fallback);
}

// A function object, so that searching and merging inline it.
constexpr auto buttonIndex = [](const PanelButton& button) { return button.index; };

// Every indexed line with a non-negative index whose value `read` accepts gives the
// change that `read` returns.
template <typename Read>
void collectLines(const VideohubBlock& block, ButtonChanges& changes, Read read)
{
    // A line gives at most one change, so the room for the whole block is requested once.
    IdSortedList::reserveMore(changes, block.lines.size());
    for (const QStringView line : block.lines) {
        const auto split = VideohubProtocolParser::splitIndexedLine(line);
        // Index 0 is a valid button. A negative index is dropped before it can reach the merge,
        // where an unknown index stands for a new button.
        if (!split || split->index < 0)
            continue;
        // An empty result drops this line only; the rest of the block still counts.
        if (auto change = read(split->value))
            changes.emplace_back(split->index, std::move(*change));
    }
}

} // namespace

PanelDevice device(const VideohubBlock& block)
{
    const Fields map = fields(block);
    // No existing device is consulted: a field the block does not name becomes empty or 0, unlike
    // in settings and router, which keep theirs.
    return PanelDevice{
        textOr(map, QStringLiteral("Model"), {}),
        textOr(map, QStringLiteral("Label"), {}),
        textOr(map, QStringLiteral("Hostname"), {}),
        textOr(map, QStringLiteral("Unique ID"), {}),
        integerOr(map, QStringLiteral("Input count"), 0),
        integerOr(map, QStringLiteral("Inputs across"), 0),
        integerOr(map, QStringLiteral("Inputs down"), 0),
        integerOr(map, QStringLiteral("Output count"), 0),
        textOr(map, QStringLiteral("Operation mode"), {}),
    };
}

PanelSettings settings(const VideohubBlock& block, const PanelSettings& existing)
{
    const Fields map = fields(block);
    // A block may name a single setting. "Backlight: 7" alone changes the backlight and takes the
    // other three values from `existing`.
    return PanelSettings{
        integerOr(map, QStringLiteral("Take mode"), existing.takeMode),
        integerOr(map, QStringLiteral("Backlight"), existing.backlight),
        integerOr(map, QStringLiteral("Destination backlight"), existing.destinationBacklight),
        textOr(map, QStringLiteral("Control mode"), existing.controlMode),
    };
}

PanelRouterLink router(const VideohubBlock& block, const PanelRouterLink& existing)
{
    const Fields map = fields(block);
    return PanelRouterLink{
        textOr(map, QStringLiteral("Videohub address"), existing.address),
        integerOr(map, QStringLiteral("Videohub port"), existing.port),
        textOr(map, QStringLiteral("Videohub status"), existing.status),
    };
}

bool ButtonChange::applyTo(PanelButton& button) const
{
    // `field` decides which of the other members is read; those belonging to other fields just
    // hold their defaults.
    switch (field) {
    case Field::kind:
        // std::exchange stores the new value and returns the old one, so one expression both
        // writes and compares.
        return std::exchange(button.kind, kind) != kind;
    case Field::label: {
        const bool changed = !canonicallyEqual(button.label, label);
        button.label = label; // the text as received, also when it reads the same
        return changed;
    }
    case Field::remote:
        return std::exchange(button.remote, number) != number;
    case Field::port:
        // For level b, a portB of -1 set to 12 answers true; the same change applied again answers
        // false.
        return std::exchange(button.port(level), number) != number;
    }
    return false;
}

// The result tells whether the header names a button block, not whether a line was usable: a
// "BUTTON REMOTE" block with only unreadable numbers adds nothing and still returns true.
bool collectButtonChanges(const VideohubBlock& block, ButtonChanges& changes)
{
    using Field = ButtonChange::Field;
    const QString& header = block.header;
    if (header == QLatin1String("BUTTON KIND")) {
        collectLines(block, changes, [](const QString& value) {
            // Every word gives a change, since unknown ones map to `other`; remote and port lines
            // can be refused.
            return std::optional(ButtonChange{.field = Field::kind, .kind = panelButtonKindFromRawLine(value)});
        });
        return true;
    }
    if (header == QLatin1String("BUTTON LABEL")) {
        collectLines(block, changes,
                     [](const QString& value) { return std::optional(ButtonChange{.field = Field::label, .label = value}); });
        return true;
    }
    if (header == QLatin1String("BUTTON REMOTE")) {
        collectLines(block, changes, [](const QString& value) -> std::optional<ButtonChange> {
            // Without a readable number the button keeps its old value instead of falling back to
            // the -1 that means none.
            if (const auto number = parseStrictInteger(value))
                return ButtonChange{.field = Field::remote, .number = *number};
            return std::nullopt;
        });
        return true;
    }
    for (const PanelLevel level : allPanelLevels) {
        if (header != blockName(level))
            continue;
        // `level` is captured so that each change carries the level of its block's header; the
        // lines themselves hold only button and port.
        collectLines(block, changes, [level](const QString& value) -> std::optional<ButtonChange> {
            if (const auto number = parseStrictInteger(value))
                return ButtonChange{.field = Field::port, .level = level, .number = *number};
            return std::nullopt;
        });
        return true;
    }
    return false;
}

bool mergeButtons(ChunkedList<PanelButton>& buttons, const ButtonChanges& changes)
{
    // Both lists must ascend by index here.
    return IdSortedList::mergeSorted(
        buttons, changes, buttonIndex,
        [](std::int64_t index) {
            // The new button starts from the struct's defaults. The line "40 3" in a "BUTTON
            // SDI_A" block for an unknown button 40 gives a source button with an empty label,
            // port A 3 and the other ports at -1.
            PanelButton fresh;
            fresh.index = index;
            return fresh;
        },
        [](PanelButton& button, const ButtonChange& change) { return change.applyTo(button); });
}

} // namespace velvorn::PanelStateBuilder
