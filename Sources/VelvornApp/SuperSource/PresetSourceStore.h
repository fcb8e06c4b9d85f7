#pragma once

#include "SuperSource/PresetSourceAssignment.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace velvorn {

class PreferencesStore;

// The inputs the user chose per SuperSource preset, shared by all switchers and kept in
// the preferences under "supersource.presetQuellen". Read once when made; written only
// by sichern(). A stored value that cannot be read counts as an empty table, and is
// copied unchanged (whatever its type) to "supersource.presetQuellen.unlesbar" before it
// is first overwritten, so that a damaged or foreign value is never lost without a trace;
// an empty one never replaces a copy kept there.
class PresetSourceStore final : public QObject {
    Q_OBJECT

public:
    static constexpr auto schluessel = "supersource.presetQuellen";
    static constexpr auto unlesbarSchluessel = "supersource.presetQuellen.unlesbar";

    // Over the user's preferences.
    static PresetSourceStore& shared();

    explicit PresetSourceStore(std::shared_ptr<PreferencesStore> preferences, QObject* parent = nullptr);

    // The choices by preset id.
    const PresetSourceTable& tabelle() const { return m_tabelle; }
    // Replaces the table at once; it is kept only once sichern() ran.
    void setTabelle(PresetSourceTable tabelle);
    // Writes the whole table.
    void sichern();

    bool hasStored(const QString& presetId) const { return m_tabelle.contains(presetId); }
    std::optional<PresetSourceAssignment> stored(const QString& presetId) const;

signals:
    void changed();

private:
    std::shared_ptr<PreferencesStore> m_preferences;
    PresetSourceTable m_tabelle;
    // The stored value that could not be read, as it was, until it has been set aside.
    std::optional<QVariant> m_unlesbar;
};

} // namespace velvorn
