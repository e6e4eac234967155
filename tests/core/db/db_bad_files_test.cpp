/*
 * Runs DbService against damaged, foreign, read-only and full files, and checks that each is
 * refused with a DbError whose technical text and owner's message fit the case, and that the
 * file's bytes stay the same. A table of bad files gives a maker, the moment the damage is met and
 * the words to expect; one loop takes its rows through making, digesting, two attempts, closing
 * and digesting again. The order matters: the first digest follows the making, and the last
 * follows the close, when no connection holds the file. The other tests cover read-only access,
 * making a new file, the file check, stopped writes and the list of backups.
 */
#include "db_test_util.h"

#include "db/backup_files.h"
#include "foundation/owner_message.h"
#include "support/raw_sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <unistd.h>

namespace tijorix {
namespace {

using testing::DbTest;
using testing::fileDigest;

// Replaces whatever the file held. A failed ASSERT returns from this helper alone, so the caller
// carries on with the failure already recorded. Comparing the count with the size catches a short
// write.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that can't be opened gives the same empty array as an empty file, so callers have to
// compare with non-empty content or check the size.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The same size and seed give the same bytes on each run, so a failing case can be repeated. The
// array may start uninitialized because the loop writes each byte, with values from 0 to 255.
QByteArray garbage(int size, quint32 seed) {
    QRandomGenerator gen(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (char& c : b) c = static_cast<char>(gen.bounded(256));
    return b;
}

// A real database with a few hundred rows across several pages, closed
// (checkpointed, no WAL beside it).
void writeRealFile(const QString& path) {
    DbService db(path);
    Business b;
    b.id = QStringLiteral("biz_1");
    b.name = QStringLiteral("Sharma Kirana");
    db.saveBusiness(b);
    // One transaction around the 400 entries and 400 invoices, so they are committed together and
    // not one save at a time.
    db.inTransaction([&] {
        for (int i = 0; i < 400; ++i) {
            LedgerEntry e;
            e.id = QStringLiteral("e_%1").arg(i);
            e.businessId = b.id;
            e.type = EntryType::sale;
            // The amounts run from 0 to 399 and add up to 79800, which gives the read-only test a
            // sales total above zero.
            e.amount = i;
            // The minute wraps at 60 and is padded to two digits to keep the timestamp valid:
            // entry 65 gets minute 05. Times therefore repeat between entries, while the ids stay
            // unique.
            e.createdAt = testing::ts(QStringLiteral("2026-03-15T10:%1:00.000").arg(i % 60, 2, 10, QLatin1Char('0')));
            db.addEntry(e);
            Invoice inv;
            inv.id = QStringLiteral("inv_%1").arg(i);
            inv.businessId = b.id;
            inv.invoiceNo = QStringLiteral("25-26/%1").arg(i);
            inv.invoiceDate = e.createdAt;
            inv.subtotal = 100;
            inv.total = 118;
            db.saveInvoice(inv, {InvoiceLine{.itemName = "Rice with a longer name to fill pages", .qty = 1, .rate = 100}});
        }
    });
    // Some makers copy or cut the file's bytes directly, so the rows must be in the main file by
    // now and not in a WAL.
    db.close();
}

// One bad file: how it is made, where the app first meets the damage, and
// what SQLite (or the service) and the owner are told.
struct BadFile {
    const char* name;
    std::function<void(const QString& path)> make;
    // atOpen also requires that the service is not left open after the failure. atWrite makes
    // touch() go on to the batch of writes, and requires isDiskFull() on the error.
    enum Meets { atOpen, atRead, atWrite } meets;
    // One match is enough, because SQLite words the error by the place where it first trips over
    // the damage: a cut file may be "malformed" or "not a database".
    QStringList message;  // any of these in DbError::sqliteMessage()
    const char* owner;    // in the owner's message
    // For rows that rest on permission bits, which don't hold root back. The default lets the
    // other rows leave it out.
    bool skipAsRoot = false;
};

// Looked for as a part of the owner's message, so the text around it may change without breaking
// these tests.
const char* const kDamaged = "kharab lag rahi hai";

// The makers run later, when the test hands them a path; building the table touches no file. In
// the row with a SQLite header, the length 16 takes in the zero byte after the 15 visible
// characters, since that byte belongs to the header string.
std::vector<BadFile> badFiles() {
    return {
        {"not SQLite: noise", [](const QString& p) { writeAll(p, garbage(20000, 7)); }, BadFile::atOpen,
         {"not a database"}, kDamaged},
        {"not SQLite: a few bytes", [](const QString& p) { writeAll(p, garbage(5, 12)); }, BadFile::atOpen,
         {"not a database"}, kDamaged},
        {"not SQLite: a text file",
         [](const QString& p) { writeAll(p, QByteArray("id,name\n1,Ramesh\n").repeated(300)); }, BadFile::atOpen,
         {"not a database"}, kDamaged},
        {"SQLite header, then noise",
         [](const QString& p) { writeAll(p, QByteArray("SQLite format 3", 16) + garbage(8192, 11)); },
         BadFile::atOpen, {"not a database", "malformed"}, kDamaged},
        {"truncated to half",
         [](const QString& p) {
             writeRealFile(p);
             // Read in full before writeAll, which empties the file as it opens it.
             const QByteArray full = readAll(p);
             // Makes sure the file spans many pages, so that cutting it in half really loses some.
             ASSERT_GT(full.size(), 64 * 1024);
             writeAll(p, full.left(full.size() / 2));
         },
         BadFile::atOpen, {"malformed", "not a database"}, kDamaged},
        {"truncated inside the first pages",
         [](const QString& p) {
             writeRealFile(p);
             // Keeps 5096 bytes: with pages of 4096 bytes, that is the whole first page, header
             // included, and a piece of the second. The file still starts like a database but ends
             // in the middle of a page.
             writeAll(p, readAll(p).left(4096 + 1000));
         },
         BadFile::atOpen, {"malformed", "not a database"}, kDamaged},
        {"zero bytes", [](const QString& p) { writeAll(p, QByteArray()); }, BadFile::atOpen, {"empty (0 bytes)"},
         kDamaged},
        {"a directory", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, BadFile::atOpen, {"not a file"},
         "dobara koshish"},
        {"read-only file (permissions)",
         [](const QString& p) {
             writeRealFile(p);
             // Comes after the rows are written, since the file can't be filled once its write
             // permission is gone.
             ASSERT_TRUE(QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
         },
         BadFile::atOpen, {"read-only"}, "sirf padhne", /*skipAsRoot=*/true},
        {"damaged ledger pages",
         [](const QString& p) {
             writeRealFile(p);
             testing::damageTable(p, QStringLiteral("entries"));
         },
         BadFile::atRead, {"malformed"}, kDamaged},
        {"newer version",
         [](const QString& p) {
             writeRealFile(p);
             // Far above kSchemaVersion, so the file is sound but its schema is unknown to this
             // program. The owner is told about a newer version, not about damage.
             testing::execSql(p, QStringLiteral("PRAGMA user_version = 99"));
         },
         BadFile::atOpen, {"made by a newer version"}, "naye version"},
        {"full disk",
         [](const QString& p) { writeRealFile(p); }, BadFile::atWrite, {"full"}, "disk bhar gaya"},
    };
}

// What the app does first with a file: open it, read the figures and the
// lists; for a full disk, a batch of bills in one transaction.
void touch(DbService& db, BadFile::Meets meets) {
    // The constructor stands outside the try block in the test, so the error for a file that can't
    // be opened has to come from this first call.
    db.countBusinesses();
    db.getRecentEntries(QStringLiteral("biz_1"));
    db.getInvoices(QStringLiteral("biz_1"));
    // For the other kinds one of the reads above should have thrown; coming back normally is what
    // the caller reports as a failure.
    if (meets != BadFile::atWrite) return;
    // A disk with no room beyond the pages the file has now.
    const qint64 pages = db.connection().scalar(QStringLiteral("test"), QStringLiteral("PRAGMA page_count"));
    // SQLite answers with its "full" error when a write needs a page beyond this limit. The limit
    // belongs to the connection and isn't stored in the file, so setting it doesn't change the
    // digest.
    db.connection().exec(QStringLiteral("test"), QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    // The batch is a single transaction, so running out of pages part way takes back the customers
    // already saved, and the file can match its first digest.
    db.inTransaction([&] {
        // 2000 long names need far more room than the free space left inside the existing pages.
        for (int i = 0; i < 2000; ++i) {
            Customer c;
            c.id = QStringLiteral("cust_%1").arg(i);
            c.businessId = QStringLiteral("biz_1");
            c.name = QStringLiteral("A customer with a long enough name %1").arg(i);
            db.saveCustomer(c);
        }
    });
}

class DbBadFiles : public DbTest {};

TEST_F(DbBadFiles, EachBadFileIsRefusedWithItsMessageAndLeftAsItWas) {
    int n = 0;
    for (const BadFile& bad : badFiles()) {
        SCOPED_TRACE(bad.name);
        if (bad.skipAsRoot && geteuid() == 0) continue;  // root writes to any file; see ReadOnlyAccessWritesNothing
        // A folder for each case keeps the listing below to this file and whatever is made beside
        // it. The counter moves after the skip, so a skipped row uses no number.
        const QString folder = QDir(env.dir()).filePath(QStringLiteral("case%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(DbService::fileName());
        bad.make(path);
        const QByteArray before = fileDigest(path);
        const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);

        DbService db(path);
        // The second attempt uses the same service object: a refused file must be refused again
        // with the same words, not slip through on state left by the first failure.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                touch(db, bad.meets);
                ADD_FAILURE() << "went on with a bad file";
            } catch (const DbError& e) {
                EXPECT_EQ(e.filePath(), path);
                EXPECT_TRUE(QString::fromStdString(e.what()).contains(path)) << e.what();
                bool named = false;
                // Joined with "or": one of the listed texts is enough.
                for (const QString& m : bad.message) named = named || e.sqliteMessage().contains(m);
                EXPECT_TRUE(named) << e.what();
                // The path must be in what(), for whoever reads the technical text, and must be
                // missing from the text shown to the owner.
                const QString owner = ownerMessage(QStringLiteral("Khol nahi paye"), e);
                EXPECT_TRUE(owner.contains(QString::fromUtf8(bad.owner))) << owner.toStdString();
                EXPECT_FALSE(owner.contains(path)) << "a path on the owner's screen";
                if (bad.meets == BadFile::atWrite) {
                    EXPECT_TRUE(e.isDiskFull());
                }
            }
            // A failed open must not leave a half-usable connection behind, as the next call would
            // then work on it.
            if (bad.meets == BadFile::atOpen) {
                EXPECT_FALSE(db.isOpen());
            }
        }
        // Closing comes before the comparisons, because an open WAL database can have -wal and
        // -shm files beside it that would show up in the listing.
        db.close();
        EXPECT_EQ(fileDigest(path), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), filesBefore)
            << "a file was made or removed beside it";
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST_F(DbBadFiles, ReadOnlyAccessWritesNothing) {
    // A file in the rollback-journal mode of an older program: opening it for
    // reading must neither switch it to WAL nor migrate it nor write a byte,
    // even for root, on a read-only file.
    writeRealFile(env.dbPath());
    // Has to come before the permissions are taken away, since changing the mode writes to the
    // file.
    testing::execSql(env.dbPath(), QStringLiteral("PRAGMA journal_mode = DELETE"));
    ASSERT_TRUE(QFile::setPermissions(env.dbPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QByteArray before = fileDigest(env.dbPath());

    DbService db(env.dbPath());
    // Set before the first query, because that query opens the file and the access must be known
    // by then.
    db.setAccess(DbService::Access::ReadOnly);
    EXPECT_EQ(db.countBusinesses(), 1);
    // The file holds 400 entries, so the 100 here is the limit getRecentEntries applies when none
    // is given.
    EXPECT_EQ(db.getRecentEntries(QStringLiteral("biz_1")).size(), 100);
    EXPECT_GT(db.getStats(QStringLiteral("biz_1")).totalSales, 0);
    try {
        db.saveCustomer(customer(QStringLiteral("cust_1"), QStringLiteral("biz_1"), QStringLiteral("Ramesh")));
        ADD_FAILURE() << "wrote through a read-only opening";
    } catch (const DbError& e) {
        // SQLite's own wording for a write on a read-only connection.
        EXPECT_TRUE(e.sqliteMessage().contains(QStringLiteral("readonly"))) << e.what();
    }
    db.close();
    EXPECT_EQ(fileDigest(env.dbPath()), before);
    // WAL mode is recorded in the database file itself, so a switch made while reading would still
    // be seen by this separate look after the close.
    EXPECT_EQ(testing::querySingle(env.dbPath(), QStringLiteral("PRAGMA journal_mode")).toString(),
              QStringLiteral("delete"));
    QFile::setPermissions(env.dbPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(DbBadFiles, ReadOnlyAccessRefusesAFileThatNeedsItsSchemaRaised) {
    writeRealFile(env.dbPath());
    // Lowers the recorded version below kSchemaVersion, so opening would call for a migration,
    // which must write and so can't run with read-only access.
    testing::execSql(env.dbPath(), QStringLiteral("PRAGMA user_version = 3"));
    const QByteArray before = fileDigest(env.dbPath());
    DbService db(env.dbPath());
    db.setAccess(DbService::Access::ReadOnly);
    try {
        db.countBusinesses();
        ADD_FAILURE() << "read a file that needs a migration without it";
    } catch (const DbError& e) {
        // The message has to name the version found in the file, not just say that it was refused.
        EXPECT_TRUE(e.sqliteMessage().contains(QStringLiteral("schema 3"))) << e.what();
    }
    db.close();
    EXPECT_EQ(fileDigest(env.dbPath()), before);
}

TEST_F(DbBadFiles, ANewFileIsMadeWholeUnderItsNameAndLeavesNothingBeside) {
    // No file exists yet, so this first call makes it, and an empty count shows that the tables
    // are there.
    EXPECT_EQ(db().countBusinesses(), 0);
    EXPECT_EQ(sqlOne("PRAGMA user_version").toInt(), DbService::kSchemaVersion);
    EXPECT_EQ(sqlOne("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
    db().close();
    // The pattern has a star on both sides, so it also catches side files of a half-made database.
    EXPECT_EQ(QDir(env.dir()).entryList({QStringLiteral("*.creating*")}, QDir::Files), QStringList());
    // Made before, it is opened, not made again.
    db().saveBusiness(business(QStringLiteral("biz_1")));
    db().close();
    EXPECT_EQ(db().countBusinesses(), 1);
}

TEST_F(DbBadFiles, FolderThatCannotBeMade) {
    // An ordinary file stands where the parent folder should be. Making a folder below it fails
    // for root too, so this case needs no skip.
    const QString blocker = QDir(env.dir()).filePath("blocker");
    writeAll(blocker, "a file where a folder should be");
    DbService svc(QDir(blocker).filePath("tijorix_offline.db"));
    EXPECT_THROW(svc.countBusinesses(), DbError);
    EXPECT_EQ(readAll(blocker), QByteArray("a file where a folder should be"));
}

TEST_F(DbBadFiles, QuickCheckFindsDamageWithoutWriting) {
    const QString sound = QDir(env.dir()).filePath(QStringLiteral("sound.db"));
    writeRealFile(sound);
    // An empty list means that the check found nothing wrong; findings come back as text and not
    // as an exception.
    EXPECT_EQ(DbService::checkFile(sound), QStringList());

    const QString damaged = QDir(env.dir()).filePath(QStringLiteral("damaged.db"));
    writeRealFile(damaged);
    testing::damageTable(damaged, QStringLiteral("invoices"));
    const QByteArray before = fileDigest(damaged);
    // Asks for some finding without fixing its words, which depend on where the check meets the
    // damage.
    EXPECT_FALSE(DbService::checkFile(damaged).isEmpty());
    EXPECT_EQ(fileDigest(damaged), before);

    const QString notDb = QDir(env.dir()).filePath(QStringLiteral("noise.db"));
    writeAll(notDb, garbage(4096, 5));
    // For a file that isn't a database at all, the result is exactly this one line.
    EXPECT_EQ(DbService::checkFile(notDb), QStringList{QStringLiteral("file is not a database")});
}

TEST_F(DbBadFiles, StoppedWritesAreRefusedWithTheReasonUntilResumed) {
    db().saveBusiness(business(QStringLiteral("biz_1")));
    db().stopWrites(QStringLiteral("writes are stopped: the file failed its check and looks corrupt (x)"));
    try {
        db().saveCustomer(customer(QStringLiteral("cust_1"), QStringLiteral("biz_1"), QStringLiteral("Ramesh")));
        ADD_FAILURE() << "wrote while writes were stopped";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.sqliteMessage().contains(QStringLiteral("failed its check"))) << e.what();
        // The owner's wording for damage comes from the reason given to stopWrites, carried
        // through the DbError, although the file here is sound.
        EXPECT_TRUE(ownerMessage(QStringLiteral("Save nahi hua"), e).contains(QString::fromUtf8(kDamaged)));
    }
    EXPECT_THROW(db().inTransaction([&] { db().adjustCustomerBalance(QStringLiteral("cust_1"), 5); }), DbError);
    // Still stopped after the file is opened again.
    db().close();
    // The stop is kept by the service and not by the connection, so closing and opening again must
    // not lift it.
    EXPECT_THROW(db().saveCustomer(customer(QStringLiteral("cust_1"), QStringLiteral("biz_1"), QStringLiteral("R"))),
                 DbError);
    // An empty reason resumes the writes.
    db().stopWrites(std::nullopt);
    db().saveCustomer(customer(QStringLiteral("cust_1"), QStringLiteral("biz_1"), QStringLiteral("Ramesh")));
    EXPECT_EQ(db().getCustomers(QStringLiteral("biz_1")).size(), 1);
}

TEST_F(DbBadFiles, BackupsAreTheCopiesBesideTheFileAndTheExportsNewestFirst) {
    const QString folder = env.dir();
    const QString dbPath = QDir(folder).filePath(DbService::fileName());
    const QString docs = QDir(folder).filePath(QStringLiteral("docs"));
    QDir().mkpath(docs);
    // The database, its WAL and the half-made file must stay out of the list, as must the
    // unrelated notes.txt. What remains is the copy made before a migration and the export in the
    // documents folder.
    writeAll(dbPath, "db");
    writeAll(dbPath + QStringLiteral("-wal"), "wal");
    writeAll(dbPath + QStringLiteral(".creating-12"), "half");
    writeAll(dbPath + QStringLiteral(".before-v5"), "copy");
    writeAll(QDir(docs).filePath(QStringLiteral("tijorix_backup_biz_1_20260301_100000.json")), "{}");
    writeAll(QDir(docs).filePath(QStringLiteral("notes.txt")), "no");
    QFile old(dbPath + QStringLiteral(".before-v5"));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // Done on an open file, as setFileTime requires, and after the content was written, since
    // writing would set the time to now again. Three days back makes this copy older than the
    // export, so it must come second.
    old.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime);
    old.close();

    QStringList names;
    for (const BackupFile& b : findBackups(dbPath, docs)) names << QFileInfo(b.path).fileName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("tijorix_backup_biz_1_20260301_100000.json"),
                                  QStringLiteral("tijorix_offline.db.before-v5")}));
}

}  // namespace
}  // namespace tijorix
