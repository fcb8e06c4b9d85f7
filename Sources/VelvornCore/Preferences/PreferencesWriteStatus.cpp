/*
 * Folds three kinds of trouble, a failed write, refused keys and a write running too long, into
 * the single answer of failedAt(). Calls that report an outcome change the state under the mutex
 * and compare the new answer with the one last told. Signals go out after the mutex is released,
 * so a directly connected slot can call back into this object without deadlock.
 */
#include "Preferences/PreferencesWriteStatus.h"

namespace velvorn {

// Needs m_mutex held. A failed write hides refusals, and both hide a hanging write. Among refusals
// the smallest key wins: with "b" and "a" refused, the place recorded for "a" is given. The
// hanging case depends on the clock, so the answer can change without any call.
std::optional<QString> PreferencesWriteStatus::failedAtLocked() const
{
    if (m_failedAt)
        return m_failedAt;
    if (!m_refused.empty())
        return m_refused.begin()->second;
    if (m_writingSince && Clock::now() >= *m_writingSince + m_hangAfter)
        return m_writingAt;
    return std::nullopt;
}

// Needs m_mutex held. It marks the answer as told at once, so a caller that gets true must emit
// `changed` after unlocking, or that news is lost.
bool PreferencesWriteStatus::newsLocked()
{
    const std::optional<QString> now = failedAtLocked();
    if (now == m_told)
        return false;
    m_told = now;
    return true;
}

std::optional<QString> PreferencesWriteStatus::failedAt() const
{
    std::lock_guard lock(m_mutex);
    return failedAtLocked();
}

void PreferencesWriteStatus::record(const std::optional<QString>& failedAt)
{
    bool news = false;
    {
        std::lock_guard lock(m_mutex);
        m_failedAt = failedAt;
        news = newsLocked();
    }
    if (news)
        emit changed();
}

void PreferencesWriteStatus::refused(const QString& key, const QString& where)
{
    bool news = false;
    {
        std::lock_guard lock(m_mutex);
        m_refused[key] = where;
        news = newsLocked();
    }
    if (news)
        emit changed();
}

void PreferencesWriteStatus::accepted(const QString& key)
{
    bool news = false;
    {
        std::lock_guard lock(m_mutex);
        // Most writes concern a key with no refusal and leave here, as the answer cannot have
        // changed through them.
        if (m_refused.erase(key) == 0)
            return;
        news = newsLocked();
    }
    if (news)
        emit changed();
}

void PreferencesWriteStatus::setKeptAside(QStringList keys, QString under)
{
    m_keptAside = std::move(keys);
    m_keptAsideUnder = std::move(under);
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
        // A write told as hanging stays told until everything is written, like a failed one.
        const bool hung = m_writingSince && Clock::now() >= *m_writingSince + m_hangAfter;
        // A success that leaves changes waiting keeps an earlier failure. With the limit at 3 s,
        // such a write that took 4 s puts its place in m_failedAt, while one that took 1 s adds
        // nothing.
        if (failedAt)
            m_failedAt = failedAt;
        else if (everythingWritten)
            m_failedAt.reset();
        else if (hung && !m_failedAt)
            m_failedAt = m_writingAt;
        // Must follow the reading of `hung`, and come before newsLocked(), which would otherwise
        // still count this write as under way.
        m_writingSince.reset();
        news = newsLocked();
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
    // The copy keeps the callable alive during the call even if setWaiting() replaces it
    // meanwhile.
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
