#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

namespace velvorn {

class PreferencesStore;

// The configured devices of all four kinds between runs: one compact JSON document stored
// as bytes under one preferences key. It holds only what recreates the entries; the
// simulators keep their own state under the entry's id.
//
// One unreadable entry makes the whole document unreadable; a load then gives no entries.
// So that a single bad entry or a newer format does not cost the user every device, the
// unreadable bytes can be set aside (`unlesbareListeSichern`) before the list is written
// again.
struct DeviceStore {
    // One device, the same shape for all four kinds.
    struct Entry {
        QUuid id;
        QString host;
        QString name;
        std::optional<QString> discoveredName{};
        std::optional<QString> shortLabel{};
        std::optional<qint64> simInputs{};
        std::optional<qint64> simOutputs{};
        std::optional<bool> istSimulator{};
        std::optional<QString> simModell{};

        static Entry fromJson(const QJsonValue& value, const QString& where);
        QJsonObject toJson() const;
        bool operator==(const Entry& other) const;
    };

    // The whole document. The writer always gives the three optional fields.
    struct Saved {
        std::vector<Entry> atems;
        std::vector<Entry> videohubs;
        std::optional<std::vector<Entry>> panels{};
        std::optional<std::vector<Entry>> hyperDecks{};
        std::optional<QString> hyperDeckOccasion{};

        static Saved fromJson(const QJsonObject& object);
        QJsonObject toJson() const;
        bool operator==(const Saved& other) const;
    };

    QString key;
    std::shared_ptr<PreferencesStore> defaults;

    // The key that takes an unreadable document: "<key>.unlesbar".
    QString unlesbarKey() const;

    // The stored list; empty when nothing readable is stored. Never fails. Of entries that
    // share an id (in any of the four lists) only the first is kept: two entries with one
    // id would share their simulator records, and removing one would delete both.
    Saved load() const;

    // Replaces the stored list with its compact JSON bytes.
    void save(const Saved& saved) const;

    // When the key holds a value that `load` cannot read, of whatever type, copies it
    // unchanged to `unlesbarKey()`; an empty value never replaces an earlier copy. Returns whether it
    // copied. Call it before the list is written over.
    bool unlesbareListeSichern() const;

    // The document's bytes read strictly: throws JsonReadError when they are unreadable.
    // Duplicate ids are kept; `load` drops them.
    static Saved decode(const QByteArray& bytes);
    static QByteArray encode(const Saved& saved);
    // Keeps the first entry of every id, across the lists in the order atems, videohubs,
    // panels, hyperDecks.
    static Saved ohneDoppelteIds(Saved saved);
};

} // namespace velvorn
