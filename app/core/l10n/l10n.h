#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace tijorix {

class LocaleProvider;

// The label tables of the shell and the dashboard, and the display names of
// the ten interface languages.
//
// Tables are language code -> label key -> text, with a sub-table for each of
// en, hi, mr, gu, ta, te, bn, kn, ml and or. Every key of the English table is
// present in every other table.
class L10n {
public:
    using Table = QHash<QString, QString>;
    using Tables = QHash<QString, Table>;

    // The built-in tables.
    static const Tables& tables();
    // Every label key, in the order of the English table.
    static const QStringList& keys();

    // The text of `key` in the current language of `locale`. Screens connect
    // to LocaleProvider::changed() to redraw their labels when the language
    // changes. Without a locale provider (null) the English text is given.
    static QString tr(const LocaleProvider* locale, const QString& key);
    // The text of `key` in the language with that code.
    static QString tr(const QString& languageCode, const QString& key);

    // The lookup rule, on any tables: the language's sub-table (English when
    // there is none); a key missing there is looked up in English; a key
    // missing in English too is returned unchanged.
    static QString lookup(const Tables& tables, const QString& languageCode, const QString& key);

    // "English (Indian)", "हिन्दी (Hindi)", ... for a supported code; any other
    // code is returned as it is.
    static QString nameOf(const QString& languageCode);
    static QString nameOf(const QLocale& locale);
};

}  // namespace tijorix
