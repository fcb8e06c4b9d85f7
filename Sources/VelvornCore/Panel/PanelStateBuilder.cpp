#include "Panel/PanelStateBuilder.h"

#include "Text/StrictInteger.h"
#include "BlockProtocol/VideohubProtocolParser.h"

#include <QHash>

#include <optional>

namespace velvorn::PanelStateBuilder {

namespace {

using Fields = QHash<QString, QString>;

// "Key: value" lines; the first ": " separates, nothing is trimmed, later keys win.
Fields fields(const VideohubBlock& block)
{
    static const QString separator = QStringLiteral(": ");
    Fields result;
    for (const QString& line : block.lines) {
        const qsizetype at = line.indexOf(separator);
        if (at < 0)
            continue;
        result.insert(line.left(at), line.mid(at + separator.size()));
    }
    return result;
}

QString textOr(const Fields& map, const QString& key, const QString& fallback)
{
    const auto it = map.constFind(key);
    return it == map.constEnd() ? fallback : *it;
}

std::int64_t integerOr(const Fields& map, const QString& key, std::int64_t fallback)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        return fallback;
    return parseStrictInteger(*it).value_or(fallback);
}

// Position of the button with `index`, appending a fresh one when there is none;
// nothing for a negative index, so a merge never makes such a button.
std::optional<std::size_t> slot(std::vector<PanelButton>& buttons, std::int64_t index)
{
    if (index < 0)
        return std::nullopt;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].index == index)
            return i;
    }
    PanelButton fresh;
    fresh.index = index;
    buttons.push_back(fresh);
    return buttons.size() - 1;
}

// Every indexed line whose value `parse` accepts sets a field through `set`. The value
// is checked before the button is looked up, so a refused line never makes a button.
template <typename Parse, typename Set>
void mergeLines(std::vector<PanelButton>& buttons, const VideohubBlock& block, Parse parse, Set set)
{
    for (const QString& line : block.lines) {
        const auto split = VideohubProtocolParser::splitIndexedLine(line);
        if (!split || split->index < 0)
            continue;
        const auto value = parse(split->value);
        if (!value)
            continue;
        if (const auto position = slot(buttons, split->index))
            set(buttons[*position], *value);
    }
}

std::optional<QString> anyText(const QString& value)
{
    return value;
}

std::optional<std::int64_t> strictInteger(const QString& value)
{
    return parseStrictInteger(value);
}

} // namespace

PanelDevice device(const VideohubBlock& block)
{
    const Fields map = fields(block);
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

void mergeKinds(std::vector<PanelButton>& buttons, const VideohubBlock& block)
{
    mergeLines(buttons, block, anyText,
               [](PanelButton& button, const QString& value) { button.kind = panelButtonKindFromRawLine(value); });
}

void mergeLabels(std::vector<PanelButton>& buttons, const VideohubBlock& block)
{
    mergeLines(buttons, block, anyText, [](PanelButton& button, const QString& value) { button.label = value; });
}

void mergeRemote(std::vector<PanelButton>& buttons, const VideohubBlock& block)
{
    mergeLines(buttons, block, strictInteger, [](PanelButton& button, std::int64_t value) { button.remote = value; });
}

void mergePorts(std::vector<PanelButton>& buttons, const VideohubBlock& block, PanelLevel level)
{
    mergeLines(buttons, block, strictInteger,
               [level](PanelButton& button, std::int64_t value) { button.port(level) = value; });
}

} // namespace velvorn::PanelStateBuilder
