/*
 * Gives typed access to the app-lock values in a preferences store, turning each getter or setter
 * into one store call under a fixed key. Nothing is cached, so a read reflects what the store
 * holds at that moment. Setters and removals do not sync; callers group their changes and then
 * call sync().
 */
#include "auth/security_settings.h"

#include "platform/platform.h"
#include "platform/preferences_store.h"

namespace tijorix {

namespace {
QString key(const char* k) { return QString::fromLatin1(k); }
}  // namespace

QStringList SecuritySettings::keys() {
    return {key(kLockEnabled), key(kPin),           key(kBiometricEnabled),
            key(kPrivacyMode), key(kFailedAttempts), key(kLockedUntil)};
}

// Only a reference is kept, so the store must outlive this object.
SecuritySettings::SecuritySettings() : store_(Platform::prefs()) {}
SecuritySettings::SecuritySettings(PreferencesStore& store) : store_(store) {}

bool SecuritySettings::lockSwitch() const { return store_.boolOr(key(kLockEnabled), false); }
// Stays empty when never set, so the caller can tell that from switched off and choose the
// default.
std::optional<bool> SecuritySettings::biometricSwitch() const { return store_.getBool(key(kBiometricEnabled)); }
bool SecuritySettings::privacyMode() const { return store_.boolOr(key(kPrivacyMode), false); }
std::optional<QString> SecuritySettings::pinCredential() const { return store_.getString(key(kPin)); }
int SecuritySettings::failedAttempts() const {
    // A negative stored count reads as 0.
    return static_cast<int>(qMax<qint64>(0, store_.getInt(key(kFailedAttempts)).value_or(0)));
}
std::optional<QString> SecuritySettings::lockedUntil() const { return store_.getString(key(kLockedUntil)); }

void SecuritySettings::setLockSwitch(bool on) { store_.setBool(key(kLockEnabled), on); }
void SecuritySettings::setBiometricSwitch(bool on) { store_.setBool(key(kBiometricEnabled), on); }
void SecuritySettings::setPrivacyMode(bool on) { store_.setBool(key(kPrivacyMode), on); }
void SecuritySettings::setPinCredential(const QString& credential) { store_.setString(key(kPin), credential); }
void SecuritySettings::removePin() { store_.remove(key(kPin)); }
void SecuritySettings::setFailedAttempts(int count) { store_.setInt(key(kFailedAttempts), count); }
void SecuritySettings::setLockedUntil(const QString& when) { store_.setString(key(kLockedUntil), when); }

// The result tells the caller whether anything changed and a sync() is worthwhile. One stored key
// is enough for both to be removed.
bool SecuritySettings::clearFailures() {
    if (!store_.contains(key(kFailedAttempts)) && !store_.contains(key(kLockedUntil))) return false;
    store_.remove(key(kFailedAttempts));
    store_.remove(key(kLockedUntil));
    return true;
}

void SecuritySettings::sync() { store_.sync(); }

}  // namespace tijorix
