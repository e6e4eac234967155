/*
 * Checks that deleting an account works through its steps in order: cloud account, database, lock
 * settings, legal acceptance, session. The steps are replaceable functions; defaultSteps binds
 * them to the real state and services, and tests swap in failing ones. A step that fails does not
 * stop the later ones. The report collects the failures, and its message must not claim more than
 * was done.
 */
#include "auth/account_deletion.h"

#include "db/db_service.h"
#include "platform/platform.h"
#include "legal/legal_service.h"
#include "support/app_state_env.h"

#include <QFile>
#include <QSettings>
#include <stdexcept>

namespace tijorix::testing {
namespace {

class AccountDeletionTest : public AppStateTest {
protected:
    // Fills the places the deletion has to clear. The lock settings are written straight to the
    // preferences, so the PIN text need not be a real hash.
    void setUpShopWithLock() {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Sharma Kirana");
        state().ensureBusiness(d);
        addCustomer(QStringLiteral("Ramesh"), 100);
        env.prefs().setBool(QStringLiteral("app_lock_enabled"), true);
        env.prefs().setString(QStringLiteral("app_security_pin"), QStringLiteral("salt:hash"));
        env.prefs().setBool(QStringLiteral("app_biometric_enabled"), true);
        env.prefs().setBool(QStringLiteral("app_privacy_mode"), true);
        env.prefs().setInt(QStringLiteral("app_pin_failed_attempts"), 3);
        env.prefs().setString(QStringLiteral("app_pin_locked_until"), QStringLiteral("2026-03-15T10:35:00"));
        env.prefs().setBool(QStringLiteral("is_dark_mode"), true);
        env.services().legal().acceptCurrent();
    }
};

TEST_F(AccountDeletionTest, RemovesDatabaseLockSettingsLegalAcceptanceAndSession) {
    setUpShopWithLock();
    const auto report = AccountDeletion::run(AccountDeletion::defaultSteps(state(), env.services()));

    EXPECT_TRUE(report.ok());
    EXPECT_EQ(report.message(), AccountDeletion::successMessage());
    // The whole file must be gone, not just its rows.
    EXPECT_FALSE(QFile::exists(env.dbPath()));
    // The failed attempts and the lock-out time matter as much as the PIN: left behind, they would
    // carry over into the next, empty shop.
    for (const char* key : {"app_lock_enabled", "app_security_pin", "app_biometric_enabled", "app_privacy_mode",
                               "app_pin_failed_attempts", "app_pin_locked_until", "legal_accepted_version",
                               "legal_accepted_at", "active_business_id"})
        EXPECT_FALSE(env.prefs().contains(QString::fromLatin1(key))) << key;
    EXPECT_TRUE(env.prefs().contains(QStringLiteral("is_dark_mode")));  // a look preference, not shop data
    EXPECT_TRUE(state().loggedOut());
    EXPECT_FALSE(state().business().has_value());

    restart();  // the next start: empty books, not locked, legal asked again
    EXPECT_FALSE(state().business().has_value());
    EXPECT_EQ(env.db().countBusinesses(), 0);
    EXPECT_FALSE(env.services().legal().hasAcceptedCurrent());
}

// Fails one step per pass and expects the same five steps to run, with exactly that one in the
// report.
TEST_F(AccountDeletionTest, AFailedStepIsReportedAndTheRestStillRuns) {
    setUpShopWithLock();
    struct Case {
        const char* name;
        AccountDeletion::Step step;
    };
    const Case cases[] = {{"cloud", AccountDeletion::Step::cloudAccount},
                          {"database", AccountDeletion::Step::database},
                          {"legal", AccountDeletion::Step::legalAcceptance}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList ran;
        AccountDeletion::Steps steps;
        // Builds a step that notes its label before it may throw, so a failed step still shows up
        // in the list. The step and label are copied into the inner function, because they are
        // parameters that end with this call.
        auto stepFor = [&](AccountDeletion::Step s, const char* label) {
            return [&ran, &c, s, label] {
                ran << QString::fromLatin1(label);
                if (c.step == s) throw std::runtime_error("disk I/O error");
            };
        };
        // The cloud step reports failure by returning false with a text, while the others throw.
        // Both must end up as one failure in the report.
        steps.deleteCloudAccount = [&ran, &c](QString* error) {
            ran << QStringLiteral("cloud");
            if (c.step != AccountDeletion::Step::cloudAccount) return true;
            *error = QStringLiteral("network down");
            return false;
        };
        steps.wipeDatabase = stepFor(AccountDeletion::Step::database, "db");
        steps.clearLockSettings = stepFor(AccountDeletion::Step::lockSettings, "lock");
        steps.revokeLegalAcceptance = stepFor(AccountDeletion::Step::legalAcceptance, "legal");
        steps.signOut = stepFor(AccountDeletion::Step::session, "signout");

        const auto report = AccountDeletion::run(steps);
        // The order is the same whichever step fails, with the session ended last.
        EXPECT_EQ(ran, (QStringList{"cloud", "db", "lock", "legal", "signout"}));
        ASSERT_EQ(report.failures.size(), 1);
        EXPECT_TRUE(report.failed(c.step));
        EXPECT_NE(report.message(), AccountDeletion::successMessage());
        EXPECT_TRUE(report.message().contains(AccountDeletion::stepName(c.step)));
        // The claim that all local data is deleted must be missing even when the cloud step alone
        // failed.
        EXPECT_FALSE(report.message().contains(QStringLiteral("saara local data delete ho gaya")));
    }
}

TEST_F(AccountDeletionTest, ADatabaseFileThatCannotBeDeletedIsReported) {
    setUpShopWithLock();
    auto steps = AccountDeletion::defaultSteps(state(), env.services());
    // Replaces just the wipe; the other steps stay real, so the checks below show their actual
    // effect.
    steps.wipeDatabase = [] { throw DbError(QStringLiteral("Wipe"), QStringLiteral("x.db"), QStringLiteral("cannot delete the file")); };
    const auto report = AccountDeletion::run(steps);
    EXPECT_TRUE(report.failed(AccountDeletion::Step::database));
    EXPECT_TRUE(report.message().contains(QStringLiteral("database")));
    EXPECT_TRUE(state().loggedOut());  // the session still ends
    EXPECT_FALSE(env.prefs().contains(QStringLiteral("app_security_pin")));
}

TEST_F(AccountDeletionTest, ASignedInCloudAccountThatIsNotDeletedIsNotCalledDeleted) {
    setUpShopWithLock();
    // The default cloud step does not manage to delete this account. That has to be reported,
    // while the sign-out and the local deletion still take place.
    cloud->signedIn = true;
    const auto report = AccountDeletion::run(AccountDeletion::defaultSteps(state(), env.services()));
    EXPECT_TRUE(report.failed(AccountDeletion::Step::cloudAccount));
    EXPECT_FALSE(cloud->signedIn);
    EXPECT_FALSE(QFile::exists(env.dbPath()));
}

TEST(AccountDeletionNotes, ADeletedCloudAccountSaysItsBackupDocumentsStay) {
    const QString note = QStringLiteral("The shop's backup documents stay in the cloud project \"p\".");
    AccountDeletion::Steps steps;
    // The text parameter has two uses: with false it is the reason for the failure, with true it
    // is a note that is added to the success message.
    steps.deleteCloudAccount = [&note](QString* error) {
        *error = note;  // deleted, with what stays
        return true;
    };
    // The other steps are left unset, and the run must still count as successful.
    const auto report = AccountDeletion::run(steps);
    EXPECT_TRUE(report.ok());
    EXPECT_TRUE(report.message().contains(note)) << report.message().toStdString();
    EXPECT_FALSE(report.message().contains(QStringLiteral("30 din")));  // never a promise it cannot keep
    // Without a note the plain success message comes back unchanged.
    steps.deleteCloudAccount = [](QString*) { return true; };
    EXPECT_EQ(AccountDeletion::run(steps).message(), AccountDeletion::successMessage());
}

TEST(AccountDeletionLockKeys, ClearsBackOffKeysFromTheIniStoreToo) {
    // Declared before the store, so the folder outlives it.
    QTemporaryDir dir;
    IniPreferencesStore ini(dir.filePath(QStringLiteral("preferences.ini")));
    ini.setBool(QStringLiteral("app_lock_enabled"), true);
    ini.setString(QStringLiteral("app_security_pin"), QStringLiteral("1234"));
    // Another key than the failed-attempts counter in the tests above; both have to be cleared.
    ini.setInt(QStringLiteral("app_pin_attempts"), 5);
    ini.setString(QStringLiteral("active_user_id"), QStringLiteral("u1"));
    AccountDeletion::clearLockSettings(ini);
    EXPECT_FALSE(ini.contains(QStringLiteral("app_lock_enabled")));
    EXPECT_FALSE(ini.contains(QStringLiteral("app_security_pin")));
    EXPECT_FALSE(ini.contains(QStringLiteral("app_pin_attempts")));
    // The signed-in user belongs to the session, which a separate step ends, so clearing the lock
    // must leave it alone.
    EXPECT_TRUE(ini.contains(QStringLiteral("active_user_id")));
}

}  // namespace
}  // namespace tijorix::testing
