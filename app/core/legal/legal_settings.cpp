/*
 * Reads, writes and removes the two acceptance entries through one store reference, either the
 * registered store or one handed in, and syncs after each change.
 */
#include "legal/legal_settings.h"

#include "platform/platform.h"
#include "platform/preferences_store.h"

namespace tijorix {

namespace {
QString key(const char* k) { return QString::fromLatin1(k); }
}  // namespace

QStringList LegalSettings::keys() { return {key(kAcceptedVersion), key(kAcceptedAt)}; }

// The reference is bound once and not looked up again, so the store must outlive this object.
LegalSettings::LegalSettings() : store_(Platform::prefs()) {}
LegalSettings::LegalSettings(PreferencesStore& store) : store_(store) {}

std::optional<QString> LegalSettings::acceptedVersion() const { return store_.getString(key(kAcceptedVersion)); }
std::optional<QString> LegalSettings::acceptedAt() const { return store_.getString(key(kAcceptedAt)); }

void LegalSettings::setAccepted(const QString& version, const QString& at) {
    store_.setString(key(kAcceptedVersion), version);
    store_.setString(key(kAcceptedAt), at);
    store_.sync();
}

void LegalSettings::clear() {
    store_.remove(key(kAcceptedVersion));
    store_.remove(key(kAcceptedAt));
    store_.sync();
}

}  // namespace tijorix
