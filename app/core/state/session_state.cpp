#include "state/session_state.h"

#include "platform/platform.h"
#include "platform/preferences_store.h"

namespace tijorix {

namespace {

const QString kIsLoggedOut = QStringLiteral("is_logged_out");
const QString kIsGuestMode = QStringLiteral("is_guest_mode");
const QString kLocalSession = QStringLiteral("local_session");
const QString kActiveBusinessId = QStringLiteral("active_business_id");
const QString kActiveUserId = QStringLiteral("active_user_id");
const QString kPrivacyMode = QStringLiteral("app_privacy_mode");

}  // namespace

void SessionState::load() {
    PreferencesStore& prefs = Platform::prefs();
    loggedOut_ = prefs.boolOr(kIsLoggedOut, false);
    guestMode_ = prefs.boolOr(kIsGuestMode, false);
    localSession_ = prefs.boolOr(kLocalSession, false);
    privacyMode_ = prefs.boolOr(kPrivacyMode, false);
}

void SessionState::startLocal() {
    PreferencesStore& prefs = Platform::prefs();
    guestMode_ = true;
    loggedOut_ = false;
    localSession_ = true;
    prefs.setBool(kIsGuestMode, true);
    prefs.setBool(kIsLoggedOut, false);
    prefs.setBool(kLocalSession, true);
}

void SessionState::markSignedIn() {
    loggedOut_ = false;
    Platform::prefs().setBool(kIsLoggedOut, false);
}

void SessionState::signOut() {
    guestMode_ = false;
    loggedOut_ = true;
    localSession_ = false;
    PreferencesStore& prefs = Platform::prefs();
    prefs.setBool(kIsGuestMode, false);
    prefs.setBool(kIsLoggedOut, true);
    prefs.setBool(kLocalSession, false);
    prefs.remove(kActiveBusinessId);
    prefs.remove(kActiveUserId);
}

QString SessionState::storedBusinessId() const { return Platform::prefs().stringOr(kActiveBusinessId, QString()); }

void SessionState::setStoredBusinessId(const QString& id) { Platform::prefs().setString(kActiveBusinessId, id); }

QString SessionState::storedUserId() const { return Platform::prefs().stringOr(kActiveUserId, QString()); }

void SessionState::setStoredUserId(const QString& id) { Platform::prefs().setString(kActiveUserId, id); }

}  // namespace tijorix
