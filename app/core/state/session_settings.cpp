/*
 * Reads and writes the session flags and the active business and user ids in a preferences store.
 * Nothing is cached here, so each getter asks the store again and separate instances over one
 * store work on the same values. The two mark methods write the flags as a group, so that they
 * describe one consistent session.
 */
#include "state/session_settings.h"

#include "platform/platform.h"
#include "platform/preferences_store.h"

namespace tijorix {

namespace {
QString key(const char* k) { return QString::fromLatin1(k); }
}  // namespace

QStringList SessionSettings::keys() {
    return {key(kLoggedOut), key(kGuestMode), key(kLocalSession), key(kActiveBusinessId), key(kActiveUserId)};
}

SessionSettings::SessionSettings() : store_(Platform::prefs()) {}
// The store is held by reference and must outlive this object.
SessionSettings::SessionSettings(PreferencesStore& store) : store_(store) {}

bool SessionSettings::loggedOut() const { return store_.boolOr(key(kLoggedOut), false); }
bool SessionSettings::guestMode() const { return store_.boolOr(key(kGuestMode), false); }
bool SessionSettings::localSession() const { return store_.boolOr(key(kLocalSession), false); }
QString SessionSettings::activeBusinessId() const { return store_.stringOr(key(kActiveBusinessId), QString()); }
QString SessionSettings::activeUserId() const { return store_.stringOr(key(kActiveUserId), QString()); }

void SessionSettings::setActiveBusinessId(const QString& id) { store_.setString(key(kActiveBusinessId), id); }
void SessionSettings::setActiveUserId(const QString& id) { store_.setString(key(kActiveUserId), id); }
void SessionSettings::setLoggedOut(bool value) { store_.setBool(key(kLoggedOut), value); }

void SessionSettings::markLocalSessionOpen() {
    // Loading reads the three flags independently, so all of them are written here, whatever they
    // held before.
    store_.setBool(key(kGuestMode), true);
    store_.setBool(key(kLoggedOut), false);
    store_.setBool(key(kLocalSession), true);
}

void SessionSettings::markSignedOut() {
    store_.setBool(key(kGuestMode), false);
    store_.setBool(key(kLoggedOut), true);
    store_.setBool(key(kLocalSession), false);
    // The keys are removed, not blanked, so later reads fall back to the empty default.
    store_.remove(key(kActiveBusinessId));
    store_.remove(key(kActiveUserId));
}

}  // namespace tijorix
