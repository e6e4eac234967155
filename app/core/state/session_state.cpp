/*
 * Holds the session flags in memory and writes their changes through to the stored settings. Until
 * load() has run, the flags read false whatever the store holds. The business and user ids have no
 * copy here: each call goes to the store.
 */
#include "state/session_state.h"

#include "auth/security_settings.h"
#include "state/session_settings.h"

namespace tijorix {

void SessionState::load() {
    const SessionSettings stored;
    loggedOut_ = stored.loggedOut();
    guestMode_ = stored.guestMode();
    localSession_ = stored.localSession();
    privacyMode_ = SecuritySettings().privacyMode();
}

void SessionState::startLocal() {
    guestMode_ = true;
    loggedOut_ = false;
    localSession_ = true;
    SessionSettings().markLocalSessionOpen();
}

void SessionState::markSignedIn() {
    // Guest mode and local session keep their values, in memory and in the store alike.
    loggedOut_ = false;
    SessionSettings().setLoggedOut(false);
}

void SessionState::signOut() {
    guestMode_ = false;
    loggedOut_ = true;
    localSession_ = false;
    SessionSettings().markSignedOut();
}

QString SessionState::storedBusinessId() const { return SessionSettings().activeBusinessId(); }

void SessionState::setStoredBusinessId(const QString& id) { SessionSettings().setActiveBusinessId(id); }

QString SessionState::storedUserId() const { return SessionSettings().activeUserId(); }

void SessionState::setStoredUserId(const QString& id) { SessionSettings().setActiveUserId(id); }

}  // namespace tijorix
