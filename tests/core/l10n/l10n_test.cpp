/*
 * Checks the label tables of the user interface and the rules for reading them. The table tests
 * hold each supported language to the same set of keys as English, with texts that are filled in
 * and mostly differ from the English ones. The lookup tests follow a label from the chosen
 * language to English and finally to the key itself, first with small tables made here and then
 * through a LocaleProvider. The last test covers the display names of the languages.
 */
#include "l10n/l10n.h"

#include "settings/locale_provider.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tijorix {
namespace {

TEST(L10nTables, OneTablePerSupportedLanguage) {
    QStringList languages = L10n::tables().keys();
    QStringList supported = LocaleProvider::supportedLanguageCodes();
    // Both lists are sorted because only their contents matter, not the order in which either side
    // returns them.
    languages.sort();
    supported.sort();
    EXPECT_EQ(languages, supported);
}

TEST(L10nTables, EveryLanguageHasExactlyTheEnglishKeys) {
    const QStringList& keys = L10n::keys();
    // The count is fixed, so adding or removing a label means changing this number as well.
    EXPECT_EQ(keys.size(), 94);
    // removeDuplicates works in place and returns how many entries it removed, hence the copy of
    // the constant list.
    EXPECT_EQ(QStringList(keys).removeDuplicates(), 0);
    for (const char* required : {"greatDay", "gstBills", "khata", "sahayak", "voicePos"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(required))) << required;

    for (const QString& lang : LocaleProvider::supportedLanguageCodes()) {
        SCOPED_TRACE(lang.toStdString());
        const L10n::Table& table = L10n::tables()[lang];
        for (const QString& key : keys) {
            // A missing key ends the test here, so the next line reads only entries that exist.
            ASSERT_TRUE(table.contains(key)) << key.toStdString();
            EXPECT_FALSE(table[key].trimmed().isEmpty()) << key.toStdString();
        }
        // The loop above finds missing keys and this one finds extra ones; together they make the
        // two sets equal.
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            EXPECT_TRUE(keys.contains(it.key())) << "stray key " << it.key().toStdString();
    }
}

TEST(L10nTables, OtherLanguagesAreTranslatedNotCopied) {
    const L10n::Table& en = L10n::tables()["en"];
    for (const QString& lang : LocaleProvider::supportedLanguageCodes()) {
        // English compared with itself would match on every key.
        if (lang == "en") continue;
        SCOPED_TRACE(lang.toStdString());
        QStringList same;
        for (const QString& key : L10n::keys())
            if (L10n::tables()[lang][key] == en[key]) same << key;
        // Up to two texts may equal the English ones; beyond that the message lists the keys
        // concerned.
        EXPECT_LE(same.size(), 2) << same.join(", ").toStdString();
    }
}

TEST(L10nTables, EnglishTexts) {
    struct Case { const char* key; const char* text; };
    const Case cases[] = {
        {"app", "Tijorix"},
        {"customers", "Udhaar Khata"},
        {"selectLanguage", "Select Language / भाषा चुनें"},
        {"chhotiUdaan", "\"Chhote Business ki Badi Udaan\""},
        {"goodMorning", "Good morning,"},
        {"aiInsightEmpty", "Aaj abhi tak koi sale nahi hua hai. Aaj ek sale create karke apne business ka din shuru karein."},
        {"days30", "30 Days"},
    };
    for (const auto& c : cases) EXPECT_EQ(L10n::tr(QStringLiteral("en"), c.key), QString::fromUtf8(c.text)) << c.key;
}

TEST(L10nLookup, MissingKeyComesBackUnchangedInEveryLanguage) {
    // "xx" has no table, so it shows that an unknown language ends at the key as well.
    for (const QString& lang : LocaleProvider::supportedLanguageCodes() + QStringList{"xx"})
        EXPECT_EQ(L10n::tr(lang, "noSuchLabel"), "noSuchLabel") << lang.toStdString();
}

TEST(L10nLookup, FallbackRule) {
    // Small tables made here keep the rule apart from the real labels. For "ta" and "onlyMarathi"
    // there is no Tamil table and no English entry, so the key comes back, and the Marathi text is
    // never borrowed.
    const L10n::Tables tables = {
        {"en", {{"save", "Save"}, {"onlyEnglish", "English only"}}},
        {"mr", {{"save", "जतन करा"}, {"onlyMarathi", "फक्त मराठी"}}},
    };
    struct Case { const char* lang; const char* key; const char* expected; };
    const Case cases[] = {
        {"mr", "save", "जतन करा"},
        {"mr", "onlyEnglish", "English only"},   // missing in Marathi: English
        {"mr", "onlyMarathi", "फक्त मराठी"},
        {"ta", "save", "Save"},                   // no Tamil table: English
        {"ta", "onlyMarathi", "onlyMarathi"},     // nowhere in English: the key
        {"mr", "nothing", "nothing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(L10n::lookup(tables, c.lang, c.key), QString::fromUtf8(c.expected)) << c.lang << "/" << c.key;

    // Without even an English table the lookup still returns the key.
    EXPECT_EQ(L10n::lookup({}, "mr", "save"), "save");
}

TEST(L10nLookup, FollowsTheLocaleProvider) {
    // Declared before the provider, so it is in place when the provider is built and is destroyed
    // after it.
    testing::TestEnv env;
    LocaleProvider locale;
    // A provider on which no language was set gives the Hindi text.
    EXPECT_EQ(L10n::tr(&locale, "save"), L10n::tables()["hi"]["save"]);
    locale.setLanguage("ml");
    EXPECT_EQ(L10n::tr(&locale, "total"), L10n::tables()["ml"]["total"]);
    // The comparison above would also pass if the Malayalam table held the English word; this one
    // rules that out.
    EXPECT_NE(L10n::tr(&locale, "total"), "Total");
    // The cast selects the overload that takes a provider, and a null one means English.
    EXPECT_EQ(L10n::tr(static_cast<const LocaleProvider*>(nullptr), "total"), "Total");
}

TEST(L10nNames, NativeAndEnglishNames) {
    struct Case { const char* code; const char* name; };
    const Case cases[] = {
        {"en", "English (Indian)"},   {"hi", "हिन्दी (Hindi)"},     {"mr", "मराठी (Marathi)"},
        {"gu", "ગુજરાતી (Gujarati)"}, {"ta", "தமிழ் (Tamil)"},     {"te", "తెలుగు (Telugu)"},
        {"bn", "বাংলা (Bengali)"},     {"kn", "ಕನ್ನಡ (Kannada)"},  {"ml", "മലയാളം (Malayalam)"},
        {"or", "ଓଡ଼ିଆ (Odia)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(L10n::nameOf(QString::fromLatin1(c.code)), QString::fromUtf8(c.name)) << c.code;
        // The same name must come from a QLocale, built here from the language of the code and
        // India as the territory.
        EXPECT_EQ(L10n::nameOf(QLocale(QLocale::codeToLanguage(QString::fromLatin1(c.code)), QLocale::India)),
                  QString::fromUtf8(c.name))
            << c.code;
    }
    EXPECT_EQ(L10n::nameOf(QStringLiteral("xx")), "xx");
    // A code given as text must match exactly: "hi-IN" is not cut down to "hi" but comes back
    // unchanged, like the unknown "xx".
    EXPECT_EQ(L10n::nameOf(QStringLiteral("hi-IN")), "hi-IN");
}

}  // namespace
}  // namespace tijorix
