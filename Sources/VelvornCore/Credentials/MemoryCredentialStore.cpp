/*
 * Keeps secrets in a map behind one mutex, so calls from several threads take turns.
 */
#include "Credentials/MemoryCredentialStore.h"

namespace velvorn {

std::optional<QString> MemoryCredentialStore::secret(const QString& account) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_secrets.find(account);
    if (found == m_secrets.end())
        return std::nullopt;
    // The copy is made while the lock is still held, so the caller keeps no reference into the
    // map.
    return found->second;
}

void MemoryCredentialStore::setSecret(const QString& account, const QString& secret)
{
    std::lock_guard lock(m_mutex);
    m_secrets.insert_or_assign(account, secret);
}

void MemoryCredentialStore::removeSecret(const QString& account)
{
    std::lock_guard lock(m_mutex);
    m_secrets.erase(account);
}

} // namespace velvorn
