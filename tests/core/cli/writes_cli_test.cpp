/*
 * Runs writing commands against real files and checks both what they report and what is left on
 * disk. Refused input is tested by comparing printed lists and figures before and after; file
 * output by aiming at places that cannot be written and by reading permission bits. The restore
 * test makes a backup through the library, loads it into a second data folder and compares the two
 * shops by the commands' output. It uses POSIX calls for modes and pipes, so it needs a Unix-like
 * system.
 */
#include "cli_fixture.h"

#include "business/backup_export.h"
#include "db/db_service.h"
#include "foundation/timestamp.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// Commands that must write something: a failure of the write is exit 1 with
// a clear message, never "done"; refused input writes nothing; files are the
// owner's alone.
class WritesCliTest : public CliTest {
protected:
    QString dbPath() const { return dir.filePath(QStringLiteral("tijorix_offline.db")); }
    // Gives only the permission bits: 0100600 for an ordinary file becomes 0600. A path that
    // cannot be read gives -1, which equals no mode, so the comparison fails.
    static int mode(const QString& path) {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
        return static_cast<int>(st.st_mode & 0777);
    }
    // Everything a refused command could have changed.
    QByteArray snapshot() {
        QByteArray all;
        for (const char* kind : {"customers", "suppliers", "items", "entries", "invoices"})
            all += cli({QStringLiteral("list"), QString::fromLatin1(kind)}).out;
        // The figures are added so that a changed total shows even when the lists look the same.
        return all + cli({QStringLiteral("stats")}).out;
    }
    // A named pipe that nobody reads: opening it for writing in the ordinary way would block, so a
    // command has to notice what it is and refuse. Call it once per test, as the path must not
    // exist yet.
    QString fifo() {
        const QString path = dir.filePath(QStringLiteral("pipe"));
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
};

TEST_F(WritesCliTest, RefusedAmountsExitOneAndWriteNothing) {
    ASSERT_EQ(cli({"business", "set", "--name", "Ram Kirana"}).code, 0);
    const QString cust = cli({"customer", "add", "--name", "Ravi", "--balance", "100"}).json()["id"].toString();
    const QString supp = cli({"supplier", "add", "--name", "Agarwal", "--balance", "50"}).json()["id"].toString();
    // Taken after the customer and supplier are added, so only the refused commands can make a
    // difference.
    const QByteArray before = snapshot();
    // Covers zero, negative amounts, a third decimal place and sizes beyond reason. 1e308 still
    // fits a double, so testing for infinity alone would let it through.
    const QList<QStringList> refused = {
        {"pay", "customer", cust, "-5"},
        {"pay", "customer", cust, "0"},
        {"pay", "supplier", supp, "-5"},
        {"entry", "add", "--type", "sale", "--amount", "1e308"},
        {"entry", "add", "--type", "sale", "--amount", "-5", "--customer", cust},
        {"entry", "add", "--type", "expense", "--amount", "10.005"},
        {"invoice", "save", "--customer-name", "Ravi", "--line", "Tel|20000000|10|5"},
        {"customer", "add", "--name", "Sita", "--balance", "1e308"},
        {"item", "add", "--name", "Atta", "--stock", "5000000"},
    };
    for (const QStringList& args : refused) {
        const Result r = cli(args);
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(' ').toStdString();
        // The message has to speak of an amount or a quantity, so a command that failed for some
        // other reason does not pass as refused.
        EXPECT_TRUE(r.err.contains(QStringLiteral("rakam")) || r.err.contains(QStringLiteral("matra")))
            << r.err.toStdString();
    }
    // Compared once after the whole loop: a trace left by any one of the commands shows here.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(WritesCliTest, ExportsThatCannotBeWrittenFailAndDevicesAreLeftAlone) {
    ASSERT_EQ(cli({"business", "set", "--name", "Ram Kirana", "--upi", "ram@okaxis"}).code, 0);
    const QString id = cli({"invoice", "save", "--customer-name", "Ravi", "--line", "Tel|1|120|5"}).json()["id"].toString();
    const QString pipe = fifo();
    const QString noFolder = dir.filePath(QStringLiteral("stats.json/receipt.txt"));  // under a file
    // Leaves an empty ordinary file at stats.json, so noFolder has a file where a folder is needed
    // and the folder cannot be created.
    QFile(dir.filePath(QStringLiteral("stats.json"))).open(QIODevice::WriteOnly);
    // Three kinds of bad target: a kernel file, a pipe, and a path under a file. Each is tried
    // with the three commands that take --out, nine runs in all.
    for (const QString& target : {QStringLiteral("/proc/version"), pipe, noFolder}) {
        const QList<QStringList> writes = {
            {"invoice", "receipt", id, "--paper", "58", "--format", "text", "--out", target},
            {"upi", "qr", "--amount", "120", "--out", target},
            {"invoice", "pdf", id, "--out", target},
        };
        for (const QStringList& args : writes) {
            const Result r = cli(args);
            EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            // The message names the path, so the user can tell which file could not be written.
            EXPECT_TRUE(r.err.contains(target)) << r.err.toStdString();
        }
    }
    // Uses stat directly because mode() drops the bits that tell a pipe from a file.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));  // still the pipe, not replaced by a file

    // What is written is the owner's alone.
    const QString receipt = dir.filePath(QStringLiteral("r.txt"));
    const QString qr = dir.filePath(QStringLiteral("qr.png"));
    const QString pdf = dir.filePath(QStringLiteral("inv.pdf"));
    ASSERT_EQ(cli({"invoice", "receipt", id, "--paper", "58", "--format", "text", "--out", receipt}).code, 0);
    ASSERT_EQ(cli({"upi", "qr", "--amount", "120", "--out", qr}).code, 0);
    ASSERT_EQ(cli({"invoice", "pdf", id, "--out", pdf}).code, 0);
    for (const QString& f : {receipt, qr, pdf, dbPath(), dir.filePath(QStringLiteral("preferences.ini"))})
        EXPECT_EQ(mode(f), 0600) << f.toStdString();
    // The folder also needs the execute bit, without which the owner could not open the files in
    // it.
    EXPECT_EQ(mode(dir.path()), 0700);
}

TEST_F(WritesCliTest, ExistingFilesAreTightenedAtStart) {
    ASSERT_EQ(cli({"business", "set", "--name", "Ram Kirana"}).code, 0);
    const QString prefs = dir.filePath(QStringLiteral("preferences.ini"));
    // The modes are loosened by hand after the first command has made the files, as if they came
    // from a looser set-up.
    ASSERT_EQ(::chmod(QFile::encodeName(dbPath()).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(prefs).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // stats only reads, so the tightening must come from start-up and not from writing the files
    // again.
    ASSERT_EQ(cli({"stats"}).code, 0);
    EXPECT_EQ(mode(dbPath()), 0600);
    EXPECT_EQ(mode(prefs), 0600);
    EXPECT_EQ(mode(dir.path()), 0700);
}

TEST_F(WritesCliTest, PreferencesThatCannotBeSavedAreNotReportedAsSet) {
    // A folder where the preferences file should be: nothing can be written.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("preferences.ini")));
    // Both settings are tried, since each has to report the failed save for itself.
    for (const QStringList& args : {QStringList{"config", "set-ai-key", "gsk_secret_key"},
                                    QStringList{"config", "set-ai-base-url", "https://proxy.example.in"}}) {
        const Result r = cli(args);
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(QStringLiteral("preferences"))) << r.err.toStdString();
        // The error text must not repeat the key, as it may end up in a terminal log.
        EXPECT_FALSE(r.err.contains(QStringLiteral("gsk_secret_key")));
    }
}

TEST_F(WritesCliTest, AiBaseAddressMustBeHttpsExceptOnThisComputer) {
    // The key goes out with requests to this address, so plain http is refused for a remote host.
    // On the loopback address the traffic never leaves the computer, so http is allowed there.
    EXPECT_EQ(cli({"config", "set-ai-base-url", "http://api.groq.com"}).code, 1);
    EXPECT_EQ(cli({"config", "set-ai-base-url", "http://127.0.0.1:8080"}).code, 0);
    EXPECT_EQ(cli({"config", "set-ai-base-url", "https://api.groq.com"}).code, 0);
}

// backup -> restore -> the same rows and the same figures.
TEST_F(WritesCliTest, RestoreReadsAFullBackupBackAndRefusesBadFiles) {
    ASSERT_EQ(cli({"seed-demo", "--entries", "120"}).code, 0);
    QString backupFile;
    {
        // The block ends this DbService before the commands open the same database file again.
        tijorix::DbService db(dbPath());
        const auto biz = db.getBusiness();
        ASSERT_TRUE(biz);
        // Calls the library directly, so the test knows the exact path of the backup from the
        // result.
        const auto r = tijorix::BackupExport::writeTo(db, biz, tijorix::Timestamp::fromDateTime(QDateTime::currentDateTime()),
                                                      dir.filePath(QStringLiteral("backups")));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        backupFile = r.filePath;
    }
    // A second data folder without a shop, so the first restore needs no --replace.
    QTemporaryDir other;
    const Result restored = cliIn(other.path(), {"restore", backupFile});
    ASSERT_EQ(restored.code, 0) << restored.err.toStdString();
    // There was no shop to keep a copy of. The key is still printed, as null; an absent key would
    // fail here.
    EXPECT_TRUE(restored.json()["kept_copy"].isNull());
    for (const char* kind : {"customers", "suppliers", "items", "entries", "invoices"}) {
        const QStringList args{QStringLiteral("list"), QString::fromLatin1(kind)};
        // Compares the printed bytes, so ids, order and number format must come back too, not only
        // the count of rows.
        EXPECT_EQ(cliIn(other.path(), args).out, cli(args).out) << kind;
    }
    EXPECT_EQ(cliIn(other.path(), {"stats"}).out, cli({"stats"}).out);
    // The sector counters' records come back too (the demo shop has examples of each).
    for (const QStringList& args : {QStringList{"restaurant", "list"}, QStringList{"pharmacy", "list"},
                                    QStringList{"clinic", "list"}, QStringList{"workshop", "job", "list"}}) {
        const Result there = cli(args);
        ASSERT_EQ(there.code, 0) << args.join(QLatin1Char(' ')).toStdString() << there.err.toStdString();
        // Rules out an empty list: two empty lists would be equal and prove nothing about the
        // restore.
        EXPECT_NE(there.out, QByteArray("[]\n")) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(cliIn(other.path(), args).out, there.out) << args.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(cliIn(other.path(), {"pharmacy", "schedule-h"}).out, cli({"pharmacy", "schedule-h"}).out);
    // The id is read from the first shop and used in both, which works only because a restore
    // keeps the ids.
    const QString firstInvoice = cli({"list", "invoices"}).json().toArray().at(0).toObject().value("id").toString();
    EXPECT_EQ(cliIn(other.path(), {"invoice", "receipt", firstInvoice, "--paper", "58", "--format", "text"}).out,
              cli({"invoice", "receipt", firstInvoice, "--paper", "58", "--format", "text"}).out);

    // A shop is there now: only --replace replaces it, keeping a copy first.
    const Result again = cliIn(other.path(), {"restore", backupFile});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("--replace")) || again.err.contains(QStringLiteral("replace")));
    // Makes the second shop differ from the backup. If --replace merged instead of replacing, this
    // customer would still be listed and the last comparison would fail.
    ASSERT_EQ(cliIn(other.path(), {"customer", "add", "--name", "Naya Grahak"}).code, 0);
    const Result replaced = cliIn(other.path(), {"restore", backupFile, "--replace"});
    ASSERT_EQ(replaced.code, 0) << replaced.err.toStdString();
    const QString kept = replaced.json()["kept_copy"].toString();
    // The old shop is not lost: the printed path leads to a copy that is really on disk.
    EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    EXPECT_EQ(cliIn(other.path(), {"list", "customers"}).out, cli({"list", "customers"}).out);

    // Bad files: a clear refusal, nothing written.
    QFile f(backupFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    // The exact text of one field as the backup writes it, with a blank after the colon, so it can
    // be swapped by plain text search.
    const QByteArray bizRow = "\"business_id\": \"" +
                              QJsonDocument::fromJson(good)["business"]["id"].toString().toUtf8() + "\"";
    // If the backup's layout changed, the replace below would find nothing and the "bad" file
    // would be a good one; this stops the test first.
    ASSERT_TRUE(good.contains(bizRow));
    const QJsonArray invoices = QJsonDocument::fromJson(good)["invoices"].toArray();
    // The duplicate case needs two invoices to give one number to.
    ASSERT_GE(invoices.size(), 2);
    // The number field of invoice i as text. Replacing the text of invoice 1 by that of invoice 0
    // leaves both with the same number.
    const auto numberRow = [&](int i) -> QByteArray {
        return "\"invoice_no\": \"" + invoices.at(i)["invoice_no"].toString().toUtf8() + "\"";
    };
    // Each changed file starts from a fresh copy, because replace() edits in place. For the
    // amount, a field like "balance": 250 becomes "balance": 1e300, "x": 250, which is still valid
    // JSON, so the refusal has to come from the value and not from the parser.
    const QList<std::pair<const char*, QByteArray>> bad = {
        {"not json", "hello"},
        {"an array", "[]"},
        {"no business", "{\"customers\": []}"},
        {"cut short", good.left(good.size() / 2)},
        {"absurd amount", QByteArray(good).replace("\"balance\": ", "\"balance\": 1e300, \"x\": ")},
        {"another shop's row", QByteArray(good).replace(bizRow, "\"business_id\": \"biz_x\"")},
        {"one invoice number twice", QByteArray(good).replace(numberRow(1), numberRow(0))},
    };
    // One folder serves the whole loop, so rows wrongly written by one case would also show in the
    // next.
    QTemporaryDir empty;
    for (const auto& [name, bytes] : bad) {
        const QString path = empty.filePath(QStringLiteral("bad.json"));
        QFile out(path);
        // Truncate empties the file first, so a short case has no tail left from a longer one.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        // Closed before the command runs, so the bytes are on disk and not still in the buffer.
        out.close();
        const Result r = cliIn(empty.path(), {"restore", path});
        EXPECT_EQ(r.code, 1) << name;
        EXPECT_TRUE(r.err.contains(QStringLiteral("backup file sahi nahi hai"))) << name << r.err.toStdString();
        // Exit 1 alone would not show that a restore stopped halfway; an empty list shows that no
        // customers were stored before the refusal.
        EXPECT_EQ(cliIn(empty.path(), {"list", "customers"}).out.trimmed(), QByteArray("[]")) << name;
    }
}

}  // namespace
