/*
 * Turns the configured device lists into JSON bytes under one preferences key and back. Reading is
 * all or nothing: a JsonReadError from any entry leaves decode(), and load() answers it with empty
 * lists. Writing runs from save() through encode() to the toJson() methods. Because an unreadable
 * document loads as empty and the next save() replaces it, unlesbareListeSichern() has to run
 * before that save if the old value is to be kept.
 */
#include "AppState/DeviceStore.h"

#include "Json/JsonObjectReader.h"
#include "Models/UuidText.h"
#include "Preferences/PreferencesStore.h"
#include "Text/CanonicalText.h"

#include <QJsonDocument>

#include <set>

namespace velvorn {

namespace {

// These spellings are part of the stored format: a changed one no longer finds its value in
// documents already written.
const QString idKey = QStringLiteral("id");
const QString hostKey = QStringLiteral("host");
const QString nameKey = QStringLiteral("name");
const QString discoveredNameKey = QStringLiteral("discoveredName");
const QString shortLabelKey = QStringLiteral("shortLabel");
const QString simInputsKey = QStringLiteral("simInputs");
const QString simOutputsKey = QStringLiteral("simOutputs");
const QString istSimulatorKey = QStringLiteral("istSimulator");
const QString simModellKey = QStringLiteral("simModell");

// Keys of the whole document. The first two have to be present when reading; the other three may
// be missing.
const QString atemsKey = QStringLiteral("atems");
const QString videohubsKey = QStringLiteral("videohubs");
const QString panelsKey = QStringLiteral("panels");
const QString hyperDecksKey = QStringLiteral("hyperDecks");
const QString hyperDeckOccasionKey = QStringLiteral("hyperDeckOccasion");

// `where` names the place for error reports: the third entry under atems is read as "atems[2]".
// The first entry that throws ends the reading of the whole list.
std::vector<DeviceStore::Entry> entriesFrom(const QJsonValue& value, const QString& where)
{
    const QJsonArray values = jsonToArray(value, where);
    std::vector<DeviceStore::Entry> entries;
    entries.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        entries.push_back(DeviceStore::Entry::fromJson(values.at(i), QStringLiteral("%1[%2]").arg(where).arg(i)));
    return entries;
}

// An unset value leaves its key out instead of writing null, and reading the missing key gives an
// unset value again.
template <typename T>
void putIfPresent(QJsonObject& object, const QString& key, const std::optional<T>& value)
{
    if (value)
        object.insert(key, QJsonValue(*value));
}

// Only an unset list is left out. An empty one is written as [], so the two stay distinct after a
// round trip.
void putListIfPresent(QJsonObject& object, const QString& key, const std::optional<std::vector<DeviceStore::Entry>>& entries)
{
    if (entries)
        object.insert(key, jsonArrayOf(*entries));
}

} // namespace

// Only id, host and name are read as required. A field added to Entry also needs its place in
// toJson() and operator==, or it is lost on saving or ignored in comparisons.
DeviceStore::Entry DeviceStore::Entry::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader reader(value, where);
    Entry entry;
    entry.id = jsonToUuid(reader.required(idKey), idKey);
    entry.host = reader.string(hostKey);
    entry.name = reader.string(nameKey);
    entry.discoveredName = reader.optionalString(discoveredNameKey);
    entry.shortLabel = reader.optionalString(shortLabelKey);
    entry.simInputs = reader.optionalInteger<qint64>(simInputsKey);
    entry.simOutputs = reader.optionalInteger<qint64>(simOutputsKey);
    entry.istSimulator = reader.optionalBoolean(istSimulatorKey);
    entry.simModell = reader.optionalString(simModellKey);
    return entry;
}

QJsonObject DeviceStore::Entry::toJson() const
{
    QJsonObject object{
        {idKey, uuidText(id)},
        {hostKey, host},
        {nameKey, name},
    };
    putIfPresent(object, discoveredNameKey, discoveredName);
    putIfPresent(object, shortLabelKey, shortLabel);
    putIfPresent(object, simInputsKey, simInputs);
    putIfPresent(object, simOutputsKey, simOutputs);
    putIfPresent(object, istSimulatorKey, istSimulator);
    putIfPresent(object, simModellKey, simModell);
    return object;
}

// Texts go through canonicallyEqual() because QString's == tells apart two Unicode spellings of
// one text, such as ü as a single character and as u with a combining mark.
bool DeviceStore::Entry::operator==(const Entry& other) const
{
    return id == other.id && canonicallyEqual(host, other.host) && canonicallyEqual(name, other.name)
        && canonicallyEqual(discoveredName, other.discoveredName) && canonicallyEqual(shortLabel, other.shortLabel)
        && simInputs == other.simInputs && simOutputs == other.simOutputs && istSimulator == other.istSimulator
        && canonicallyEqual(simModell, other.simModell);
}

DeviceStore::Saved DeviceStore::Saved::fromJson(const QJsonObject& object)
{
    const JsonObjectReader reader(object);
    Saved saved;
    saved.atems = entriesFrom(reader.required(atemsKey), atemsKey);
    saved.videohubs = entriesFrom(reader.required(videohubsKey), videohubsKey);
    saved.panels = reader.optional(panelsKey, entriesFrom);
    saved.hyperDecks = reader.optional(hyperDecksKey, entriesFrom);
    saved.hyperDeckOccasion = reader.optionalString(hyperDeckOccasionKey);
    return saved;
}

// atems and videohubs are written even when empty, since fromJson() requires their keys.
QJsonObject DeviceStore::Saved::toJson() const
{
    QJsonObject object{
        {atemsKey, jsonArrayOf(atems)},
        {videohubsKey, jsonArrayOf(videohubs)},
    };
    putListIfPresent(object, panelsKey, panels);
    putListIfPresent(object, hyperDecksKey, hyperDecks);
    putIfPresent(object, hyperDeckOccasionKey, hyperDeckOccasion);
    return object;
}

// For panels and hyperDecks an unset list and an empty one count as different, as std::optional
// compares them.
bool DeviceStore::Saved::operator==(const Saved& other) const
{
    return atems == other.atems && videohubs == other.videohubs && panels == other.panels
        && hyperDecks == other.hyperDecks && canonicallyEqual(hyperDeckOccasion, other.hyperDeckOccasion);
}

QString DeviceStore::unlesbarKey() const
{
    return key + QStringLiteral(".unlesbar");
}

DeviceStore::Saved DeviceStore::decode(const QByteArray& bytes)
{
    return Saved::fromJson(parseJsonObject(bytes));
}

QByteArray DeviceStore::encode(const Saved& saved)
{
    return QJsonDocument(saved.toJson()).toJson(QJsonDocument::Compact);
}

DeviceStore::Saved DeviceStore::ohneDoppelteIds(Saved saved)
{
    // One set serves all lists, so the order of the calls below decides which entry stays: an id
    // found in both atems and panels keeps its atems entry and loses the panel.
    std::set<QUuid> used;
    const auto keepFirst = [&used](std::vector<Entry>& entries) {
        // insert() reports false in `second` when the id is already in the set, and that entry is
        // erased. The set is captured by reference, so copies of the predicate made by the
        // algorithm still share it.
        std::erase_if(entries, [&used](const Entry& entry) { return !used.insert(entry.id).second; });
    };
    keepFirst(saved.atems);
    keepFirst(saved.videohubs);
    if (saved.panels)
        keepFirst(*saved.panels);
    if (saved.hyperDecks)
        keepFirst(*saved.hyperDecks);
    return saved;
}

// Nothing stored and an unreadable document give the same empty result; a caller cannot tell them
// apart from it.
DeviceStore::Saved DeviceStore::load() const
{
    const std::optional<QByteArray> bytes = defaults->bytes(key);
    if (!bytes)
        return {};
    try {
        return ohneDoppelteIds(decode(*bytes));
    } catch (const JsonReadError&) {
        return {};
    }
}

void DeviceStore::save(const Saved& saved) const
{
    // The entries hold only texts, whole numbers and flags, so every list can be encoded.
    defaults->setBytes(key, encode(saved));
}

bool DeviceStore::unlesbareListeSichern() const
{
    // decode() is run only to see whether it throws; its result is dropped. Duplicate ids do not
    // make a document unreadable here, although load() drops such entries.
    const std::optional<QVariant> unlesbar = defaults->unreadableValue(key, [](const QByteArray& bytes) {
        try {
            decode(bytes);
            return true;
        } catch (const JsonReadError&) {
            return false;
        }
    });
    // keepAside() is reached only when there is an unreadable value, so a readable list leaves the
    // earlier copy untouched.
    return unlesbar && defaults->keepAside(unlesbarKey(), *unlesbar);
}

} // namespace velvorn
