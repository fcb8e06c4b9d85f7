#pragma once

#include <QString>

#include <optional>

namespace velvorn {

// The system's store of secrets (a stream key, say), kept apart from the preferences so
// that no secret is ever written in the clear. An entry is found by its account name.
// Nothing here reports an error: a store that cannot be reached keeps its secrets in
// memory for the run.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // Nothing when there is no entry (or the store cannot be reached).
    virtual std::optional<QString> secret(const QString& account) const = 0;
    virtual void setSecret(const QString& account, const QString& secret) = 0;
    // Removing an entry that does not exist changes nothing.
    virtual void removeSecret(const QString& account) = 0;

protected:
    CredentialStore() = default;
    CredentialStore(const CredentialStore&) = default;
    CredentialStore& operator=(const CredentialStore&) = default;
};

} // namespace velvorn
