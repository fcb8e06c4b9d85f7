/*
 * Holds the table of chosen sources per preset id, read from the preferences at construction.
 * setTabelle changes only the copy in memory and emits changed; sichern must follow for the choice
 * to last.
 */
#include "SuperSource/PresetSourceStore.h"

#include "Json/JsonError.h"
#include "AppState/UserPreferences.h"
#include "Preferences/SettingsPreferencesStore.h"

namespace velvorn {

PresetSourceStore& PresetSourceStore::shared()
{
    static PresetSourceStore* const instance = new PresetSourceStore(userPreferences());
    return *instance;
}

PresetSourceStore::PresetSourceStore(std::shared_ptr<PreferencesStore> preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(std::move(preferences))
{
    const QString key = QLatin1String(schluessel);
    if (m_preferences->contains(key)) {
        const auto bytes = m_preferences->bytes(key);
        try {
            // A key that exists without byte data takes the same path as broken JSON.
            if (!bytes)
                throw JsonReadError(QStringLiteral("kein Datenwert"));
            m_tabelle = presetSourceTableFromJson(*bytes);
        } catch (const JsonReadError&) {
            // The unreadable value is held here so that sichern can put it aside before
            // overwriting its key.
            m_unlesbar = m_preferences->anyValue(key);
        }
    }
}

void PresetSourceStore::setTabelle(PresetSourceTable tabelle)
{
    m_tabelle = std::move(tabelle);
    emit changed();
}

void PresetSourceStore::sichern()
{
    const QByteArray encoded = presetSourceTableToJson(m_tabelle);
    if (m_unlesbar) {
        m_preferences->keepAside(QLatin1String(unlesbarSchluessel), *m_unlesbar);
        // Cleared so that later saves do not put the old value aside again.
        m_unlesbar.reset();
    }
    m_preferences->setBytes(QLatin1String(schluessel), encoded);
}

std::optional<PresetSourceAssignment> PresetSourceStore::stored(const QString& presetId) const
{
    const auto found = m_tabelle.find(presetId);
    if (found == m_tabelle.end())
        return std::nullopt;
    return found->second;
}

} // namespace velvorn
