#include "platform/keychain_secret_store.h"
#include "platform/secret_store.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

// The system credential store for real. CTest runs this inside a private
// session bus with an unlocked GNOME Keyring (SecretService.UnderGnomeKeyring,
// tests/platform/with_secret_service.sh); run anywhere else it skips, so it
// never writes into a developer's own keyring.
TEST(RealCredentialStore, KeepsAKeyAcrossStoresReplacesItAndForgetsIt) {
    if (!hasSystemSecretStore()) GTEST_SKIP() << "this build has no credential store (built without QtKeychain)";
    if (qEnvironmentVariable("TIJORIX_TEST_SECRET_SERVICE") != QLatin1String("1"))
        GTEST_SKIP() << "runs only in its own session bus with a keyring (ctest -R SecretService)";
    const auto store = openCredentialStore();
    ASSERT_TRUE(store) << "the Secret Service of the test session did not answer";
    EXPECT_TRUE(store->isSystemStore());

    const QString key = QStringLiteral("tijorix_test_%1").arg(QCoreApplication::applicationPid());
    const QString value = QStringLiteral("gsk_कुंजी with spaces/and=signs");
    store->write(key, value);
    EXPECT_EQ(store->read(key), value);
    EXPECT_EQ(openCredentialStore()->read(key), value);  // kept by the service, not by this object

    store->write(key, QStringLiteral("second"));
    EXPECT_EQ(store->read(key), QStringLiteral("second"));
    store->remove(key);
    EXPECT_FALSE(store->read(key));
    store->write(key, QString());  // an empty value removes, never stores ""
    EXPECT_FALSE(store->read(key));
}

}  // namespace
}  // namespace tijorix::testing
