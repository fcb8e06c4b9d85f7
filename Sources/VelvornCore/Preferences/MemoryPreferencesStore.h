#pragma once

#include "Preferences/PreferenceValues.h"
#include "Preferences/PreferencesStore.h"

namespace velvorn {

// A store that lives only as long as the object: for tests and for anything that must
// not reach the user's real preferences.
class MemoryPreferencesStore final : public PreferencesStore {
protected:
    bool hasKey(const QString& key) const override { return m_values.contains(key); }
    QVariant storedValue(const QString& key) const override { return m_values.value(key); }
    void storeValue(const QString& key, const QVariant& value) override { m_values.set(key, value); }
    void removeKey(const QString& key) override { m_values.remove(key); }
    QString location() const override { return QStringLiteral("memory"); }

private:
    PreferenceValues m_values;
};

} // namespace velvorn
