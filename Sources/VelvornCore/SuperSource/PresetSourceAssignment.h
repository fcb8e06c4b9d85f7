#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace velvorn {

// The inputs chosen for one preset: the art fill and a source per box.
struct PresetSourceAssignment {
    std::optional<std::int64_t> background;     // none leaves the art fill unchanged
    std::map<std::int64_t, std::int64_t> boxes; // box index to input id; a box without one keeps its source

    bool isEmpty() const { return !background && boxes.empty(); }

    friend bool operator==(const PresetSourceAssignment&, const PresetSourceAssignment&) = default;

    // {"background": 5, "boxes": {"0": 1, "1": 2}}; "background" left out when there is none.
    QJsonObject toJson() const;
    // Strict: "boxes" required, its keys decimal integers, its values integers.
    static PresetSourceAssignment fromJson(const QJsonValue& value,
                                           const QString& where = QStringLiteral("Quellenwahl"));
};

// The stored table of assignments, keyed by preset id.
using PresetSourceTable = std::map<QString, PresetSourceAssignment>;

// Compact JSON of the whole table, and its strict reader (throws JsonReadError).
QByteArray presetSourceTableToJson(const PresetSourceTable& table);
PresetSourceTable presetSourceTableFromJson(const QByteArray& document);

} // namespace velvorn
