#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tijorix {

// Every preference key the app keeps, by the module whose settings class
// owns it. A key that no module owns has no place in the store.
class SettingsCatalog {
public:
    struct Module {
        QString name;      // the settings class ("SessionSettings", "UiPrefs", ...)
        QStringList keys;
        // Keys made per record: each begins with one of these ("..._<id>").
        QStringList keyPrefixes = {};
    };
    static const QList<Module>& modules();
    // The settings class that owns the key; empty when none does.
    static QString ownerOf(const QString& key);
};

}  // namespace tijorix
