#include "Preferences/PreferencesWriteStatus.h"

namespace velvorn {

std::optional<QString> PreferencesWriteStatus::failedAt() const
{
    std::lock_guard lock(m_mutex);
    return m_failedAt;
}

void PreferencesWriteStatus::record(const std::optional<QString>& failedAt)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_failedAt == failedAt)
            return;
        m_failedAt = failedAt;
    }
    emit changed();
}

} // namespace velvorn
