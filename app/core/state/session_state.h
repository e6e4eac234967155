#pragma once

#include <QString>

namespace tijorix {

// The session flags (signed out, local guest session, privacy) and the
// preference keys that keep them and the active business and user across
// starts. Reading and writing the preferences store is all it does.
class SessionState {
public:
    bool guestMode() const { return guestMode_; }
    bool loggedOut() const { return loggedOut_; }
    bool localSession() const { return localSession_; }
    bool privacyMode() const { return privacyMode_; }

    // The stored flags (privacy is read only here, once at start).
    void load();
    // A local (offline) session: guest mode and local session on, signed in.
    void startLocal();
    // Signed in again (an explicit business set-up).
    void markSignedIn();
    // Every flag off but loggedOut; the active business and user forgotten.
    void signOut();

    QString storedBusinessId() const;
    void setStoredBusinessId(const QString& id);
    QString storedUserId() const;
    void setStoredUserId(const QString& id);

private:
    bool guestMode_ = false;
    bool loggedOut_ = false;
    bool localSession_ = false;
    bool privacyMode_ = false;
};

}  // namespace tijorix
