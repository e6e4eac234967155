#pragma once

#include <QString>
#include <QStringList>

namespace tijorix {

class PreferencesStore;

// The stored session: whether the owner signed out, whether a local (guest)
// session is open, and which business and user it belongs to. These keys are
// written and read only here.
class SessionSettings {
public:
    static constexpr const char* kLoggedOut = "is_logged_out";
    static constexpr const char* kGuestMode = "is_guest_mode";
    static constexpr const char* kLocalSession = "local_session";
    static constexpr const char* kActiveBusinessId = "active_business_id";
    static constexpr const char* kActiveUserId = "active_user_id";
    static QStringList keys();

    // Over the registered preferences store, or over `store`.
    SessionSettings();
    explicit SessionSettings(PreferencesStore& store);

    bool loggedOut() const;        // false when never set
    bool guestMode() const;        // false when never set
    bool localSession() const;     // false when never set
    QString activeBusinessId() const;  // empty when none
    QString activeUserId() const;      // empty when none

    void setActiveBusinessId(const QString& id);
    void setActiveUserId(const QString& id);
    void setLoggedOut(bool value);
    // A local session opened: guest mode and local session on, not signed out.
    void markLocalSessionOpen();
    // Signed out: the flags say so and the active business and user go.
    void markSignedOut();

private:
    PreferencesStore& store_;
};

}  // namespace tijorix
