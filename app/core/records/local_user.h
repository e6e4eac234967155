#pragma once

#include "records/row.h"
#include "foundation/timestamp.h"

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

    static LocalUser fromRow(const Row& row);
    Row toRow() const;
    bool operator==(const LocalUser&) const = default;
};

}  // namespace tijorix
