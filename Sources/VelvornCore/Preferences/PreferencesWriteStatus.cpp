#include "Preferences/PreferencesWriteStatus.h"

namespace velvorn {

std::optional<QString> PreferencesWriteStatus::failedAt() const
{
    std::lock_guard lock(m_mutex);
    if (m_failedAt)
        return m_failedAt;
    if (m_writingSince && Clock::now() >= *m_writingSince + m_hangAfter)
        return m_writingAt;
    return std::nullopt;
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

void PreferencesWriteStatus::writeBegins(const QString& where)
{
    {
        std::lock_guard lock(m_mutex);
        m_writingSince = Clock::now();
        m_writingAt = where;
    }
    emit writing();
}

void PreferencesWriteStatus::writeEnds(const std::optional<QString>& failedAt, bool everythingWritten)
{
    bool news = false;
    {
        std::lock_guard lock(m_mutex);
        const std::optional<QString> before = m_failedAt;
        // A write told as hanging stays told until everything is written, like a failed one.
        const bool hung = m_writingSince && Clock::now() >= *m_writingSince + m_hangAfter;
        if (failedAt)
            m_failedAt = failedAt;
        else if (everythingWritten)
            m_failedAt.reset();
        else if (hung && !m_failedAt)
            m_failedAt = m_writingAt;
        news = hung || m_failedAt != before;
        m_writingSince.reset();
    }
    emit writing();
    if (news)
        emit changed();
}

std::optional<PreferencesWriteStatus::Clock::time_point> PreferencesWriteStatus::hangingFrom() const
{
    std::lock_guard lock(m_mutex);
    if (!m_writingSince)
        return std::nullopt;
    return *m_writingSince + m_hangAfter;
}

void PreferencesWriteStatus::setHangAfter(std::chrono::milliseconds after)
{
    std::lock_guard lock(m_mutex);
    m_hangAfter = after;
}

bool PreferencesWriteStatus::everythingWritten() const
{
    std::function<bool()> waiting;
    {
        std::lock_guard lock(m_mutex);
        waiting = m_waiting;
    }
    // Asked outside the lock: the writer reports here while it holds its own.
    return !waiting || !waiting();
}

void PreferencesWriteStatus::setWaiting(std::function<bool()> waiting)
{
    std::lock_guard lock(m_mutex);
    m_waiting = std::move(waiting);
}

} // namespace velvorn
