/*
 * Stores and finds the accounts of local_users, turning rows into LocalUser values through one
 * converter. E-mails are matched in C++ with emailKey, so withEmail and save read through the
 * table instead of filtering in SQL, and one address can match several rows. The role column
 * divides the accounts: latest looks at owners, while the team methods leave them out.
 */
#include "db/local_user_repository.h"

#include "db/sqlite_connection.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace tijorix {

namespace {

// readUser reads these by position, id at 0 to business_id at 7, so both must keep the same order.
#define kColumns "id, email, password, name, shop_name, created_at, role, business_id"

LocalUser readUser(const Query& q) {
    LocalUser u;
    u.id = q.requiredText(0);
    u.email = q.requiredText(1);
    u.password = q.requiredText(2);
    u.name = q.text(3);
    u.shopName = q.text(4);
    // A missing or unreadable creation time becomes the present moment for this read alone;
    // nothing is written back, so a later read gives another time.
    const auto ts = q.isNull(5) ? std::nullopt : Timestamp::parse(q.text(5));
    u.createdAt = ts ? *ts : Platform::clock().now();
    // A role this version does not know opens read-only.
    u.role = q.isNull(6) ? Role::owner : roleFromName(q.text(6)).value_or(Role::ca);
    if (!q.isNull(7) && !q.text(7).isEmpty()) u.businessId = q.text(7);
    return u;
}

}  // namespace

QList<LocalUser> LocalUserRepository::withEmail(const QString& email) {
    // The table holds a handful of accounts.
    const QString key = emailKey(email);
    Query q = conn_.query(QStringLiteral("getLocalUser"),
                          "SELECT " kColumns " FROM local_users "
                          "WHERE email IS NOT NULL ORDER BY rowid");
    QList<LocalUser> out;
    // Only a matching row is converted, so another account's incomplete row does not spoil the
    // search.
    while (q.next())
        if (emailKey(q.text(1)) == key) out << readUser(q);
    return out;
}

std::optional<LocalUser> LocalUserRepository::latest() {
    // created_at is compared as text, which follows time while the stamps share one year-first
    // layout; NULL sorts last in descending order.
    Query q = conn_.query(QStringLiteral("getLatestLocalUser"),
                          "SELECT " kColumns " FROM local_users "
                          "WHERE role = 'owner' ORDER BY created_at DESC LIMIT 1");
    if (!q.next()) return std::nullopt;
    return readUser(q);
}

int LocalUserRepository::count() {
    Query q = conn_.query(QStringLiteral("countLocalUsers"), "SELECT COUNT(*) FROM local_users");
    return q.next() ? static_cast<int>(q.int64(0)) : 0;
}

bool LocalUserRepository::exists(const QString& id) {
    Query q = conn_.query(QStringLiteral("localUserExists"), "SELECT 1 FROM local_users WHERE id = ? LIMIT 1");
    q.bind(1, id);
    return q.next();
}

void LocalUserRepository::save(const LocalUser& user) {
    const QString key = emailKey(user.email);
    QList<qint64> matches;
    {
        // The row ids are collected and this query ended before anything is written, so the
        // updates do not change the table under a running read.
        Query q = conn_.query(QStringLiteral("saveLocalUser"), "SELECT rowid, email FROM local_users WHERE email IS NOT NULL");
        while (q.next())
            if (emailKey(q.text(1)) == key) matches << q.int64(0);
    }
    if (matches.isEmpty()) {
        Query q = conn_.query(QStringLiteral("saveLocalUser"),
                              "INSERT INTO local_users (id, email, password, name, shop_name, created_at, role, "
                              "business_id) VALUES (?,?,?,?,?,?,?,?)");
        q.bind(1, user.id).bind(2, user.email).bind(3, user.password).bind(4, user.name).bind(5, user.shopName);
        q.bind(6, user.createdAt.toString()).bind(7, roleName(user.role));
        q.bind(8, user.businessId);
        q.run();
        return;
    }
    // Accounts whose addresses differ only in case or outer spaces all get the same new values.
    // Role and business_id are not in the update, so a change of either in user has no effect on
    // an existing account.
    for (qint64 rowid : matches) {
        Query q = conn_.query(QStringLiteral("saveLocalUser"),
                              "UPDATE local_users SET password = ?, name = ?, shop_name = ?, created_at = ? "
                              "WHERE rowid = ?");
        q.bind(1, user.password).bind(2, user.name).bind(3, user.shopName).bind(4, user.createdAt.toString());
        q.bind(5, rowid);
        q.run();
    }
}

std::optional<LocalUser> LocalUserRepository::withId(const QString& id) {
    Query q = conn_.query(QStringLiteral("getLocalUserById"), "SELECT " kColumns " FROM local_users WHERE id = ?");
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    return readUser(q);
}

QList<LocalUser> LocalUserRepository::teamOf(const QString& businessId) {
    Query q = conn_.query(QStringLiteral("teamLogins"),
                          "SELECT " kColumns " FROM local_users WHERE role <> 'owner' AND business_id = ? "
                          "ORDER BY rowid");
    q.bind(1, businessId);
    QList<LocalUser> out;
    while (q.next()) out << readUser(q);
    return out;
}

int LocalUserRepository::teamCount() {
    Query q = conn_.query(QStringLiteral("countTeamLogins"), "SELECT COUNT(*) FROM local_users WHERE role <> 'owner'");
    return q.next() ? static_cast<int>(q.int64(0)) : 0;
}

bool LocalUserRepository::removeTeamLogin(const QString& id, const QString& businessId) {
    {
        // This look-up supplies the return value. Both statements must keep the same conditions:
        // an owner's id, or a login of another business, ends here with false.
        Query found = conn_.query(QStringLiteral("removeTeamLogin"),
                                  "SELECT 1 FROM local_users WHERE id = ? AND role <> 'owner' AND business_id = ?");
        found.bind(1, id).bind(2, businessId);
        if (!found.next()) return false;
    }
    Query q = conn_.query(QStringLiteral("removeTeamLogin"),
                          "DELETE FROM local_users WHERE id = ? AND role <> 'owner' AND business_id = ?");
    q.bind(1, id).bind(2, businessId);
    q.run();
    return true;
}

void LocalUserRepository::updatePassword(const QString& id, const QString& stored) {
    // The text is written as given, so the caller must pass it in the form the password column
    // holds. An unknown id changes nothing and raises no error here.
    Query q = conn_.query(QStringLiteral("updateLocalUserPassword"), "UPDATE local_users SET password = ? WHERE id = ?");
    q.bind(1, stored).bind(2, id);
    q.run();
}

#undef kColumns

}  // namespace tijorix
