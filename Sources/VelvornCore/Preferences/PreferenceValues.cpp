#include "Preferences/PreferenceValues.h"

namespace velvorn {

namespace {

// Equal values of the same type: a change to the same text is no change. A value that
// is not equal to itself (a NaN) always counts as changed.
bool sameValue(const QVariant& a, const QVariant& b)
{
    return a.metaType() == b.metaType() && a == b;
}

} // namespace

PreferenceValues::PreferenceValues(Map values)
    : m_values(std::move(values))
{
}

bool PreferenceValues::contains(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

QVariant PreferenceValues::value(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_values.find(key);
    return found == m_values.end() ? QVariant() : found->second;
}

void PreferenceValues::set(const QString& key, const QVariant& value)
{
    std::lock_guard lock(m_mutex);
    const auto [place, inserted] = m_values.try_emplace(key, value);
    if (!inserted) {
        if (sameValue(place->second, value))
            return;
        place->second = value;
    }
    ++m_changes;
}

void PreferenceValues::remove(const QString& key)
{
    std::lock_guard lock(m_mutex);
    if (m_values.erase(key) > 0)
        ++m_changes;
}

PreferenceValues::Snapshot PreferenceValues::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return {m_values, m_changes};
}

std::uint64_t PreferenceValues::changes() const
{
    std::lock_guard lock(m_mutex);
    return m_changes;
}

} // namespace velvorn
