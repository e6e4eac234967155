#include "db_test_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <unistd.h>

namespace tijorix {
namespace {

using testing::DbTest;

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray garbage(int size, quint32 seed) {
    QRandomGenerator gen(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (char& c : b) c = static_cast<char>(gen.bounded(256));
    return b;
}

class DbBadFiles : public DbTest {
protected:
    // Every way the app first touches the file must fail with DbError naming
    // the file; the file's bytes stay as they were.
    void expectRefused(const QByteArray& before) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                db().countBusinesses();
                db().getRecentEntries("biz_1");
                db().getInvoices("biz_1");
                ADD_FAILURE() << "opened and read a damaged file";
            } catch (const DbError& e) {
                EXPECT_TRUE(QString::fromStdString(e.what()).contains(env.dbPath())) << e.what();
                EXPECT_EQ(e.filePath(), env.dbPath());
                EXPECT_FALSE(e.sqliteMessage().isEmpty());
            }
            EXPECT_FALSE(db().isOpen());
        }
        EXPECT_TRUE(QFileInfo::exists(env.dbPath()));
        EXPECT_EQ(readAll(env.dbPath()), before);
        EXPECT_FALSE(QFileInfo::exists(env.dbPath() + "-journal"));
    }

    // A real database with some rows, closed.
    void writeRealFile() {
        db().saveBusiness(business("biz_1"));
        db().inTransaction([&] {
            for (int i = 0; i < 400; ++i) {
                db().addEntry(entry(QStringLiteral("e_%1").arg(i), "biz_1", EntryType::sale, i,
                                    QStringLiteral("2026-03-15T10:%1:00.000").arg(i % 60, 2, 10, QLatin1Char('0'))));
                db().saveInvoice(invoice(QStringLiteral("inv_%1").arg(i), "biz_1", QStringLiteral("25-26/%1").arg(i)),
                                 {line("Rice with a longer name to fill pages"), line("Dal")});
            }
        });
        db().close();
        ASSERT_FALSE(QFileInfo::exists(env.dbPath() + "-wal"));  // checkpointed on close
    }
};

TEST_F(DbBadFiles, NotADatabase) {
    for (int size : {5, 100, 4096, 20000}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = garbage(size, 7 + size);
        writeAll(env.dbPath(), bytes);
        expectRefused(bytes);
    }
}

TEST_F(DbBadFiles, TextFileThatIsNotADatabase) {
    const QByteArray bytes = QByteArray("id,name\n1,Ramesh\n").repeated(300);
    writeAll(env.dbPath(), bytes);
    expectRefused(bytes);
}

TEST_F(DbBadFiles, SqliteHeaderFollowedByGarbage) {
    QByteArray bytes = QByteArray("SQLite format 3", 16) + garbage(8192, 11);
    writeAll(env.dbPath(), bytes);
    expectRefused(bytes);
}

TEST_F(DbBadFiles, TruncatedDatabase) {
    writeRealFile();
    const QByteArray full = readAll(env.dbPath());
    ASSERT_GT(full.size(), 64 * 1024);
    for (qsizetype keep : {full.size() / 2, qsizetype(8192), qsizetype(4096 + 1000), qsizetype(1000)}) {
        SCOPED_TRACE(keep);
        const QByteArray cut = full.left(keep);
        writeAll(env.dbPath(), cut);
        expectRefused(cut);
    }
}

TEST_F(DbBadFiles, DamagedTablePages) {
    // SQLite finds damage where it reads: a file whose ledger pages are
    // overwritten may open, but reading the ledger fails with DbError and
    // the file is neither rewritten nor removed.
    writeRealFile();
    int rootPage = 0;
    int pageSize = 0;
    {
        testing::RawDb raw(env.dbPath());
        rootPage = raw.value("SELECT rootpage FROM sqlite_master WHERE name = 'entries'").toInt();
        pageSize = raw.value("PRAGMA page_size").toInt();
    }
    ASSERT_GT(rootPage, 1);
    QByteArray bytes = readAll(env.dbPath());
    const QByteArray noise = garbage(pageSize, 23);
    bytes.replace(qsizetype(rootPage - 1) * pageSize, noise.size(), noise);
    writeAll(env.dbPath(), bytes);
    QFile::remove(env.dbPath() + "-wal");
    QFile::remove(env.dbPath() + "-shm");

    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            db().getRecentEntries("biz_1");
            ADD_FAILURE() << "read a damaged ledger";
        } catch (const DbError& e) {
            EXPECT_EQ(e.filePath(), env.dbPath());
            EXPECT_TRUE(e.sqliteMessage().contains("malformed")) << e.what();
        }
    }
    db().close();
    EXPECT_EQ(readAll(env.dbPath()), bytes);
}

TEST_F(DbBadFiles, ReadOnlyFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write to any file";
    db().saveBusiness(business("biz_1"));
    db().close();
    const QByteArray before = readAll(env.dbPath());
    ASSERT_TRUE(QFile::setPermissions(env.dbPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    try {
        db().countBusinesses();
        ADD_FAILURE() << "opened a read-only file";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.sqliteMessage().contains("read-only")) << e.what();
        EXPECT_EQ(e.filePath(), env.dbPath());
    }
    EXPECT_EQ(readAll(env.dbPath()), before);
}

TEST_F(DbBadFiles, PathThatIsAFolder) {
    ASSERT_TRUE(QDir().mkpath(env.dbPath()));
    EXPECT_THROW(db().countBusinesses(), DbError);
    EXPECT_TRUE(QFileInfo(env.dbPath()).isDir());
}

TEST_F(DbBadFiles, FolderThatCannotBeMade) {
    const QString blocker = QDir(env.dir()).filePath("blocker");
    writeAll(blocker, "a file where a folder should be");
    DbService svc(QDir(blocker).filePath("tijorix_offline.db"));
    EXPECT_THROW(svc.countBusinesses(), DbError);
    EXPECT_EQ(readAll(blocker), QByteArray("a file where a folder should be"));
}

TEST_F(DbBadFiles, EmptyFileBecomesANewDatabase) {
    writeAll(env.dbPath(), QByteArray());
    EXPECT_EQ(db().countBusinesses(), 0);
    EXPECT_EQ(sqlOne("PRAGMA user_version").toInt(), DbService::kSchemaVersion);
}

}  // namespace
}  // namespace tijorix
