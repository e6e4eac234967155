/*
 * Checks that the settings catalog accounts for the preference keys the application writes. The
 * catalog is first tested on its own for double ownership and prefix matching; then a simulated
 * session drives many services and looks up an owner for every key left in the store. That sweep
 * depends on the store listing its keys, which the last test checks for the ini file version.
 */
#include "services/settings_catalog.h"

#include "auth/local_auth_service.h"
#include "auth/security_service.h"
#include "credit/loan_settings.h"
#include "devices/soundbox_service.h"
#include "legal/legal_service.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "sectors/sector_service.h"
#include "settings/api_config.h"
#include "settings/locale_provider.h"
#include "settings/start_settings.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "support/fakes.h"

#include <QDir>
#include <QSet>

namespace tijorix::testing {
namespace {

TEST(SettingsCatalog, EveryKeyHasExactlyOneOwner) {
    QSet<QString> seen;
    for (const SettingsCatalog::Module& m : SettingsCatalog::modules()) {
        // A module may own fixed keys, prefixes or both, but one with neither would own nothing.
        EXPECT_FALSE(m.keys.isEmpty() && m.keyPrefixes.isEmpty()) << m.name.toStdString();
        // The set spans all modules, so it catches a key listed by two of them as well as one
        // repeated within a single module. Prefixes aren't compared here.
        for (const QString& key : m.keys) {
            EXPECT_FALSE(seen.contains(key)) << key.toStdString() << " is owned twice";
            seen.insert(key);
        }
    }
    EXPECT_EQ(SettingsCatalog::ownerOf(QStringLiteral("active_business_id")), QStringLiteral("SessionSettings"));
    EXPECT_TRUE(SettingsCatalog::ownerOf(QStringLiteral("no_such_setting")).isEmpty());
    // Keys made per business belong to the module that makes them; the bare
    // prefix is no key.
    EXPECT_EQ(SettingsCatalog::ownerOf(QStringLiteral("nbfc_active_loan_paid_biz_1")), QStringLiteral("LoanSettings"));
    EXPECT_TRUE(SettingsCatalog::ownerOf(QStringLiteral("nbfc_active_loan_paid_")).isEmpty());
}

class SettingsKeysTest : public AppStateTest {};

// A session touching every setting the app has today; whatever it leaves in
// the store must belong to some module's settings class.
TEST_F(SettingsKeysTest, ATypicalSessionStoresOnlyKeysThatAModuleOwns) {
    // Each step below is there for the keys it may leave behind. A new setting should get a step
    // here, or the sweep at the end can't notice that its key has no owner.
    StartSettings().setOnboardingCompleted(true);
    LocalAuthService auth(state(), services());
    LocalAuthService::Registration form;
    form.name = QStringLiteral("Ravi");
    form.shopName = QStringLiteral("Ravi Kirana");
    form.email = QStringLiteral("ravi@shop.in");
    form.password = QStringLiteral("pass12");
    form.sector = BusinessSector::pharmacy;
    form.termsAccepted = true;
    ASSERT_TRUE(auth.registerAccount(form).ok);

    LocaleProvider locale;
    ASSERT_TRUE(locale.setLanguage(QStringLiteral("hi")));
    ThemeProvider theme;
    theme.toggleTheme(true);
    UiPrefs ui;
    ui.setPowerUser(true);
    ui.setDenseTables(false);
    ui.setShowHints(false);
    ui.setSidePanel(false);

    Platform::setBiometrics(std::make_shared<FakeBiometricAuthenticator>());
    SecurityService& security = services().security();
    ASSERT_TRUE(security.savePin(QStringLiteral("1234")));
    security.setBiometricsEnabled(true);
    // Wrong PINs use up the free attempts, so the sweep also covers whatever the lockout stores.
    for (int i = 0; i < SecurityService::kFreeAttempts; ++i) security.checkPin(QStringLiteral("0000"));
    EXPECT_GT(security.lockoutRemainingMs(), 0);

    services().soundbox().setSoundboxEnabled(false);
    services().soundbox().setSoundboxLanguage(QStringLiteral("ta"));
    services().apiConfig().setGroqKey(QStringLiteral("gsk_test"));
    services().apiConfig().setFirebaseConfig(QStringLiteral("shop-cloud"), QStringLiteral("fb_key"));
    ASSERT_TRUE(services().apiConfig().setAiBaseUrl(QStringLiteral("http://127.0.0.1:9")));
    LoanSettings(state().businessId()).save(SimulatedLoan::disbursed(50000, 53750, 3, QStringLiteral("2026-03-15")));
    // Signing out comes last, so the sweep sees the store as a finished session leaves it.
    state().signOut();

    const QStringList keys = env.prefs().keys();
    // Guards the loop below, which would pass without checking anything if the session had stored
    // nothing.
    EXPECT_GE(keys.size(), 20);
    for (const QString& key : keys)
        EXPECT_FALSE(SettingsCatalog::ownerOf(key).isEmpty()) << key.toStdString() << " belongs to no module";
}

TEST(IniPreferencesStoreKeys, ListsWhatIsStoredAcrossReopening) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("prefs.ini"));
    {
        // The inner scope destroys this store before the file is opened again, so the second one
        // has to read from disk.
        IniPreferencesStore store(file);
        EXPECT_TRUE(store.keys().isEmpty());
        store.setBool(QStringLiteral("is_dark_mode"), true);
        store.setString(QStringLiteral("active_business_id"), QStringLiteral("biz_1"));
        store.setInt(QStringLiteral("app_pin_failed_attempts"), 3);
        store.remove(QStringLiteral("app_pin_failed_attempts"));
    }
    IniPreferencesStore reopened(file);
    // The comparison depends on order: the keys come back sorted, although is_dark_mode was
    // written first, and the removed counter is gone.
    EXPECT_EQ(reopened.keys(), (QStringList{QStringLiteral("active_business_id"), QStringLiteral("is_dark_mode")}));
}

}  // namespace
}  // namespace tijorix::testing
