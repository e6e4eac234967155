/*
 * Finds label texts by language code and key, falling back to English and in the end to the key
 * itself. Both tr() forms only choose the language code and leave the rest to lookup(), which
 * works on the tables it is given and changes nothing.
 */
#include "l10n/l10n.h"

#include "settings/locale_provider.h"

namespace tijorix {

namespace {
const QString kEnglish = QStringLiteral("en");
}

QString L10n::lookup(const Tables& tables, const QString& languageCode, const QString& key) {
    const auto english = tables.constFind(kEnglish);
    auto table = tables.constFind(languageCode);
    // If English has no sub-table either, this stays at constEnd(), both blocks below are skipped
    // and the key comes back.
    if (table == tables.constEnd()) table = english;
    if (table != tables.constEnd()) {
        const auto text = table->constFind(key);
        // Presence decides, not content: an entry with an empty text is returned as it is.
        if (text != table->constEnd()) return *text;
    }
    if (english != tables.constEnd()) {
        const auto text = english->constFind(key);
        if (text != english->constEnd()) return *text;
    }
    return key;
}

QString L10n::tr(const QString& languageCode, const QString& key) {
    return lookup(tables(), languageCode, key);
}

QString L10n::tr(const LocaleProvider* locale, const QString& key) {
    return lookup(tables(), locale ? locale->languageCode() : kEnglish, key);
}

QString L10n::nameOf(const QString& languageCode) {
    static const QHash<QString, QString> names = {
        {QStringLiteral("en"), QStringLiteral("English (Indian)")},
        {QStringLiteral("hi"), QStringLiteral("हिन्दी (Hindi)")},
        {QStringLiteral("mr"), QStringLiteral("मराठी (Marathi)")},
        {QStringLiteral("gu"), QStringLiteral("ગુજરાતી (Gujarati)")},
        {QStringLiteral("ta"), QStringLiteral("தமிழ் (Tamil)")},
        {QStringLiteral("te"), QStringLiteral("తెలుగు (Telugu)")},
        {QStringLiteral("bn"), QStringLiteral("বাংলা (Bengali)")},
        {QStringLiteral("kn"), QStringLiteral("ಕನ್ನಡ (Kannada)")},
        {QStringLiteral("ml"), QStringLiteral("മലയാളം (Malayalam)")},
        {QStringLiteral("or"), QStringLiteral("ଓଡ଼ିଆ (Odia)")},
    };
    return names.value(languageCode, languageCode);
}

QString L10n::nameOf(const QLocale& locale) {
    // Only the language counts, so hi_IN and plain hi give the same name.
    return nameOf(QLocale::languageToCode(locale.language()));
}

}  // namespace tijorix
