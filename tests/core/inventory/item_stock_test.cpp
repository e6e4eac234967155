#include "support/app_state_env.h"
#include "support/raw_sql.h"

#include "billing/billing_service.h"

#include <QSignalSpy>

#include <limits>

namespace tijorix::testing {
namespace {

class ItemStockTest : public AppStateTest {
protected:
    ItemStockTest() {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Ram Kirana");
        state().ensureBusiness(d);
    }

    double listedStock(const QString& id) {
        for (const Item& i : state().items())
            if (i.id == id) return i.stock;
        ADD_FAILURE() << "not listed: " << id.toStdString();
        return -1;
    }

    Bill billOf(QList<BillLine> lines) {
        Bill b;
        b.customerName = QStringLiteral("Counter Sale");
        b.placeOfSupply = QStringLiteral("27");
        b.lines = std::move(lines);
        return b;
    }
};

TEST_F(ItemStockTest, AStepIsClampedToTheShelfRange) {
    struct Case {
        double stock, delta, expected;
    } cases[] = {{0, -1, 0}, {999995, 10, 999999}, {5, 1, 6}, {12.5, -1, 11.5}, {3, -10, 0}};
    for (const Case& c : cases) {
        const Item i = addItem(QStringLiteral("Atta %1").arg(c.stock), c.stock);
        state().stepItemStock(i.id, c.delta);
        EXPECT_EQ(itemStock(i.id), c.expected) << c.stock << " + " << c.delta;
        EXPECT_EQ(listedStock(i.id), c.expected) << c.stock << " + " << c.delta;
    }
}

// The step applies to the stock as stored, not to the copy the screen holds:
// a sale recorded by another program since the list was read is kept, and
// taps made before the list caught up each count.
TEST_F(ItemStockTest, StepsApplyToTheStoredStockAndTouchNothingElse) {
    Item tel = addItem(QStringLiteral("Tel"), 10, 120);
    execSql(env.dbPath(), QStringLiteral("UPDATE items SET stock = 4, rate = 130 WHERE id = '%1'").arg(tel.id));
    QSignalSpy changed(&state(), &AppState::changed);
    for (int k = 0; k < 3; ++k) state().stepItemStock(tel.id, 1);
    EXPECT_EQ(itemStock(tel.id), 7);
    EXPECT_EQ(listedStock(tel.id), 7);
    // Only the stock column moved: the rate another writer set stays.
    EXPECT_EQ(querySingle(env.dbPath(), QStringLiteral("SELECT rate FROM items WHERE id = '%1'").arg(tel.id)).toDouble(),
              130);
    ASSERT_EQ(changed.size(), 3);
    EXPECT_TRUE(changed.last().first().value<Changes>().testFlag(Change::Items));
}

TEST_F(ItemStockTest, StepOfAnUnknownItemOrANonsenseDeltaWritesNothing) {
    const Item tel = addItem(QStringLiteral("Tel"), 10);
    EXPECT_ANY_THROW(state().stepItemStock(QStringLiteral("item_gone"), 1));
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e50})
        EXPECT_ANY_THROW(state().stepItemStock(tel.id, bad)) << bad;
    EXPECT_EQ(itemStock(tel.id), 10);
}

// A bill lowers the stock of the items its lines name, in the transaction
// that stores it; saving it again moves stock by the difference only.
TEST_F(ItemStockTest, BillsMoveStockByWhatTheirLinesTake) {
    const Item tel = addItem(QStringLiteral("Tel"), 10, 120);
    const Item atta = addItem(QStringLiteral("Atta"), 20, 40);
    const StoredInvoice first = state().issueInvoice(billOf({BillLine{QStringLiteral("Tel"), 3, 120, 5},
                                                             BillLine{QStringLiteral("Chai Patti (khula)"), 1, 50, 5}}));
    EXPECT_EQ(itemStock(tel.id), 7);
    EXPECT_EQ(listedStock(tel.id), 7);
    EXPECT_EQ(itemStock(atta.id), 20);

    Bill again = billOf({BillLine{QStringLiteral("Tel"), 5, 120, 5}});
    again.invoiceId = first.invoice.id;
    state().issueInvoice(again);
    EXPECT_EQ(itemStock(tel.id), 5);
    EXPECT_EQ(listedStock(tel.id), 5);

    // Moved to another item: the first gets its 5 back.
    Bill moved = billOf({BillLine{QStringLiteral("  atta "), 2, 40, 5}, BillLine{QStringLiteral("ATTA"), 1, 40, 5}});
    moved.invoiceId = first.invoice.id;
    state().issueInvoice(moved);
    EXPECT_EQ(itemStock(tel.id), 10);
    EXPECT_EQ(itemStock(atta.id), 17);
    EXPECT_EQ(listedStock(atta.id), 17);

    // Free text only: no stock anywhere.
    state().issueInvoice(billOf({BillLine{QStringLiteral("Tel ka dabba"), 4, 10, 5}}));
    EXPECT_EQ(itemStock(tel.id), 10);
    EXPECT_EQ(itemStock(atta.id), 17);
}

// The stock is written in the bill's transaction: when it cannot be, no
// invoice is stored either.
TEST_F(ItemStockTest, ABillWhoseStockCannotMoveIsNotStored) {
    const Item tel = addItem(QStringLiteral("Tel"), 10, 120);
    execSql(env.dbPath(), QStringLiteral("CREATE TRIGGER no_stock BEFORE UPDATE OF stock ON items BEGIN "
                                         "SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_ANY_THROW(state().issueInvoice(billOf({BillLine{QStringLiteral("Tel"), 3, 120, 5}})));
    EXPECT_EQ(querySingle(env.dbPath(), QStringLiteral("SELECT COUNT(*) FROM invoices")).toInt(), 0);
    EXPECT_EQ(itemStock(tel.id), 10);
    EXPECT_EQ(listedStock(tel.id), 10);
    EXPECT_TRUE(state().invoices().isEmpty());
}

// Names a shop really writes are stored and read back as typed.
TEST_F(ItemStockTest, NamesRoundTrip) {
    const QString names[] = {QStringLiteral("Parle-G \"Gold\", 100g"), QStringLiteral("O'Brien's Oats; 1kg"),
                             QStringLiteral("बासमती चावल"), QStringLiteral("Mango 🥭 Lassi"), QStringLiteral("%_\\ like")};
    for (const QString& n : names) addItem(n, 1);
    restart();
    QStringList stored;
    for (const Item& i : state().items()) stored << i.name;
    for (const QString& n : names) EXPECT_TRUE(stored.contains(n)) << n.toStdString();
}

}  // namespace
}  // namespace tijorix::testing
