#include "support/app_state_env.h"

#include "db/db_service.h"
#include "state/shop_data.h"
#include "state/shop_loader.h"
#include "support/raw_sql.h"

#include <QFile>
#include <QTest>
#include <QThread>

namespace tijorix::testing {
namespace {

// The start-up load: the shop read on a worker thread and handed over whole.
class ShopLoaderTest : public AppStateTest {
protected:
    ShopLoaderTest() {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Ram Kirana");
        business = state().ensureBusiness(d);
        const Customer ravi = addCustomer(QStringLiteral("Ravi"), 100);
        addSupplier(QStringLiteral("Agarwal"), 50);
        addItem(QStringLiteral("Atta"), 10);
        state().addManual(EntryType::sale, QStringLiteral("Atta"), std::nullopt, 30, ravi.id);
        state().addManual(EntryType::expense, QStringLiteral("Chai"), std::nullopt, 20);
    }
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }
    Business business;
};

TEST_F(ShopLoaderTest, AStartedStateHoldsWhatALoadOnItsOwnThreadHoldsAndReadsNothingAgain) {
    AppState::Options o;
    o.autoSync = false;  // loadOnStart: the background load
    AppState started(services(), o);
    QList<Changes> notices;
    const auto listening =
        QObject::connect(&started, &AppState::changed, [&](Changes what) { notices << what; });
    EXPECT_FALSE(started.initialized());
    ASSERT_TRUE(waitFor([&] { return started.initialized(); }));
    EXPECT_EQ(notices, QList<Changes>{Changes(Change::All)});
    QObject::disconnect(listening);

    restart();  // the same shop loaded all on this thread
    ASSERT_TRUE(state().business());
    EXPECT_EQ(started.business(), state().business());
    EXPECT_EQ(started.customers(), state().customers());
    EXPECT_EQ(started.suppliers(), state().suppliers());
    EXPECT_EQ(started.items(), state().items());
    EXPECT_EQ(started.recentEntries(), state().recentEntries());
    EXPECT_EQ(started.invoices(), state().invoices());
    ASSERT_TRUE(started.stats());
    EXPECT_DOUBLE_EQ(started.stats()->totalSales, 30);
    EXPECT_DOUBLE_EQ(started.stats()->totalExpenses, 20);
    EXPECT_EQ(started.salesTrend().from, state().salesTrend().from);
    ASSERT_EQ(started.salesTrend().hours.size(), 24);
    EXPECT_DOUBLE_EQ(started.salesTrend().day(env.clock().now().date()).total, 30);

    // The lists handed over count as read: a refresh reads none of them again.
    const void* customers = started.customers().constData();
    const void* items = started.items().constData();
    started.refresh();
    EXPECT_EQ(started.customers().constData(), customers);
    EXPECT_EQ(started.items().constData(), items);
    // And the next operation follows in place.
    started.addManual(EntryType::sale, QStringLiteral("Atta"), std::nullopt, 40, started.customers().first().id);
    EXPECT_EQ(started.customers().constData(), customers);
    EXPECT_DOUBLE_EQ(started.customers().first().balance, 170);
}

TEST_F(ShopLoaderTest, WritesAfterTheReadAreReadAtTheHandOver) {
    DbService worker(env.dbPath());
    ShopSnapshot snapshot = ShopData::read(worker, business.id, env.clock().now().date());
    worker.close();
    ASSERT_NO_THROW(execSql(env.dbPath(), QStringLiteral("INSERT INTO customers (id, business_id, name) VALUES "
                                                         "('c_late', '%1', 'Zoya')")
                                              .arg(business.id)));
    ShopData shop(env.db());
    shop.adopt(std::move(snapshot));
    ASSERT_EQ(shop.customers().size(), 2);
    EXPECT_EQ(shop.customers().last().name, QStringLiteral("Zoya"));
    EXPECT_EQ(shop.items().size(), 1);
}

TEST_F(ShopLoaderTest, AFileThatCannotBeReadArrivesAsAnErrorOnTheStartingThread) {
    const QString path = env.dir() + QStringLiteral("/notes.db");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is a shopping list, not a database\n");
    f.close();

    ShopLoader loader;
    std::optional<ShopSnapshot> got;
    QThread* deliveredOn = nullptr;
    QObject::connect(&loader, &ShopLoader::loaded, [&](ShopSnapshot s) {
        deliveredOn = QThread::currentThread();
        got = std::move(s);
    });
    loader.start(path, business.id, env.clock().now().date());
    EXPECT_TRUE(loader.running());
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
    EXPECT_FALSE(loader.running());
    EXPECT_EQ(deliveredOn, QThread::currentThread());
    EXPECT_FALSE(got->error.isEmpty());
    EXPECT_FALSE(got->business);
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("this is a shopping list, not a database\n"));
}

}  // namespace
}  // namespace tijorix::testing
