#include "Credentials/SecretServiceCredentialStore.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

namespace velvorn {
namespace {

// Only where no session bus can be reached, so that no test ever touches a real keychain.
bool sessionBusReachable()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

TEST(SecretServiceCredentialStoreTest, WithoutAKeychainSecretsLiveInMemoryForTheRun)
{
    if (sessionBusReachable())
        GTEST_SKIP() << "a session bus is reachable; this test must not touch a real keychain";

    const QString service = QStringLiteral("VelvornTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    SecretServiceCredentialStore store(service);
    store.setSecret(QStringLiteral("konto"), QStringLiteral("abc"));
    EXPECT_EQ(store.secret(QStringLiteral("konto")), QStringLiteral("abc"));

    // A later run knows nothing, and finds out without waiting for long.
    SecretServiceCredentialStore later(service);
    EXPECT_FALSE(later.secret(QStringLiteral("konto")).has_value());
    EXPECT_FALSE(later.isAvailable());
    later.setSecret(QStringLiteral("konto"), QStringLiteral("xyz"));
    EXPECT_EQ(later.secret(QStringLiteral("konto")), QStringLiteral("xyz"));
    later.removeSecret(QStringLiteral("konto"));
    EXPECT_FALSE(later.secret(QStringLiteral("konto")).has_value());
}

} // namespace
} // namespace velvorn
