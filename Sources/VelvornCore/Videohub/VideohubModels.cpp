#include "Videohub/VideohubModels.h"

#include "Json/JsonObjectReader.h"
#include "Text/CanonicalText.h"
#include "Text/StrictInteger.h"

#include <QHash>

namespace velvorn {

QString rawValue(VideohubLockState state)
{
    switch (state) {
    case VideohubLockState::unlocked: return QStringLiteral("U");
    case VideohubLockState::ownedByUs: return QStringLiteral("O");
    case VideohubLockState::lockedByOther: return QStringLiteral("L");
    case VideohubLockState::other: break;
    }
    return QStringLiteral("?");
}

VideohubLockState videohubLockStateFromStatusLetter(const QString& letter)
{
    if (letter == u"U")
        return VideohubLockState::unlocked;
    if (letter == u"O")
        return VideohubLockState::ownedByUs;
    if (letter == u"L")
        return VideohubLockState::lockedByOther;
    return VideohubLockState::other;
}

std::optional<VideohubLockState> videohubLockStateFromRawValue(const QString& raw)
{
    if (raw == u"?")
        return VideohubLockState::other;
    const VideohubLockState state = videohubLockStateFromStatusLetter(raw);
    if (state == VideohubLockState::other)
        return std::nullopt;
    return state;
}

bool operator==(const VideohubDevice& a, const VideohubDevice& b)
{
    return canonicallyEqual(a.modelName, b.modelName) && a.inputCount == b.inputCount
        && a.outputCount == b.outputCount && canonicallyEqual(a.uniqueId, b.uniqueId);
}

bool operator==(const VideohubPortLabel& a, const VideohubPortLabel& b)
{
    return a.index == b.index && canonicallyEqual(a.label, b.label);
}

// JSON

QJsonObject VideohubDevice::toJson() const
{
    QJsonObject object{{QStringLiteral("modelName"), modelName},
                       {QStringLiteral("inputCount"), qint64(inputCount)},
                       {QStringLiteral("outputCount"), qint64(outputCount)}};
    if (uniqueId)
        object.insert(QStringLiteral("uniqueId"), *uniqueId);
    return object;
}

VideohubDevice VideohubDevice::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader reader(value, where);
    return {reader.string(QStringLiteral("modelName")), reader.int64(QStringLiteral("inputCount")),
            reader.int64(QStringLiteral("outputCount")), reader.optionalString(QStringLiteral("uniqueId"))};
}

QJsonObject VideohubPortLabel::toJson() const
{
    return {{QStringLiteral("index"), qint64(index)}, {QStringLiteral("label"), label}};
}

VideohubPortLabel VideohubPortLabel::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader reader(value, where);
    return {reader.int64(QStringLiteral("index")), reader.string(QStringLiteral("label"))};
}

QJsonObject VideohubRoute::toJson() const
{
    return {{QStringLiteral("output"), qint64(output)}, {QStringLiteral("input"), qint64(input)}};
}

VideohubRoute VideohubRoute::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader reader(value, where);
    return {reader.int64(QStringLiteral("output")), reader.int64(QStringLiteral("input"))};
}

QJsonValue videohubLockStateToJson(VideohubLockState state)
{
    return rawValue(state);
}

VideohubLockState videohubLockStateFromJson(const QJsonValue& value, const QString& where)
{
    const auto state = videohubLockStateFromRawValue(jsonToString(value, where));
    if (!state)
        throw JsonReadError(QStringLiteral("„%1“ ist kein Sperrzustand").arg(where));
    return *state;
}

QJsonObject videohubLocksToJson(const VideohubLockTable& locks)
{
    QJsonObject object;
    for (const auto& [output, state] : locks)
        object.insert(QString::number(output), videohubLockStateToJson(state));
    return object;
}

VideohubLockTable videohubLocksFromJson(const QJsonValue& value, const QString& where)
{
    const QJsonObject object = jsonToObject(value, where);
    VideohubLockTable locks;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString member = QStringLiteral("%1.%2").arg(where, it.key());
        const auto output = parseStrictInteger(it.key());
        if (!output)
            throw JsonReadError(QStringLiteral("„%1“ ist keine Ausgangsnummer").arg(member));
        locks[*output] = videohubLockStateFromJson(it.value(), member);
    }
    return locks;
}

QJsonObject VideohubSnapshot::toJson() const
{
    QJsonObject object{{QStringLiteral("inputLabels"), jsonArrayOf(inputLabels)},
                       {QStringLiteral("outputLabels"), jsonArrayOf(outputLabels)},
                       {QStringLiteral("routes"), jsonArrayOf(routes)},
                       {QStringLiteral("locks"), videohubLocksToJson(locks)}};
    if (device)
        object.insert(QStringLiteral("device"), device->toJson());
    return object;
}

VideohubSnapshot VideohubSnapshot::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader reader(value, where);
    VideohubSnapshot snapshot;
    snapshot.device = reader.optional(QStringLiteral("device"), &VideohubDevice::fromJson);
    snapshot.inputLabels = reader.list(QStringLiteral("inputLabels"), &VideohubPortLabel::fromJson);
    snapshot.outputLabels = reader.list(QStringLiteral("outputLabels"), &VideohubPortLabel::fromJson);
    snapshot.routes = reader.list(QStringLiteral("routes"), &VideohubRoute::fromJson);
    snapshot.locks = videohubLocksFromJson(reader.required(QStringLiteral("locks")), QStringLiteral("locks"));
    return snapshot;
}

// Merging

VideohubSnapshot VideohubSnapshot::applying(const std::vector<VideohubBlock>& blocks) const
{
    VideohubSnapshot result = *this;
    for (const VideohubBlock& block : blocks) {
        if (block.header == u"VIDEOHUB DEVICE")
            result.device = VideohubStateBuilder::device(block);
        else if (block.header == u"INPUT LABELS")
            result.inputLabels = VideohubStateBuilder::mergingLabels(result.inputLabels, block);
        else if (block.header == u"OUTPUT LABELS")
            result.outputLabels = VideohubStateBuilder::mergingLabels(result.outputLabels, block);
        else if (block.header == u"VIDEO OUTPUT ROUTING")
            result.routes = VideohubStateBuilder::mergingRoutes(result.routes, block);
        else if (block.header == u"VIDEO OUTPUT LOCKS")
            VideohubStateBuilder::mergingLocks(result.locks, block);
    }
    return result;
}

namespace VideohubStateBuilder {

std::optional<VideohubDevice> device(const VideohubBlock& block)
{
    QHash<QString, QString> fields;
    for (const QString& line : block.lines) {
        const qsizetype separator = line.indexOf(QStringLiteral(": "));
        if (separator >= 0)
            fields.insert(line.first(separator), line.sliced(separator + 2));
    }
    const auto count = [&](const QString& key) -> std::optional<std::int64_t> {
        const auto it = fields.constFind(key);
        if (it == fields.constEnd())
            return std::nullopt;
        return parseStrictInteger(*it);
    };
    const auto inputs = count(QStringLiteral("Video inputs"));
    const auto outputs = count(QStringLiteral("Video outputs"));
    if (!inputs || !outputs)
        return std::nullopt;

    VideohubDevice result;
    result.modelName = fields.value(QStringLiteral("Model name"), QStringLiteral("Videohub"));
    result.inputCount = *inputs;
    result.outputCount = *outputs;
    if (const auto it = fields.constFind(QStringLiteral("Unique ID")); it != fields.constEnd())
        result.uniqueId = *it;
    return result;
}

std::vector<VideohubPortLabel> mergingLabels(const std::vector<VideohubPortLabel>& existing, const VideohubBlock& block)
{
    std::map<std::int64_t, QString> table;
    for (const VideohubPortLabel& label : existing)
        table[label.index] = label.label;
    for (const QString& line : block.lines) {
        if (auto split = VideohubProtocolParser::splitIndexedLine(line))
            table[split->index] = std::move(split->value);
    }
    std::vector<VideohubPortLabel> result;
    result.reserve(table.size());
    for (auto& [index, label] : table)
        result.push_back({index, std::move(label)});
    return result;
}

std::vector<VideohubRoute> mergingRoutes(const std::vector<VideohubRoute>& existing, const VideohubBlock& block)
{
    std::map<std::int64_t, std::int64_t> table;
    for (const VideohubRoute& route : existing)
        table[route.output] = route.input;
    for (const QString& line : block.lines) {
        const auto split = VideohubProtocolParser::splitIndexedLine(line);
        if (!split)
            continue;
        if (const auto input = parseStrictInteger(split->value))
            table[split->index] = *input;
    }
    std::vector<VideohubRoute> result;
    result.reserve(table.size());
    for (const auto& [output, input] : table)
        result.push_back({output, input});
    return result;
}

void mergingLocks(VideohubLockTable& locks, const VideohubBlock& block)
{
    for (const QString& line : block.lines) {
        if (const auto split = VideohubProtocolParser::splitIndexedLine(line))
            locks[split->index] = videohubLockStateFromStatusLetter(split->value);
    }
}

} // namespace VideohubStateBuilder

} // namespace velvorn
