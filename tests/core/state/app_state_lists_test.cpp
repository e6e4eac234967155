#include "support/app_state_env.h"

#include "db/db_service.h"

#include "support/raw_sql.h"

namespace tijorix::testing {
namespace {

// refresh() reads the customers, suppliers and items again only when their
// table was written since (by this app or by anyone else on the file).
class AppStateListsTest : public AppStateTest {
protected:
    AppStateListsTest() {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Ram Kirana");
        state().ensureBusiness(d);
        ravi = addCustomer(QStringLiteral("Ravi"), 100);
        addSupplier(QStringLiteral("Agarwal"), 50);
        addItem(QStringLiteral("Atta"), 10);
    }
    // The same list data (not read again) or a fresh read.
    const void* customersData() { return state().customers().constData(); }
    const void* suppliersData() { return state().suppliers().constData(); }
    const void* itemsData() { return state().items().constData(); }
    void sqlOnOtherConnection(const QString& sql) { ASSERT_NO_THROW(execSql(env.dbPath(), sql)) << sql.toStdString(); }
    Customer ravi;
};

TEST_F(AppStateListsTest, UnchangedListsAreNotReadAgain) {
    const void* c = customersData();
    const void* s = suppliersData();
    const void* i = itemsData();
    state().addManual(EntryType::expense, QStringLiteral("Chai"), std::nullopt, 20);
    EXPECT_EQ(customersData(), c);
    EXPECT_EQ(suppliersData(), s);
    EXPECT_EQ(itemsData(), i);

    // A sale on credit moves the customer's balance: that one row is read
    // back into the list held, the list is not read again.
    state().addManual(EntryType::sale, QStringLiteral("Atta"), std::nullopt, 30, ravi.id);
    EXPECT_EQ(customersData(), c);
    EXPECT_DOUBLE_EQ(state().customers().first().balance, 130);
    EXPECT_EQ(suppliersData(), s);
    EXPECT_EQ(itemsData(), i);
}

TEST_F(AppStateListsTest, WritesFromAnotherConnectionAreSeen) {
    sqlOnOtherConnection(QStringLiteral("UPDATE items SET stock = 99"));
    sqlOnOtherConnection(QStringLiteral("INSERT INTO suppliers (id, business_id, name) VALUES ('s_x', '%1', 'Zed')")
                             .arg(state().business()->id));
    sqlOnOtherConnection(QStringLiteral("DELETE FROM customers"));
    state().refresh();
    ASSERT_EQ(state().items().size(), 1);
    EXPECT_DOUBLE_EQ(state().items().first().stock, 99);
    EXPECT_EQ(state().suppliers().size(), 2);
    EXPECT_TRUE(state().customers().isEmpty());
}

TEST_F(AppStateListsTest, SignOutAndAReopenedFileReadEverythingAgain) {
    state().signOut();
    EXPECT_TRUE(state().customers().isEmpty());
    AppState::BusinessDetails d;
    d.name = QStringLiteral("Ram Kirana");
    state().ensureBusiness(d);
    EXPECT_EQ(state().customers().size(), 1);
    EXPECT_EQ(state().items().size(), 1);

    // A file closed and opened again counts anew: its readings never match
    // the earlier ones.
    const DbService::ListVersions before = env.services().db().listVersions();
    env.services().db().close();
    const DbService::ListVersions after = env.services().db().listVersions();
    EXPECT_NE(before.connection, after.connection);
    state().refresh();
    EXPECT_EQ(state().customers().size(), 1);
}

}  // namespace
}  // namespace tijorix::testing
