/*
 * Exercises the storage of local accounts and the sign-in that runs against them. Accounts are
 * saved through db().saveLocalUser, or put in with raw SQL where a save could not produce the row,
 * and are then read back or passed to verifyLocalAccount. The e-mail acts as the key: it is
 * matched trimmed and without regard to case, while the text stored first is kept. A successful
 * sign-in may rewrite the stored credential, so the password column is also read directly, before
 * and after.
 */
#include "db_test_util.h"
#include "auth/local_auth_service.h"
#include "support/raw_sql.h"
#include "auth/password_credential.h"

namespace tijorix {
namespace {

using testing::DbTest;
using testing::ts;

class DbLocalUsers : public DbTest {
protected:
    static LocalUser user(const QString& id, const QString& email, const QString& credentialText,
                          const QString& created = QStringLiteral("2026-03-15T10:30:00.000")) {
        return LocalUser{id, email, credentialText, QStringLiteral("Ravi"), QStringLiteral("Ravi Stores"), ts(created)};
    }
    // Reads the column itself rather than a LocalUser, so a rewrite by sign-in shows up. The id
    // goes into the SQL text unescaped and must not contain a quote.
    QString storedCredential(const QString& id) {
        return sqlOne(QStringLiteral("SELECT password FROM local_users WHERE id = '%1'").arg(id)).toString();
    }

    // Not used by name in the tests: it takes effect by existing from before the test body starts
    // until after it ends.
    testing::FastCredentials fast_;
};

TEST_F(DbLocalUsers, InsertThenUpdateKeepsIdAndStoredEmail) {
    const LocalUser first = user("usr_1", "Ravi@Shop.IN", credential::hash("pass1"));
    db().saveLocalUser(first);
    EXPECT_EQ(db().countLocalUsers(), 1);
    EXPECT_EQ(db().getLocalUser("Ravi@Shop.IN"), first);

    // Differs from the first address only in case and outer blanks, so the save must update usr_1
    // instead of adding usr_2. Everything but id and e-mail is taken from the new record, the
    // creation time included.
    LocalUser again = user("usr_2", "  ravi@shop.in ", credential::hash("pass2"), "2026-03-16T09:00:00.000");
    again.name = "Ravi Kumar";
    again.shopName = "Ravi General Stores";
    db().saveLocalUser(again);
    EXPECT_EQ(db().countLocalUsers(), 1);
    const auto stored = db().getLocalUser("ravi@shop.in");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->id, "usr_1");
    EXPECT_EQ(stored->email, "Ravi@Shop.IN");
    EXPECT_EQ(stored->password, again.password);
    EXPECT_EQ(stored->name, "Ravi Kumar");
    EXPECT_EQ(stored->shopName, "Ravi General Stores");
    EXPECT_EQ(stored->createdAt, ts("2026-03-16T09:00:00.000"));
    EXPECT_FALSE(db().localUserExists("usr_2"));
}

TEST_F(DbLocalUsers, EmailMatchingIsTrimmedAndCaseBlind) {
    db().saveLocalUser(user("usr_1", "Ravi@Shop.IN", "x"));
    for (const char* e : {"ravi@shop.in", "RAVI@SHOP.IN", "  Ravi@Shop.IN\t", "\nravi@SHOP.in "})
        EXPECT_TRUE(db().getLocalUser(e)) << e;
    // Only outer blanks are trimmed, so "ravi @shop.in" stays unknown. The entries with % and _
    // would match if the lookup used LIKE with the typed text as its pattern.
    for (const char* e : {"ravi@shop.i", "ravi @shop.in", "", "%", "ravi@shop.in%", "_avi@shop.in"})
        EXPECT_FALSE(db().getLocalUser(e)) << e;
}

TEST_F(DbLocalUsers, ARowWithoutEmailMatchesNothing) {
    db().open();
    sql("INSERT INTO local_users (id, email, password) VALUES ('usr_null', NULL, 'x')");
    db().saveLocalUser(user("usr_1", "a@x.in", "x"));
    EXPECT_EQ(db().getLocalUser("a@x.in")->id, "usr_1");
    EXPECT_FALSE(db().getLocalUser(""));
    EXPECT_FALSE(LocalAuthService::verifyLocalAccount(db(), "", "x"));
    // An empty e-mail is a value, unlike NULL: this save adds a row of its own and leaves usr_null
    // alone, which makes three. The lookup of " " then trims to "" and finds usr_2.
    db().saveLocalUser(user("usr_2", "", "y"));
    EXPECT_EQ(db().getLocalUser(" ")->id, "usr_2");
    EXPECT_EQ(db().countLocalUsers(), 3);
}

TEST_F(DbLocalUsers, LatestIsTheGreatestCreationTime) {
    EXPECT_FALSE(db().getLatestLocalUser());
    db().saveLocalUser(user("usr_1", "a@x.in", "x", "2026-03-10T10:00:00.000"));
    db().saveLocalUser(user("usr_2", "b@x.in", "x", "2026-03-12T10:00:00.000"));
    // Saved last but dated between the other two, so neither the order of saving nor the highest
    // id gives the right answer, usr_2.
    db().saveLocalUser(user("usr_3", "c@x.in", "x", "2026-03-11T10:00:00.000"));
    EXPECT_EQ(db().getLatestLocalUser()->id, "usr_2");
}

struct CredentialCase {
    const char* name;
    std::function<QString(const QString&)> make;  // password -> stored credential
};

TEST_F(DbLocalUsers, EveryCredentialFormVerifiesAndIsUpgraded) {
    const CredentialCase cases[] = {
        {"pbkdf2", [](const QString& p) { return credential::hash(p); }},
        {"legacy_sha256", [](const QString& p) { return credential::legacySha256(p, QByteArray(16, '\x5a')); }},
        {"legacy_plain", [](const QString& p) { return p; }},
    };
    int n = 0;
    for (const CredentialCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("usr_%1").arg(++n);
        const QString email = QStringLiteral("user%1@dukaan.in").arg(n);
        // Capitals make the lower-cased variant a wrong password, and the Devanagari text makes
        // the result depend on how non-ASCII characters are encoded.
        const QString password = QStringLiteral("Khul@ Ja Sim-sim %1 खुल जा").arg(n);
        const QString original = c.make(password);
        db().saveLocalUser(user(id, email, original));

        // Wrong passwords, unknown e-mail: none, and nothing is rewritten.
        QStringList wrongs{QString(), password.toLower(), password + " ", password.left(5)};
        if (original != password) wrongs << original;  // the stored text itself is no password
        for (const QString& wrong : wrongs)
            EXPECT_FALSE(LocalAuthService::verifyLocalAccount(db(), email, wrong)) << wrong.toStdString();
        EXPECT_FALSE(LocalAuthService::verifyLocalAccount(db(), "nobody@dukaan.in", password));
        EXPECT_EQ(storedCredential(id), original);

        const auto ok = LocalAuthService::verifyLocalAccount(db(), QStringLiteral("  ") + email.toUpper(), password);
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->id, id);
        const QString now = storedCredential(id);
        EXPECT_TRUE(now.startsWith("pbkdf2-sha256$1000$")) << now.toStdString();
        // The returned account must carry the credential as rewritten, not the text that was read
        // before the upgrade.
        EXPECT_EQ(ok->password, now);
        EXPECT_FALSE(now.contains(password));
        EXPECT_TRUE(credential::verify(now, password));
        EXPECT_FALSE(credential::needsUpgrade(now));
        // Wrapped in QLatin1String to compare the characters; a plain == on two const char* would
        // compare addresses.
        if (QLatin1String(c.name) == QLatin1String("pbkdf2")) {
            EXPECT_EQ(now, original);  // already current
        }

        // Still signs in with the upgraded credential, still refuses others.
        EXPECT_TRUE(LocalAuthService::verifyLocalAccount(db(), email, password));
        EXPECT_FALSE(LocalAuthService::verifyLocalAccount(db(), email, "wrong"));
        // A second sign-in and a refused one leave the text alone, so the upgrade happens once.
        EXPECT_EQ(storedCredential(id), now);
    }
}

TEST_F(DbLocalUsers, TheAccountWhoseCredentialVerifiesIsChosen) {
    // Two stored addresses that differ only in case (possible in files of
    // early versions): the one whose credential fits signs in.
    db().open();
    sql(QStringLiteral("INSERT INTO local_users (id, email, password, created_at) VALUES "
                       "('usr_a', 'Ravi@Shop.in', '%1', '2026-01-01T00:00:00.000'), "
                       "('usr_b', 'ravi@shop.in', '%2', '2026-01-02T00:00:00.000')")
            .arg(credential::hash("first"), credential::hash("second")));
    EXPECT_EQ(LocalAuthService::verifyLocalAccount(db(), "RAVI@SHOP.IN", "second")->id, "usr_b");
    // The typed address equals that of usr_b letter for letter, yet usr_a is returned because only
    // its credential fits. An exact match of the address must not end the search.
    EXPECT_EQ(LocalAuthService::verifyLocalAccount(db(), "ravi@shop.in", "first")->id, "usr_a");
    EXPECT_FALSE(LocalAuthService::verifyLocalAccount(db(), "ravi@shop.in", "third"));
}

TEST_F(DbLocalUsers, SecondAccountWithTheSameEmailThroughAnotherPathFails) {
    db().saveLocalUser(user("usr_1", "a@x.in", "x"));
    // saveLocalUser would update usr_1 here, so the insert goes straight to the file. The refusal
    // therefore comes from the table's own constraint.
    EXPECT_THROW(testing::execSql(env.dbPath(), "INSERT INTO local_users (id, email, password) VALUES ('usr_2', "
                                                "'a@x.in', 'y')"),
                 std::runtime_error);
}

}  // namespace
}  // namespace tijorix
