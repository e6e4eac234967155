/*
 * Keeps secrets as plain preference entries and, when a system store is in use, carries such
 * entries over to it. Each call fetches the preferences from Platform, so the class holds no state
 * of its own.
 */
#include "platform/secret_store.h"

#include "foundation/log.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"

namespace tijorix {

std::optional<QString> PreferencesSecretStore::read(const QString& key) {
    const auto v = Platform::prefs().getString(key);
    // An empty entry counts as no secret, matching write, which removes the key for an empty
    // value.
    if (!v || v->isEmpty()) return std::nullopt;
    return v;
}

void PreferencesSecretStore::write(const QString& key, const QString& value) {
    PreferencesStore& prefs = Platform::prefs();
    if (value.isEmpty()) prefs.remove(key);
    else prefs.setString(key, value);
    prefs.checkWritten();
}

void PreferencesSecretStore::remove(const QString& key) {
    Platform::prefs().remove(key);
    Platform::prefs().sync();
}

void moveSecretOutOfPreferences(SecretStore& store, const QString& key) {
    // With the preferences store both sides would be the same entry, and the removal below would
    // delete the secret just written.
    if (!store.isSystemStore()) return;
    PreferencesStore& prefs = Platform::prefs();
    const auto old = prefs.getString(key);
    if (!old) return;
    try {
        // The file's key is the one typed last: set by an older version, or
        // while no credential store answered.
        if (!old->trimmed().isEmpty()) store.write(key, old->trimmed());
        // Reached only if the store's write did not throw; a blank entry is dropped without
        // touching the store.
        prefs.remove(key);
        prefs.checkWritten();
        debugLog(QStringLiteral("Secret moved into the credential store: ") + key);
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("Secret not moved into the credential store: ") + key + QStringLiteral(": ") +
                 QString::fromUtf8(e.what()));
    }
}

}  // namespace tijorix
