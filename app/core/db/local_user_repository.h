#pragma once

#include "records/local_user.h"

#include <QList>

namespace tijorix {

class SqliteConnection;

// The local_users table. E-mail addresses are compared trimmed and
// lower-cased, on both sides and in one place: SQLite's LOWER() leaves
// letters beyond ASCII as they are, and an address stored with spaces
// around it would never match a trimmed one.
class LocalUserRepository {
public:
    explicit LocalUserRepository(SqliteConnection& conn) : conn_(conn) {}

    static QString emailKey(const QString& email) { return email.trimmed().toLower(); }

    // Every account whose e-mail matches, in storage order (files of early
    // versions may hold addresses that differ only in case).
    QList<LocalUser> withEmail(const QString& email);
    // The most recently created owner account (team logins are not offered
    // for a sign-in without a password).
    std::optional<LocalUser> latest();
    int count();
    bool exists(const QString& id);
    // A new account with this e-mail, or password, name, shop name and
    // creation time of the existing ones (their ids and e-mails stay).
    void save(const LocalUser& user);
    std::optional<LocalUser> withId(const QString& id);
    // The staff and CA logins that open this business, oldest first.
    QList<LocalUser> teamOf(const QString& businessId);
    // Staff and CA logins of every business in the file.
    int teamCount();
    // Removes a staff or CA login of this business (never an owner's
    // account); whether one was removed.
    bool removeTeamLogin(const QString& id, const QString& businessId);
    void updatePassword(const QString& id, const QString& stored);

private:
    SqliteConnection& conn_;
};

}  // namespace tijorix
