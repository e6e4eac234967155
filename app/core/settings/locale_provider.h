#pragma once

#include <QLocale>
#include <QObject>
#include <QStringList>

namespace tijorix {

// The interface language: one of ten Indian locales, Hindi until the user
// picks another. The choice is kept as its language code ("hi", "ta", ...)
// under "app_user_locale_lang" in the preferences store.
//
// Screens that show labels read L10n::tr(this, key) and rebuild on changed().
class LocaleProvider : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kLanguageKey = "app_user_locale_lang";
    // The preference keys this class keeps.
    static QStringList keys() { return {QString::fromLatin1(kLanguageKey)}; }

    // Loads the stored language (see load()).
    explicit LocaleProvider(QObject* parent = nullptr);

    // The ten supported language codes, in the order languages are listed
    // everywhere: en, hi, mr, gu, ta, te, bn, kn, ml, or.
    static const QStringList& supportedLanguageCodes();
    // The matching locales, all for India (en-IN, hi-IN, ...), same order.
    static QList<QLocale> supportedLocales();
    static bool isSupported(const QString& languageCode);

    QLocale locale() const;
    // "hi", "en", ...
    QString languageCode() const { return languageCode_; }
    // "hi-IN", "en-IN", ...
    QString localeName() const { return languageCode_ + QStringLiteral("-IN"); }

    // Accepted only when the locale's language is one of the ten: it becomes
    // current (as that language's Indian locale), changed() is emitted and the
    // code is stored (a storage failure is ignored). Returns false, changing
    // nothing, for any other language.
    bool set(const QLocale& locale);
    // The same by language code ("mr"); also takes "mr-IN" / "mr_IN".
    bool setLanguage(const QString& code);

    // Reads "app_user_locale_lang": a supported code becomes current, any other
    // stored text gives Hindi; then changed() is emitted. Nothing stored, or a
    // failing store, leaves the current language.
    void load();

Q_SIGNALS:
    void changed();

private:
    QString languageCode_ = QStringLiteral("hi");
};

}  // namespace tijorix
