/*
 * Keeps the interface language as a bare code and builds the locale from it on request. Input to
 * set() and setLanguage() is reduced to its language part, checked against the supported list,
 * made current, announced and then stored. Store failures are logged and do not reach the caller.
 */
#include "settings/locale_provider.h"

#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "foundation/log.h"

#include <exception>

namespace tijorix {

namespace {

// Cuts at the first "-" or "_" and lower-cases the rest: " MR_in " gives "mr".
QString languagePart(const QString& code) {
    QString c = code.trimmed();
    for (int i = 0; i < c.size(); ++i) {
        if (c.at(i) == QLatin1Char('-') || c.at(i) == QLatin1Char('_')) {
            c.truncate(i);
            break;
        }
    }
    return c.toLower();
}

// Rethrows the exception being handled to read its text, so it must be called from inside a catch
// block; elsewhere the bare throw ends the program.
QString errorText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace

LocaleProvider::LocaleProvider(QObject* parent) : QObject(parent) { load(); }

const QStringList& LocaleProvider::supportedLanguageCodes() {
    static const QStringList codes = {
        QStringLiteral("en"), QStringLiteral("hi"), QStringLiteral("mr"), QStringLiteral("gu"),
        QStringLiteral("ta"), QStringLiteral("te"), QStringLiteral("bn"), QStringLiteral("kn"),
        QStringLiteral("ml"), QStringLiteral("or")};
    return codes;
}

QList<QLocale> LocaleProvider::supportedLocales() {
    QList<QLocale> out;
    for (const QString& code : supportedLanguageCodes())
        out.append(QLocale(QLocale::codeToLanguage(code), QLocale::India));
    return out;
}

bool LocaleProvider::isSupported(const QString& languageCode) {
    return supportedLanguageCodes().contains(languageCode);
}

QLocale LocaleProvider::locale() const {
    return QLocale(QLocale::codeToLanguage(languageCode_), QLocale::India);
}

bool LocaleProvider::set(const QLocale& locale) {
    return setLanguage(QLocale::languageToCode(locale.language()));
}

bool LocaleProvider::setLanguage(const QString& code) {
    const QString lang = languagePart(code);
    if (!isSupported(lang)) return false;
    languageCode_ = lang;
    // Emitted before saving, so listeners already see the new language and a failed save does not
    // undo it.
    Q_EMIT changed();
    try {
        Platform::prefs().setString(QString::fromLatin1(kLanguageKey), lang);
    } catch (...) {
        debugLog(QStringLiteral("LocaleProvider save error: ") + errorText());
    }
    return true;
}

void LocaleProvider::load() {
    try {
        const auto stored = Platform::prefs().getString(QString::fromLatin1(kLanguageKey));
        if (!stored) return;
        // The stored text is compared as it is, without languagePart(); setLanguage() stores bare
        // codes, which match.
        languageCode_ = isSupported(*stored) ? *stored : QStringLiteral("hi");
    } catch (...) {
        debugLog(QStringLiteral("LocaleProvider load error: ") + errorText());
        return;
    }
    Q_EMIT changed();
}

}  // namespace tijorix
