/*
 * Checks the four interface flags of UiPrefs and the dense layout derived from two of them. Each
 * flag is read from the preference store on construction and written by its setter, which also
 * emits changed. denseLayout() is static, so its value is shared by all instances and outlives
 * them; constructing a UiPrefs or setting a flag has to refresh it.
 */
#include "settings/ui_prefs.h"

#include "platform/platform.h"
#include "support/failing_preferences_store.h"
#include "support/test_env.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

using UiPrefsTest = testing::EnvTest;

TEST_F(UiPrefsTest, Defaults) {
    UiPrefs p;
    EXPECT_FALSE(p.powerUser());
    EXPECT_TRUE(p.denseTables());
    EXPECT_TRUE(p.showHints());
    EXPECT_TRUE(p.sidePanel());
    EXPECT_FALSE(UiPrefs::denseLayout());
}

TEST_F(UiPrefsTest, DenseLayoutNeedsPowerUserAndDenseTables) {
    UiPrefs p;
    QSignalSpy spy(&p, &UiPrefs::changed);
    p.setPowerUser(true);
    EXPECT_TRUE(UiPrefs::denseLayout());
    p.setPowerUser(false);
    // Leaving power user mode does not clear the table preference, so dense layout returns as soon
    // as the mode is switched on again.
    EXPECT_TRUE(p.denseTables());
    EXPECT_FALSE(UiPrefs::denseLayout());
    p.setPowerUser(true);
    EXPECT_TRUE(UiPrefs::denseLayout());
    p.setDenseTables(false);
    EXPECT_FALSE(UiPrefs::denseLayout());
    p.setDenseTables(true);
    EXPECT_TRUE(UiPrefs::denseLayout());
    // Five setter calls, each changing a value, give five signals.
    EXPECT_EQ(spy.count(), 5);
}

TEST_F(UiPrefsTest, LoadingRecomputesDenseLayout) {
    // Only this key is stored; dense tables default to true, which makes the layout dense.
    env.prefs().setBool(UiPrefs::kPowerUserKey, true);
    {
        UiPrefs p;
        EXPECT_TRUE(UiPrefs::denseLayout());
    }
    env.prefs().setBool(UiPrefs::kDenseTablesKey, false);
    // The shared value is still true from the earlier instance, so this construction has to turn
    // it off.
    UiPrefs p;
    EXPECT_FALSE(UiPrefs::denseLayout());
}

// Pointers to the setter and getter let one test body run for each flag.
struct FlagCase {
    const char* key;
    void (UiPrefs::*set)(bool);
    bool (UiPrefs::*get)() const;
    bool defaultValue;
};

class UiPrefsFlagTest : public testing::EnvTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(UiPrefsFlagTest, EachFlagIsStoredUnderItsKeyAndReadBack) {
    const auto& c = GetParam();
    {
        UiPrefs p;
        // The test then stores the opposite of the default, so a value read back later cannot be
        // the default in disguise.
        EXPECT_EQ((p.*c.get)(), c.defaultValue);
        QSignalSpy spy(&p, &UiPrefs::changed);
        (p.*c.set)(!c.defaultValue);
        EXPECT_EQ((p.*c.get)(), !c.defaultValue);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(env.prefs().getBool(c.key), !c.defaultValue);
        EXPECT_EQ(env.prefs().all().size(), 1);  // no other key written
    }
    UiPrefs restarted;
    EXPECT_EQ((restarted.*c.get)(), !c.defaultValue);
}

// Keys are spelled out, not taken from the constants, so renaming one fails here before stored
// settings are lost. They also serve as test names, which must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Flags, UiPrefsFlagTest,
    ::testing::Values(FlagCase{"ui_power_user_mode", &UiPrefs::setPowerUser, &UiPrefs::powerUser, false},
                      FlagCase{"ui_dense_tables", &UiPrefs::setDenseTables, &UiPrefs::denseTables, true},
                      FlagCase{"ui_show_shortcut_hints", &UiPrefs::setShowHints, &UiPrefs::showHints, true},
                      FlagCase{"ui_side_panel", &UiPrefs::setSidePanel, &UiPrefs::sidePanel, true}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(UiPrefsTest, FailingStoreGivesDefaultsAndKeepsChanges) {
    Platform::setPrefs(std::make_shared<testing::FailingPreferencesStore>());
    UiPrefs p;
    EXPECT_FALSE(p.powerUser());
    EXPECT_TRUE(p.sidePanel());
    p.setSidePanel(false);
    EXPECT_FALSE(p.sidePanel());
}

}  // namespace
}  // namespace tijorix
