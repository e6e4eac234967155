// The command line over a damaged, empty or merely read file: a read that
// fails is a failure (exit 1), never an empty list; check reports damage;
// commands that only print leave the file byte for byte as it was.

#include "cli_fixture.h"

#include "support/raw_sql.h"

#include <QFile>
#include <QFileInfo>

namespace {

using tijorix::testing::damageTable;
using tijorix::testing::execSql;
using tijorix::testing::fileDigest;
using tijorix::testing::querySingle;

// The file is changed from outside between runs of the program, so each test sets up a state,
// takes a digest of the bytes, runs a command and compares the digest afterwards.
class CliDamagedFile : public CliTest {
protected:
    // Must match the name the program gives its database in the data folder; the check test
    // compares this path with the one the program prints.
    QString dbPath() const { return QDir(dir.path()).filePath(QStringLiteral("tijorix_offline.db")); }
    // A failed ASSERT here ends only this helper, not the test that called it. The rows matter:
    // the tests damage or list the customers and entries tables.
    void makeShop() {
        ASSERT_EQ(cli({"business", "set", "--name", "Ram Kirana"}).code, 0);
        ASSERT_EQ(cli({"customer", "add", "--name", "Ramesh", "--balance", "40"}).code, 0);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(cli({"entry", "add", "--type", "sale", "--amount", "100"}).code, 0);
    }
};

TEST_F(CliDamagedFile, AnUnreadableLedgerFailsTheCommandInsteadOfPrintingAnEmptyList) {
    makeShop();
    damageTable(dbPath(), QStringLiteral("entries"));
    // Taken after the damage, so the comparison below is with the damaged file and not the sound
    // one.
    const QByteArray before = fileDigest(dbPath());
    const Result r = cli({"list", "entries"});
    EXPECT_EQ(r.code, 1);
    // Even "[]" would fail here, because a script would take it for a shop without entries.
    EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
    EXPECT_TRUE(r.err.contains(QStringLiteral("malformed"))) << r.err.toStdString();
    EXPECT_EQ(fileDigest(dbPath()), before);
}

TEST_F(CliDamagedFile, CheckReportsASoundFileAndADamagedOne) {
    makeShop();
    Result r = cli({"check"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    QJsonObject o = r.json().toObject();
    EXPECT_EQ(o.value("ok"), QJsonValue(true));
    EXPECT_EQ(o.value("problems").toArray().size(), 0);
    EXPECT_EQ(o.value("file").toString(), dbPath());

    // The same file that has just passed is damaged, so the damage alone accounts for the
    // different answer. The report still goes to standard output as JSON while the exit code
    // becomes 1.
    damageTable(dbPath(), QStringLiteral("customers"));
    const QByteArray before = fileDigest(dbPath());
    r = cli({"check"});
    EXPECT_EQ(r.code, 1);
    o = r.json().toObject();
    EXPECT_EQ(o.value("ok"), QJsonValue(false));
    EXPECT_GT(o.value("problems").toArray().size(), 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("damaged"))) << r.err.toStdString();
    EXPECT_EQ(fileDigest(dbPath()), before);
}

TEST_F(CliDamagedFile, CommandsThatOnlyPrintLeaveTheFileAsItWas) {
    makeShop();
    // As an older program left it: rollback journal, not WAL.
    execSql(dbPath(), QStringLiteral("PRAGMA journal_mode = DELETE"));
    // Must follow the journal switch, which itself changes the header of the file.
    const QByteArray before = fileDigest(dbPath());
    const QList<QStringList> reads = {{"list", "customers"}, {"list", "entries"}, {"stats"},
                                      {"business", "show"},  {"invoice", "next-no"}, {"check"}};
    // One digest serves all rounds, so a command that alters the file also makes the later rounds
    // fail; the first failing trace names the culprit.
    for (const QStringList& args : reads) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = cli(args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(fileDigest(dbPath()), before);
    }
    // SQLite records WAL mode in the database file, so a reading command that switched it would
    // have left a lasting change.
    EXPECT_EQ(querySingle(dbPath(), QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    // A command that writes brings the journal back to WAL.
    EXPECT_EQ(cli({"entry", "add", "--type", "expense", "--amount", "20"}).code, 0);
    EXPECT_NE(fileDigest(dbPath()), before);
}

TEST_F(CliDamagedFile, AnEmptyFileIsRefusedAndStaysEmpty) {
    QFile f(dbPath());
    // Opening for writing creates the file with no bytes in it. SQLite itself takes such a file
    // for a new database, so the refusal has to come from the program.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // One command that reads and one that writes, since the writing one would otherwise be the
    // likelier to fill the file.
    for (const QStringList& args : QList<QStringList>{{"list", "customers"}, {"business", "set", "--name", "X"}}) {
        const Result r = cli(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("empty (0 bytes)"))) << r.err.toStdString();
    }
    EXPECT_EQ(QFileInfo(dbPath()).size(), 0);
}

}  // namespace
