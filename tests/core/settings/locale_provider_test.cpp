/*
 * Checks how LocaleProvider picks, stores and announces the interface language, working on the
 * preference store the fixture exposes as env.prefs(). A provider reads the stored code while it
 * is constructed, so tests write the key first, or build a second provider to imitate a restart.
 * Emissions of changed are counted by a spy attached once any preparing call is done. The last
 * test swaps in a failing store, which has to happen before the provider is built.
 */
#include "settings/locale_provider.h"

#include "platform/platform.h"
#include "support/failing_preferences_store.h"
#include "support/test_env.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

using LocaleProviderTest = testing::EnvTest;

TEST_F(LocaleProviderTest, TenIndianLocalesInListingOrder) {
    const QStringList codes{"en", "hi", "mr", "gu", "ta", "te", "bn", "kn", "ml", "or"};
    EXPECT_EQ(LocaleProvider::supportedLanguageCodes(), codes);
    const auto locales = LocaleProvider::supportedLocales();
    ASSERT_EQ(locales.size(), 10);
    // Matching by index ties the locale list to the order of the code list; the size assertion
    // above keeps the loop within bounds.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(QLocale::languageToCode(locales[i].language()), codes[i]);
        EXPECT_EQ(locales[i].territory(), QLocale::India);
    }
}

TEST_F(LocaleProviderTest, StartsInHindiWithNothingStored) {
    LocaleProvider p;
    EXPECT_EQ(p.languageCode(), "hi");
    EXPECT_EQ(p.localeName(), "hi-IN");
    EXPECT_EQ(p.locale().language(), QLocale::Hindi);
    // Falling back to Hindi must not write it, so a default stays distinguishable from a language
    // somebody chose.
    EXPECT_FALSE(env.prefs().contains(LocaleProvider::kLanguageKey));
}

TEST_F(LocaleProviderTest, LoadsStoredLanguage) {
    struct Case { QVariant stored; const char* expected; };
    const Case cases[] = {
        {QStringLiteral("ta"), "ta"},
        {QStringLiteral("en"), "en"},
        {QStringLiteral("or"), "or"},
        {QStringLiteral("xx"), "hi"},
        {QStringLiteral("fr"), "hi"},
        {QStringLiteral(""), "hi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        env.prefs().setValue(LocaleProvider::kLanguageKey, c.stored);
        LocaleProvider p;
        EXPECT_EQ(p.languageCode(), c.expected);
    }
}

TEST_F(LocaleProviderTest, SetStoresCodeAndNotifies) {
    LocaleProvider p;
    QSignalSpy spy(&p, &LocaleProvider::changed);
    EXPECT_TRUE(p.set(QLocale(QLocale::Tamil, QLocale::India)));
    EXPECT_EQ(p.languageCode(), "ta");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(env.prefs().getString(LocaleProvider::kLanguageKey), QStringLiteral("ta"));

    // A language of the ten from another territory becomes its Indian locale.
    EXPECT_TRUE(p.set(QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_EQ(p.localeName(), "en-IN");
    EXPECT_TRUE(p.setLanguage("mr-IN"));
    EXPECT_EQ(p.languageCode(), "mr");
    // Tamil, English and Marathi were each a real change, so three accepted calls give three
    // signals.
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(LocaleProviderTest, UnsupportedLocaleIsIgnored) {
    LocaleProvider p;
    // Moves away from the default first: a refused call that fell back to "hi" would otherwise go
    // unnoticed.
    p.setLanguage("kn");
    QSignalSpy spy(&p, &LocaleProvider::changed);
    EXPECT_FALSE(p.set(QLocale(QLocale::French, QLocale::France)));
    EXPECT_FALSE(p.setLanguage("pa"));
    EXPECT_FALSE(p.setLanguage(""));
    EXPECT_EQ(p.languageCode(), "kn");
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(env.prefs().getString(LocaleProvider::kLanguageKey), QStringLiteral("kn"));
}

TEST_F(LocaleProviderTest, ChoiceSurvivesRestartForEveryLanguage) {
    for (const QString& code : LocaleProvider::supportedLanguageCodes()) {
        SCOPED_TRACE(code.toStdString());
        {
            // The inner scope destroys this provider before the next one is built, as a restart
            // would.
            LocaleProvider p;
            ASSERT_TRUE(p.setLanguage(code));
        }
        LocaleProvider restarted;
        EXPECT_EQ(restarted.languageCode(), code);
        EXPECT_EQ(QLocale::languageToCode(restarted.locale().language()), code);
    }
}

TEST_F(LocaleProviderTest, FailingStoreKeepsWorkingInMemory) {
    Platform::setPrefs(std::make_shared<testing::FailingPreferencesStore>());
    LocaleProvider p;
    EXPECT_EQ(p.languageCode(), "hi");
    QSignalSpy spy(&p, &LocaleProvider::changed);
    EXPECT_TRUE(p.setLanguage("bn"));
    EXPECT_EQ(p.languageCode(), "bn");
    EXPECT_EQ(spy.count(), 1);
    // Reading again from a store that fails must keep the language held in memory, not return to
    // "hi".
    p.load();
    EXPECT_EQ(p.languageCode(), "bn");
}

}  // namespace
}  // namespace tijorix
