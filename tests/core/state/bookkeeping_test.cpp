#include "support/app_state_env.h"
#include "support/raw_sql.h"

#include "ai/draft_entry.h"
#include "billing/billing_service.h"
#include "billing/hsn_match.h"

#include <QSignalSpy>
#include <functional>

namespace tijorix::testing {
namespace {

Bill bill(const std::optional<QString>& customer, const QString& status) {
    Bill b;
    b.customerId = customer;
    b.customerName = QStringLiteral("Ravi");
    b.status = status;
    b.placeOfSupply = QStringLiteral("27");
    b.lines = {BillLine{QStringLiteral("Tel"), 2, 120, 5}};
    return b;
}

DraftEntry draft(EntryType type, const QString& item, double amount, double qty = 1) {
    DraftEntry d;
    d.type = type;
    d.item = item;
    d.amount = amount;
    d.quantity = qty;
    d.unit = QStringLiteral("ltr");
    return d;
}

// A shop with one customer owing 100, one supplier owed 50, an item "Tel"
// with 10 in stock, a sale and an unpaid invoice: every list and figure has
// something in it.
class BookkeepingTest : public AppStateTest {
protected:
    BookkeepingTest() {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Ram Kirana");
        biz = state().ensureBusiness(d);
        ravi = addCustomer(QStringLiteral("Ravi"), 100);
        addCustomer(QStringLiteral("Sita"), 0);
        agarwal = addSupplier(QStringLiteral("Agarwal"), 50);
        tel = addItem(QStringLiteral("Tel"), 10, 120);
        addItem(QStringLiteral("Atta"), 4, 40);
        state().addManual(EntryType::sale, QStringLiteral("Chai"), std::nullopt, 20);
        state().issueInvoice(bill(ravi.id, QStringLiteral("CREDIT")));
    }

    // What the file holds of the books, without write times.
    QStringList books() {
        QStringList out;
        for (const char* sql : {"SELECT id, balance, phone FROM customers ORDER BY id",
                                "SELECT id, balance, phone FROM suppliers ORDER BY id",
                                "SELECT id, name, stock, rate FROM items ORDER BY id",
                                "SELECT id, amount, customer_id FROM entries ORDER BY id",
                                "SELECT id, invoice_no, total, status FROM invoices ORDER BY id",
                                "SELECT invoice_id, item_name, qty FROM invoice_items ORDER BY id",
                                "SELECT * FROM business_totals", "SELECT * FROM sales_by_hour"})
            out << queryRows(env.dbPath(), QString::fromLatin1(sql)) << QStringLiteral("--");
        return out;
    }

    // The state's lists and figures, to compare with another state or an
    // earlier moment.
    struct Held {
        std::optional<Business> business;
        std::optional<DashboardStats> stats;
        QList<SalesBucket> days, hours;
        QList<LedgerEntry> entries;
        QList<Customer> customers;
        QList<Supplier> suppliers;
        QList<Item> items;
        QList<Invoice> invoices;
        bool operator==(const Held&) const = default;
    };
    static Held held(const AppState& s) {
        return {s.business(),         s.stats(),     s.salesTrend().days, s.salesTrend().hours, s.recentEntries(),
                s.customers(),        s.suppliers(), s.items(),           s.invoices()};
    }

    Business biz;
    Customer ravi;
    Supplier agarwal;
    Item tel;
};

// ---- one transaction per operation --------------------------------------------------------

struct AtomicCase {
    const char* name;
    const char* trigger;  // fails a write after the operation's first one
    std::function<void(AppState&, const Customer&, const Supplier&)> op;
};

class BookkeepingAtomicTest : public BookkeepingTest, public ::testing::WithParamInterface<AtomicCase> {};

TEST_P(BookkeepingAtomicTest, AFailedWriteLeavesNothingOfTheOperation) {
    const AtomicCase& c = GetParam();
    const QStringList before = books();
    const Held heldBefore = held(state());
    execSql(env.dbPath(), QStringLiteral("CREATE TRIGGER boom %1 BEGIN SELECT RAISE(ABORT, 'boom'); END")
                              .arg(QString::fromLatin1(c.trigger)));
    QSignalSpy spy(&state(), &AppState::changed);
    const int alertsBefore = static_cast<int>(alerts.size());
    EXPECT_ANY_THROW(c.op(state(), ravi, agarwal));
    EXPECT_EQ(books(), before);
    EXPECT_TRUE(held(state()) == heldBefore);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(alerts.size(), alertsBefore);  // nothing announced for a write that did not happen

    // The same operation goes through once the fault is gone.
    execSql(env.dbPath(), QStringLiteral("DROP TRIGGER boom"));
    c.op(state(), ravi, agarwal);
    EXPECT_NE(books(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, BookkeepingAtomicTest,
    ::testing::Values(
        AtomicCase{"manualSaleOnCredit", "BEFORE UPDATE ON customers",
                   [](AppState& s, const Customer& c, const Supplier&) {
                       s.addManual(EntryType::sale, QStringLiteral("Atta"), std::nullopt, 30, c.id);
                   }},
        AtomicCase{"customerPayment", "BEFORE UPDATE ON customers",
                   [](AppState& s, const Customer& c, const Supplier&) { s.recordCustomerPayment(c.id, 40); }},
        AtomicCase{"manualPurchaseFromSupplier", "BEFORE UPDATE ON suppliers",
                   [](AppState& s, const Customer&, const Supplier& p) {
                       s.addManual(EntryType::purchase, QStringLiteral("Stock"), std::nullopt, 70, std::nullopt,
                                   p.id);
                   }},
        AtomicCase{"supplierPayment", "BEFORE INSERT ON entries",
                   [](AppState& s, const Customer&, const Supplier& p) {
                       Supplier changed = p;
                       changed.phone = QStringLiteral("9800000000");
                       s.recordSupplierPayment(changed, 25);
                   }},
        AtomicCase{"spokenSaleMovesStockThenBalance", "BEFORE UPDATE ON customers",
                   [](AppState& s, const Customer& c, const Supplier&) {
                       s.commitEntry(draft(EntryType::sale, QStringLiteral("tel"), 240, 2), c.id);
                   }},
        AtomicCase{"spokenPurchaseMovesStock", "BEFORE UPDATE ON items",
                   [](AppState& s, const Customer&, const Supplier&) {
                       s.commitEntry(draft(EntryType::purchase, QStringLiteral("tel"), 500, 5));
                   }},
        AtomicCase{"spokenPayment", "BEFORE UPDATE ON customers",
                   [](AppState& s, const Customer& c, const Supplier&) {
                       s.commitEntry(draft(EntryType::paymentReceived, QString(), 60), c.id);
                   }},
        AtomicCase{"inventoryAdd", "BEFORE INSERT ON items",
                   [](AppState& s, const Customer&, const Supplier&) {
                       s.commitEntry(draft(EntryType::inventoryAdd, QStringLiteral("Tel"), 0, 3));
                   }},
        AtomicCase{"stockUpdate", "BEFORE UPDATE ON items",
                   [](AppState& s, const Customer&, const Supplier&) {
                       s.commitEntry(draft(EntryType::stockUpdate, QStringLiteral("atta"), 0, 6));
                   }},
        AtomicCase{"invoiceResaved", "BEFORE UPDATE ON customers",
                   [](AppState& s, const Customer&, const Supplier&) {
                       Invoice inv = s.invoices().first();
                       inv.total = 999;
                       s.saveInvoice(inv, {InvoiceLine{.itemName = QStringLiteral("Tel"), .qty = 1, .amount = 999}});
                   }},
        AtomicCase{"invoiceIssuedOnCredit", "BEFORE UPDATE ON customers",
                   [](AppState& s, const Customer& c, const Supplier&) { s.issueInvoice(bill(c.id, QStringLiteral("CREDIT"))); }},
        AtomicCase{"itemFromHsn", "BEFORE INSERT ON items",
                   [](AppState& s, const Customer&, const Supplier&) {
                       s.saveItemFromHsn(HsnMatch{QStringLiteral("1006"), QStringLiteral("Rice"), 5},
                                         QStringLiteral("Chawal"));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the lists follow each write, announced once ---------------------------------------------

struct FollowCase {
    const char* name;
    std::function<void(AppState&, const Customer&, const Supplier&)> op;
    Changes expected;
};

class BookkeepingFollowTest : public BookkeepingTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(BookkeepingFollowTest, ListsEqualAFreshLoadAndOneNoticeSaysWhatChanged) {
    const FollowCase& c = GetParam();
    QSignalSpy spy(&state(), &AppState::changed);
    c.op(state(), ravi, agarwal);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<Changes>(), c.expected);

    AppState::Options o;
    o.loadOnStart = false;
    o.autoSync = false;
    AppState fresh(services(), o);
    fresh._loadInitialState();
    const Held mine = held(state());
    const Held theirs = held(fresh);
    EXPECT_EQ(mine.business, theirs.business);
    EXPECT_EQ(mine.stats, theirs.stats);
    EXPECT_EQ(mine.days, theirs.days);
    EXPECT_EQ(mine.hours, theirs.hours);
    EXPECT_EQ(mine.entries, theirs.entries);
    EXPECT_EQ(mine.customers, theirs.customers);
    EXPECT_EQ(mine.suppliers, theirs.suppliers);
    EXPECT_EQ(mine.items, theirs.items);
    EXPECT_EQ(mine.invoices, theirs.invoices);
}

const Changes kSale = Change::Entries | Change::Figures;

INSTANTIATE_TEST_SUITE_P(
    Operations, BookkeepingFollowTest,
    ::testing::Values(
        FollowCase{"spokenSaleToACustomer",
                   [](AppState& s, const Customer& c, const Supplier&) {
                       s.commitEntry(draft(EntryType::sale, QStringLiteral("tel"), 240, 2), c.id);
                   },
                   kSale | Change::Customers | Change::Items},
        FollowCase{"spokenSaleOfNoKnownItem",
                   [](AppState& s, const Customer&, const Supplier&) {
                       s.commitEntry(draft(EntryType::sale, QStringLiteral("sabun"), 30));
                   },
                   kSale},
        FollowCase{"customerPayment",
                   [](AppState& s, const Customer& c, const Supplier&) { s.recordCustomerPayment(c.id, 40); },
                   kSale | Change::Customers},
        FollowCase{"supplierPayment",
                   [](AppState& s, const Customer&, const Supplier& p) {
                       Supplier changed = p;
                       changed.phone = QStringLiteral("9800000000");
                       s.recordSupplierPayment(changed, 25);
                   },
                   kSale | Change::Suppliers},
        FollowCase{"inventoryAddOfANewItem",
                   [](AppState& s, const Customer&, const Supplier&) {
                       s.commitEntry(draft(EntryType::inventoryAdd, QStringLiteral("Besan"), 90, 3));
                   },
                   Changes(Change::Items)},
        FollowCase{"stockUpdate",
                   [](AppState& s, const Customer&, const Supplier&) {
                       s.commitEntry(draft(EntryType::stockUpdate, QStringLiteral("atta"), 0, 6));
                   },
                   Changes(Change::Items)},
        // Its line names the shop's "Tel": the item's stock moves too.
        FollowCase{"invoiceIssued",
                   [](AppState& s, const Customer& c, const Supplier&) { s.issueInvoice(bill(c.id, QStringLiteral("CREDIT"))); },
                   kSale | Change::Invoices | Change::Customers | Change::Items},
        FollowCase{"invoiceMovedToAnotherCustomer",
                   [](AppState& s, const Customer&, const Supplier&) {
                       Invoice inv = s.invoices().first();
                       inv.customerId = s.customers().last().id;
                       s.saveInvoice(inv, {InvoiceLine{.itemName = QStringLiteral("Tel"), .qty = 2, .amount = inv.total}});
                   },
                   kSale | Change::Invoices | Change::Customers},
        FollowCase{"customerSaved",
                   [](AppState& s, const Customer& c, const Supplier&) {
                       Customer renamed = c;
                       renamed.name = QStringLiteral("Zubin");
                       s.saveCustomer(renamed);
                   },
                   Changes(Change::Customers)},
        FollowCase{"itemDeleted",
                   [](AppState& s, const Customer&, const Supplier&) { s.deleteItem(s.items().first().id); },
                   Changes(Change::Items)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BookkeepingTest, TheHundredOneEntryLeavesTheRecentList) {
    env.db().inTransaction([&] {
        for (int i = 0; i < 100; ++i) {
            LedgerEntry e;
            e.id = QStringLiteral("e_old%1").arg(i);
            e.businessId = biz.id;
            e.amount = 1;
            e.createdAt = Timestamp::fromMillis(ts(QStringLiteral("2025-01-01T10:00:00")).millis() + i);
            env.db().addEntry(e);
        }
    });
    state().refresh();
    ASSERT_EQ(state().recentEntries().size(), 100);
    const LedgerEntry added = state().addManual(EntryType::expense, QStringLiteral("Chai"), std::nullopt, 10);
    EXPECT_EQ(state().recentEntries().size(), 100);
    EXPECT_EQ(state().recentEntries().first(), added);
    EXPECT_EQ(state().recentEntries(), env.db().getRecentEntries(biz.id, 100));
}

TEST_F(BookkeepingTest, ASaleUpdatesTheCustomerInPlaceAndSeesOtherWriters) {
    const void* customers = state().customers().constData();
    state().commitEntry(draft(EntryType::sale, QStringLiteral("tel"), 240, 2), ravi.id);
    EXPECT_EQ(state().customers().constData(), customers);  // not read again whole
    EXPECT_DOUBLE_EQ(state().customers().first().balance, customerBalance(ravi.id));

    // Another program wrote the customers between two of our sales: the list
    // is read again rather than patched.
    execSql(env.dbPath(), QStringLiteral("UPDATE customers SET balance = 7 WHERE name = 'Sita'"));
    state().commitEntry(draft(EntryType::sale, QStringLiteral("tel"), 240, 2), ravi.id);
    EXPECT_DOUBLE_EQ(state().customers().last().balance, 7);
}

}  // namespace
}  // namespace tijorix::testing
