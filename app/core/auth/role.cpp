/*
 * Decides what each role may do and which role a session has. requirePermission() joins the two
 * halves of a check: allows() gives the verdict and refusalMessage() the text of the OwnerError
 * thrown on a refusal. sessionRole() supplies the role from the database.
 */
#include "auth/role.h"

#include "db/db_service.h"
#include "foundation/log.h"
#include "foundation/owner_message.h"

namespace tijorix {

QString roleName(Role role) {
    switch (role) {
    case Role::owner: return QStringLiteral("owner");
    case Role::staff: return QStringLiteral("staff");
    case Role::ca: return QStringLiteral("ca");
    }
    return QStringLiteral("ca");
}

// Compares against roleName(), so the stored spellings live in one place; " Staff " gives
// Role::staff, an unknown name gives nullopt.
std::optional<Role> roleFromName(const QString& name) {
    const QString n = name.trimmed().toLower();
    for (Role r : {Role::owner, Role::staff, Role::ca})
        if (roleName(r) == n) return r;
    return std::nullopt;
}

QString roleLabel(Role role) {
    switch (role) {
    case Role::owner: return QStringLiteral("Owner");
    case Role::staff: return QStringLiteral("Staff");
    case Role::ca: return QStringLiteral("CA (read)");
    }
    return {};
}

bool allows(Role role, Permission permission) {
    switch (role) {
    case Role::owner: return true;
    case Role::staff: return permission == Permission::writeBooks;
    case Role::ca: return permission == Permission::viewReports || permission == Permission::exportData;
    }
    // A value outside the enum is granted nothing.
    return false;
}

// Expects a permission that allows() has refused. The CA text covers every permission, so the
// switch below words only the staff refusals; writeBooks, which staff hold, falls through to the
// general line.
QString refusalMessage(Role role, Permission permission) {
    if (role == Role::ca)
        return QStringLiteral("CA login sirf dekh sakta hai — yeh badlav owner ya staff login se karein.");
    switch (permission) {
    case Permission::deleteRecords:
        return QStringLiteral("Staff login se kuch delete nahi ho sakta — owner se karwayein.");
    case Permission::changeSettings:
        return QStringLiteral("Staff login se dukaan ki profile ya settings nahi badal sakte — owner se karwayein.");
    case Permission::manageTeam:
        return QStringLiteral("Team logins sirf owner jod ya hata sakta hai.");
    case Permission::viewReports:
    case Permission::exportData:
        return QStringLiteral("Staff login se reports nahi khulti — owner ya CA login se dekhein.");
    case Permission::writeBooks: break;
    }
    return QStringLiteral("Is login ko yeh karne ki anumati nahi hai.");
}

void requirePermission(Role role, Permission permission) {
    if (!allows(role, permission)) throw OwnerError(refusalMessage(role, permission));
}

Role sessionRole(DbService& db, const QString& userId) {
    try {
        // Without a user id the answer depends on the team logins: with none the session is the
        // owner's, with one or more it gets the CA role.
        if (userId.isEmpty()) return db.countTeamLogins() > 0 ? Role::ca : Role::owner;
        const std::optional<LocalUser> user = db.getLocalUserById(userId);
        return user ? user->role : Role::owner;
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("Session role error: ") + QString::fromUtf8(e.what()));
        // A failed lookup ends in the role that cannot write, so a database error never grants
        // more than viewing and export.
        return Role::ca;
    }
}

}  // namespace tijorix
