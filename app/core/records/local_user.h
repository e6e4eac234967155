#pragma once

#include "auth/role.h"
#include "records/row.h"
#include "foundation/timestamp.h"

#include <optional>

namespace tijorix {

// An account kept on this machine for offline sign-in. password holds the
// stored credential (see services/password_credential.h), never the password.
struct LocalUser {
    QString id;
    QString email;
    QString password;
    QString name;
    QString shopName;
    Timestamp createdAt;
    // Accounts that registered a shop are owners; staff and CA logins are
    // added by an owner and open that owner's shop (businessId).
    Role role = Role::owner;
    std::optional<QString> businessId;

    static LocalUser fromRow(const Row& row);
    Row toRow() const;
    bool operator==(const LocalUser&) const = default;
};

}  // namespace tijorix
