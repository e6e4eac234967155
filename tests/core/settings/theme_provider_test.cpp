/*
 * Checks that ThemeProvider starts light, stores the dark flag on each toggle and reads it back
 * when constructed. A second or temporary provider stands for a restart, so what it shows comes
 * from the preference store the fixture provides.
 */
#include "settings/theme_provider.h"

#include "platform/platform.h"
#include "support/failing_preferences_store.h"
#include "support/test_env.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

using ThemeProviderTest = testing::EnvTest;

TEST_F(ThemeProviderTest, StartsLightWithNothingStored) {
    ThemeProvider t;
    EXPECT_EQ(t.mode(), ThemeMode::light);
    EXPECT_FALSE(t.isDark());
}

TEST_F(ThemeProviderTest, DarkSurvivesRestart) {
    {
        ThemeProvider t;
        QSignalSpy spy(&t, &ThemeProvider::changed);
        t.toggleTheme(true);
        EXPECT_TRUE(t.isDark());
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(env.prefs().getBool(ThemeProvider::kDarkModeKey), true);
    }
    ThemeProvider restarted;
    EXPECT_EQ(restarted.mode(), ThemeMode::dark);

    restarted.toggleTheme(false);
    EXPECT_EQ(env.prefs().getBool(ThemeProvider::kDarkModeKey), false);
    EXPECT_FALSE(ThemeProvider().isDark());
}

TEST_F(ThemeProviderTest, OnlyAStoredTrueFlagMeansDark) {
    // The type counts as well as the value: QVariant would convert both the text "true" and the
    // number 1 to true, yet neither may switch the theme to dark.
    struct Case { QVariant stored; bool dark; };
    const Case cases[] = {
        {QVariant(true), true},
        {QVariant(false), false},
        {QVariant(QStringLiteral("true")), false},
        {QVariant(1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        env.prefs().setValue(ThemeProvider::kDarkModeKey, c.stored);
        EXPECT_EQ(ThemeProvider().isDark(), c.dark);
    }
}

TEST_F(ThemeProviderTest, FailingStoreStillSwitches) {
    // The store is replaced before the provider exists, so both its first read and its later write
    // meet the failing one.
    Platform::setPrefs(std::make_shared<testing::FailingPreferencesStore>());
    ThemeProvider t;
    EXPECT_FALSE(t.isDark());
    QSignalSpy spy(&t, &ThemeProvider::changed);
    t.toggleTheme(true);
    EXPECT_TRUE(t.isDark());
    EXPECT_EQ(spy.count(), 1);
}

}  // namespace
}  // namespace tijorix
