#pragma once

#include <QString>
#include <optional>

namespace tijorix {

class DbService;

// Who is at the counter. The owner registered the shop; staff and CA logins
// are added by the owner on this computer and open the owner's shop.
enum class Role {
    owner,  // everything
    staff,  // billing, customers, suppliers, items and stock; nothing else
    ca,     // reads the books (dashboards, reports, exports); writes nothing
};

// What an operation needs. Every write of the application state names one.
enum class Permission {
    writeBooks,      // entries, bills, payments, customers, suppliers, items, stock, sector counters
    deleteRecords,   // removing a stored record
    changeSettings,  // the shop's profile, restoring a backup, the settings screens
    manageTeam,      // adding and removing team logins
    viewReports,     // accounting statements, GST returns, CA reports
    exportData,      // CSV and text exports
};

// The stored name of a role ("owner", "staff", "ca") and back; an unknown
// name is none.
QString roleName(Role role);
std::optional<Role> roleFromName(const QString& name);
// How the screens name it ("Owner", "Staff", "CA (read)").
QString roleLabel(Role role);

// The one table of who may do what.
bool allows(Role role, Permission permission);

// What the owner reads when a write is refused for the role.
QString refusalMessage(Role role, Permission permission);

// Throws OwnerError with refusalMessage() when the role lacks the permission.
void requirePermission(Role role, Permission permission);

// The role a session of this user id works with: the stored role of the
// login; without a user id (a session opened without an account) the owner's
// when no team login exists on this computer, else read-only; a user id with
// no login stored is the owner's (accounts that signed in before logins were
// kept). A file that cannot be read gives read-only.
Role sessionRole(DbService& db, const QString& userId);

}  // namespace tijorix
