// The shop's file fails to read or fails its check: the state says so
// instead of showing an empty shop, and nothing more is written to it
// unless the owner chooses to go on.

#include "support/app_state_env.h"
#include "support/raw_sql.h"

#include "db/db_service.h"
#include "foundation/owner_message.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

namespace tijorix::testing {
namespace {

// Builds the shop through the state, closes it, then harms the file from outside. File digests
// taken before and after an operation tell whether a single byte was written, which the state's
// own lists could not show.
class AppStateDamagedFile : public AppStateTest {
protected:
    // A shop with a customer and a hundred sales, the file closed and saved
    // aside as a good copy.
    void makeShop() {
        // This flag alone makes isLoggedIn() true after a restart, so the shop is loaded again
        // without a new sign-in.
        env.prefs().setBool(QStringLiteral("local_session"), true);
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Ram Kirana");
        state().ensureBusiness(d);
        addCustomer(QStringLiteral("Ramesh"), 40);
        // A hundred sales fill recentEntries() to its limit, so a lost row or an extra one shows
        // in the size.
        for (int i = 0; i < 100; ++i)
            state().addManual(EntryType::sale, QStringLiteral("Sale %1").arg(i), {}, 10 + i);
        env.db().close();
        good = env.dbPath() + QStringLiteral(".good");
        // QFile::copy() refuses to overwrite, so the .good name must still be free here.
        ASSERT_TRUE(QFile::copy(env.dbPath(), good));
    }
    QString good;
};

TEST_F(AppStateDamagedFile, AnUnreadableLedgerIsALoadErrorNotAnEmptyShop) {
    makeShop();
    damageTable(env.dbPath(), QStringLiteral("entries"));
    // Taken after the damage and before the restart, so the later comparison covers only what the
    // failed load itself did to the file.
    const QByteArray damaged = fileDigest(env.dbPath());
    restart();
    ASSERT_TRUE(state().loadError());
    try {
        // loadError() holds an exception pointer, and rethrowing is the way to reach its type.
        // Anything other than a DbError passes the catch and fails the test.
        std::rethrow_exception(state().loadError());
    } catch (const DbError& e) {
        EXPECT_TRUE(e.sqliteMessage().contains(QStringLiteral("malformed"))) << e.what();
        EXPECT_EQ(e.filePath(), state().dataFilePath());
    }
    EXPECT_EQ(fileDigest(env.dbPath()), damaged);

    // The owner puts the good copy back and tries again.
    env.db().close();
    // The damaged file has to go first, since QFile::copy() returns false when the target exists.
    QFile::remove(env.dbPath());
    ASSERT_TRUE(QFile::copy(good, env.dbPath()));
    state().retryLoad();
    EXPECT_FALSE(state().loadError());
    EXPECT_EQ(state().recentEntries().size(), 100);
    EXPECT_EQ(state().customers().size(), 1);
}

TEST_F(AppStateDamagedFile, AFileThatIsNotADatabaseIsALoadError) {
    env.db().close();
    QFile f(env.dbPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // SQLite takes an empty file for a new database. These 21 bytes repeated 200 times give 4200
    // bytes with no SQLite header, which it rejects.
    f.write(QByteArray("not a database at all").repeated(200));
    f.close();
    restart();
    EXPECT_TRUE(state().loadError());
    EXPECT_FALSE(state().business());
}

TEST_F(AppStateDamagedFile, ASoundFileIsNoLoadErrorAndPassesItsCheck) {
    makeShop();
    restart();
    EXPECT_FALSE(state().loadError());
    state().startIntegrityCheck();
    // qWaitFor() keeps the event loop running while it waits, up to 20 seconds, so the check can
    // report its end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return state().integrityCheckDone(); }, 20000));
    EXPECT_TRUE(state().integrityProblems().isEmpty());
    EXPECT_FALSE(state().writesStopped());
}

TEST_F(AppStateDamagedFile, AFailedCheckStopsWritesUntilTheOwnerGoesOn) {
    makeShop();
    damageTable(env.dbPath(), QStringLiteral("invoice_items"));  // not read at start
    restart();
    ASSERT_FALSE(state().loadError());
    Changes seen;
    // The flags are OR-ed together because changed() may fire more than once before the check is
    // done.
    QObject::connect(&state(), &AppState::changed, &state(), [&](Changes c) { seen |= c; });
    state().startIntegrityCheck();
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().integrityCheckDone(); }, 20000));
    EXPECT_FALSE(state().integrityProblems().isEmpty());
    EXPECT_TRUE(state().writesStopped());
    EXPECT_TRUE(seen.testFlag(Change::Session));

    const QByteArray before = fileDigest(env.dbPath());
    const int entries = static_cast<int>(state().recentEntries().size());
    try {
        // The write has to throw. The ADD_FAILURE() after it is reached only when the entry was
        // accepted.
        state().addManual(EntryType::expense, QStringLiteral("Rent"), {}, 500);
        ADD_FAILURE() << "wrote into a file that failed its check";
    } catch (const DbError& e) {
        EXPECT_TRUE(ownerMessage(QStringLiteral("Entry save nahi hui"), e).contains(QStringLiteral("kharab")));
    }
    EXPECT_EQ(state().recentEntries().size(), entries);
    // Closing first means the digest is of the file as the connection leaves it, with nothing
    // still held back.
    env.db().close();
    EXPECT_EQ(fileDigest(env.dbPath()), before);

    state().continueDespiteDamage();
    EXPECT_FALSE(state().writesStopped());
    state().addManual(EntryType::expense, QStringLiteral("Rent"), {}, 500);
    // The list was full at 100, so Rent comes in at the front and the oldest sale drops out.
    EXPECT_EQ(state().recentEntries().size(), entries);  // the newest 100
    EXPECT_EQ(state().recentEntries().first().description, std::optional<QString>(QStringLiteral("Rent")));
}

}  // namespace
}  // namespace tijorix::testing
