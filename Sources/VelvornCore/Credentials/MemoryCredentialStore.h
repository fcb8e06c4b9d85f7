#pragma once

#include "Credentials/CredentialStore.h"

#include <map>
#include <mutex>

namespace velvorn {

// Secrets that live only as long as the object: for tests.
class MemoryCredentialStore final : public CredentialStore {
public:
    std::optional<QString> secret(const QString& account) const override;
    void setSecret(const QString& account, const QString& secret) override;
    void removeSecret(const QString& account) override;

private:
    mutable std::mutex m_mutex;
    std::map<QString, QString> m_secrets;
};

} // namespace velvorn
