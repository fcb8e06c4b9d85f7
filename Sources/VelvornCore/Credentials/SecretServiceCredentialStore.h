#pragma once

#include "Credentials/CredentialStore.h"

#include <chrono>
#include <memory>

namespace velvorn {

// The system keychain (the Secret Service of the desktop) through QtKeychain, never with
// a plain-text fallback. Writes and removals never wait: they go to the keychain thread
// in order while the value is kept in memory at once. A read of an entry not yet known
// waits for the keychain at most `readTimeout`.
//
// Where no keychain answers (a machine without a desktop session, say) or one refuses,
// the store keeps its secrets in memory only for the rest of the run: they come back
// within the run, never in a later one, and nothing is written in the clear.
class SecretServiceCredentialStore final : public CredentialStore {
public:
    // `service` names the application's entries in the keychain.
    explicit SecretServiceCredentialStore(QString service,
                                          std::chrono::milliseconds readTimeout = std::chrono::seconds(2));

    std::optional<QString> secret(const QString& account) const override;
    void setSecret(const QString& account, const QString& secret) override;
    void removeSecret(const QString& account) override;

    // False once the keychain failed to answer or refused; it is not asked again.
    bool isAvailable() const;

private:
    struct Shared;
    // Also held by keychain jobs still under way, which may end after the store.
    std::shared_ptr<Shared> m_shared;
};

} // namespace velvorn
