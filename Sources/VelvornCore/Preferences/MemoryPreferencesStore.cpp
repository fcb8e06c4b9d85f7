/*
 * Backs a key-value store with one map. Each call holds the mutex for its whole lookup or change,
 * so calls from several threads take turns, and reading an absent key gives an invalid QVariant.
 */
#include "Preferences/MemoryPreferencesStore.h"

namespace velvorn {

bool MemoryPreferencesStore::contains(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

void MemoryPreferencesStore::remove(const QString& key)
{
    std::lock_guard lock(m_mutex);
    m_values.erase(key);
}

QVariant MemoryPreferencesStore::value(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_values.find(key);
    return found == m_values.end() ? QVariant() : found->second;
}

void MemoryPreferencesStore::setValue(const QString& key, const QVariant& value)
{
    std::lock_guard lock(m_mutex);
    m_values.insert_or_assign(key, value);
}

} // namespace velvorn
