// team add makes a login from a password on standard input; team list prints
// the logins; every write checks the role of the login signed in here.

#include "cli_fixture.h"

#include "support/raw_sql.h"

using tijorix::testing::execSql;
using tijorix::testing::querySingle;

namespace {

class TeamCli : public CliTest {
protected:
    // Seeding has to come first, because setOwnerRole writes straight into a table of the database
    // that seeding leaves behind.
    void SetUp() override {
        ASSERT_EQ(cli({QStringLiteral("seed-demo"), QStringLiteral("--entries"), QStringLiteral("20")}).code, 0);
        // The sample shop's owner signed in with an account of their own.
        setOwnerRole(QStringLiteral("owner"));
    }
    QString dbPath() const { return QDir(dir.path()).filePath(QStringLiteral("tijorix_offline.db")); }
    // The row has a fixed id, so a second call replaces the signed-in login with one of another
    // role instead of adding a login. The role is joined into the SQL text as it stands, so pass a
    // bare word without quotes.
    void setOwnerRole(const QString& role) {
        execSql(dbPath(), QStringLiteral("INSERT OR REPLACE INTO local_users (id, email, password, name, shop_name, "
                                         "created_at, role) VALUES ('local_user', 'ram@shop.in', 'x', 'Ram', 'Demo', "
                                         "'2026-03-15T10:30:00.000', '") +
                              role + QStringLiteral("')"));
    }
    // Starts the program itself because the password has to arrive on standard input. It gives the
    // same kind of Result as cli(), so the checks read alike.
    Result withStdin(const QStringList& args, const QByteArray& input) {
        QProcess p;
        // The data folder and the fixed clock go before the command's own words; the folder keeps
        // the run inside this test's shop.
        QStringList all{QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--now"),
                        QStringLiteral("2026-03-15T10:30:00")};
        all << args;
        p.start(QStringLiteral(TIJORIX_CLI_PATH), all);
        p.write(input);
        // Ends the input. Without it a command that reads to the end of standard input would wait
        // until the timeout below.
        p.closeWriteChannel();
        // EXPECT and not ASSERT, since an ASSERT can only be used in a function that returns void.
        // The limit is two minutes.
        EXPECT_TRUE(p.waitForFinished(120000));
        Result r;
        // A crash becomes -2, which cannot be mistaken for the exit codes 0, 1 and 2 that the
        // tests expect.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = p.readAllStandardOutput();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // Turns each login into "email role" in printed order, so a test can compare the whole list at
    // once. The check of the keys also proves that no password, hashed or not, is printed.
    QStringList listed() {
        QStringList out;
        const Result r = cli({QStringLiteral("team"), QStringLiteral("list")});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        for (const QJsonValue& v : r.json().toArray()) {
            const QJsonObject o = v.toObject();
            EXPECT_EQ(o.keys(), (QStringList{"email", "role"}));
            out << o.value("email").toString() + QLatin1Char(' ') + o.value("role").toString();
        }
        return out;
    }
};

TEST_F(TeamCli, AddReadsThePasswordFromStdinAndListPrintsTheLogins) {
    // The password is read from standard input even without --password-stdin. The address is typed
    // in mixed case here and is expected in lower case in the list below.
    const Result staff = withStdin({QStringLiteral("team"), QStringLiteral("add"), QStringLiteral("--email"),
                                    QStringLiteral("Sita@Shop.in"), QStringLiteral("--role"), QStringLiteral("staff")},
                                   "staff-pass\n");
    ASSERT_EQ(staff.code, 0) << staff.err.toStdString();
    EXPECT_EQ(staff.json().toObject().value("role").toString(), QStringLiteral("staff"));
    // The same with the flag given and a Windows line ending after the password.
    const Result ca = withStdin({QStringLiteral("team"), QStringLiteral("add"), QStringLiteral("--email"),
                                 QStringLiteral("ca@firm.in"), QStringLiteral("--role"), QStringLiteral("ca"),
                                 QStringLiteral("--password-stdin")},
                                "ca-pass-1\r\n");
    ASSERT_EQ(ca.code, 0) << ca.err.toStdString();
    // The owner's row from the set-up is not part of the list, only the two logins added here, in
    // the order they were added.
    EXPECT_EQ(listed(), (QStringList{"sita@shop.in staff", "ca@firm.in ca"}));
    // Stored hashed, never as typed.
    EXPECT_NE(querySingle(dbPath(), QStringLiteral("SELECT password FROM local_users WHERE email = 'ca@firm.in'"))
                  .toString(),
              QStringLiteral("ca-pass-1"));
}

TEST_F(TeamCli, BadCommandLinesAndFormsAddNothing) {
    // Exit 2 is for a command line that is wrong in itself: a password given as an argument, a
    // role that cannot be added, no email. Exit 1 is for values that are refused once read: a
    // password of three characters, an empty one, an email already in use.
    const struct {
        QStringList args;
        QByteArray input;
        int code;
    } cases[] = {
        {{"team", "add", "--email", "x@y.in", "--role", "staff", "--password", "secret-1"}, "", 2},
        {{"team", "add", "--email", "x@y.in", "--role", "owner"}, "secret-1\n", 2},
        {{"team", "add", "--email", "x@y.in", "--role", "manager"}, "secret-1\n", 2},
        {{"team", "add", "--role", "staff"}, "secret-1\n", 2},
        {{"team", "add", "--email", "x@y.in", "--role", "staff"}, "123\n", 1},
        {{"team", "add", "--email", "x@y.in", "--role", "staff"}, "", 1},
        {{"team", "add", "--email", "ram@shop.in", "--role", "ca"}, "secret-1\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Result r = withStdin(c.args, c.input);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // The owner's login is not listed, so an empty list means that none of the rows above added
    // anything.
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(TeamCli, WritesFollowTheRoleOfTheLoginSignedInHere) {
    // A real item, so the refused delete below is about the role and not about an unknown id.
    const QString itemId = firstId(QStringLiteral("items"));
    const QStringList sale{"entry", "add", "--type", "sale", "--amount", "50"};
    setOwnerRole(QStringLiteral("staff"));
    // Staff may record a sale, but may neither delete an item nor add a login.
    EXPECT_EQ(cli(sale).code, 0);
    const Result del = cli({QStringLiteral("item"), QStringLiteral("delete"), itemId});
    EXPECT_EQ(del.code, 1);
    EXPECT_TRUE(del.err.contains(QStringLiteral("delete nahi"))) << del.err.toStdString();
    const Result add = withStdin({"team", "add", "--email", "x@y.in", "--role", "staff"}, "secret-1\n");
    EXPECT_EQ(add.code, 1);
    setOwnerRole(QStringLiteral("ca"));
    // Counted after the staff sale, which added an entry of its own; a count from before it would
    // be one short.
    const int entries = querySingle(dbPath(), QStringLiteral("SELECT COUNT(*) FROM entries")).toInt();
    const Result refused = cli(sale);
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("CA login"))) << refused.err.toStdString();
    EXPECT_EQ(querySingle(dbPath(), QStringLiteral("SELECT COUNT(*) FROM entries")).toInt(), entries);
    // The ca role blocks writing only: reading the items still works.
    EXPECT_EQ(cli({QStringLiteral("list"), QStringLiteral("items")}).code, 0);
}

}  // namespace
