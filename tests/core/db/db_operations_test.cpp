/*
 * Runs the everyday operations of the database service, from businesses, parties and ledger
 * entries to invoices, and then its life cycle. Nearly every test writes through db(), reads back
 * through the matching getter and compares whole records or exact orders; raw SQL supplies rows
 * the service would not write itself, or looks at columns that the records do not show. Rows of a
 * second business are often added with values that would stand out if a filter were missing.
 * Stamps come from the clock in env, which setNow moves. The last tests close, wipe or kill the
 * process to see what remains on disk.
 */
#include "db_test_util.h"

#include <QFileInfo>
#include <QHash>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace tijorix {
namespace {

using testing::DbTest;
using testing::ts;

// Adds nothing to DbTest; like the other empty fixtures below, it only gives its group of tests a
// name of its own.
class DbBusinesses : public DbTest {};

TEST_F(DbBusinesses, EmptyTable) {
    // The fallback to the first row needs a row: on an empty table the result is none.
    EXPECT_FALSE(db().getBusiness());
    EXPECT_FALSE(db().getBusiness("biz_1"));
    EXPECT_FALSE(db().getBusinessByOwner("usr_1"));
    EXPECT_EQ(db().countBusinesses(), 0);
}

TEST_F(DbBusinesses, LookupsAndFallbackToTheFirstRow) {
    Business first = business("biz_1", "Sharma Kirana", "usr_1");
    first.gstin = "27ABCDE1234F1Z5";
    first.upiId = "sharma@upi";
    first.sector = BusinessSector::pharmacy;
    const Business second = business("biz_2", "Gupta Medical", "usr_2");
    db().saveBusiness(first);
    db().saveBusiness(second);

    EXPECT_EQ(db().countBusinesses(), 2);
    EXPECT_EQ(db().getBusiness("biz_2"), second);
    EXPECT_EQ(db().getBusiness("biz_1"), first);
    // Unknown, empty or no id: the first row in storage order, not none.
    EXPECT_EQ(db().getBusiness("biz_missing"), first);
    EXPECT_EQ(db().getBusiness(""), first);
    EXPECT_EQ(db().getBusiness(), first);

    EXPECT_EQ(db().getBusinessByOwner("usr_2"), second);
    // Unlike getBusiness, the lookup by owner has no fallback, so an unknown owner does not
    // receive somebody else's shop.
    EXPECT_FALSE(db().getBusinessByOwner("usr_nobody"));
}

TEST_F(DbBusinesses, SaveReplacesAndStampsUpdatedAt) {
    db().saveBusiness(business("biz_1", "Old Name"));
    // Moves the clock between the two saves, so the stamp checked below can only come from the
    // second one.
    env.setNow("2026-03-16T08:00:00.000");
    db().saveBusiness(business("biz_1", "New Name"));
    EXPECT_EQ(db().countBusinesses(), 1);
    EXPECT_EQ(db().getBusiness("biz_1")->name, "New Name");
    EXPECT_EQ(sqlOne("SELECT updated_at FROM businesses WHERE id = 'biz_1'").toString(), "2026-03-16T08:00:00.000");
    EXPECT_EQ(sqlOne("SELECT is_synced FROM businesses WHERE id = 'biz_1'").toInt(), 0);
}

class DbParties : public DbTest {};

TEST_F(DbParties, ListsAreForOneBusinessOrderedByName) {
    // Saved in an order that is not alphabetical, so the expected lists cannot come out right by
    // order of insertion.
    for (const char* n : {"Chetan", "Anil", "Bharat"}) {
        db().saveCustomer(customer(QStringLiteral("cust_") + n, "biz_1", n));
        db().saveSupplier(supplier(QStringLiteral("supp_") + n, "biz_1", n));
        db().saveItem(item(QStringLiteral("item_") + n, "biz_1", n));
    }
    // Aaron would sort before Anil and head the list of biz_1 if the filter by business were
    // missing.
    db().saveCustomer(customer("cust_other", "biz_2", "Aaron"));
    db().saveSupplier(supplier("supp_other", "biz_2", "Aaron"));
    db().saveItem(item("item_other", "biz_2", "Aata"));

    // A generic lambda, because the three lists hold different record types that share a name
    // field.
    auto names = [](const auto& list) {
        QStringList out;
        for (const auto& r : list) out << r.name;
        return out;
    };
    const QStringList expected{"Anil", "Bharat", "Chetan"};
    EXPECT_EQ(names(db().getCustomers("biz_1")), expected);
    EXPECT_EQ(names(db().getSuppliers("biz_1")), expected);
    EXPECT_EQ(names(db().getItems("biz_1")), expected);
    EXPECT_EQ(names(db().getCustomers("biz_2")), QStringList{"Aaron"});
    EXPECT_TRUE(db().getItems("biz_3").isEmpty());
}

TEST_F(DbParties, SaveRoundTripsEveryField) {
    Customer c = customer("cust_1", "biz_1", "Ramesh", 250.5);
    c.phone = "+91 98765 43210";
    c.gstin = "27AAAAA0000A1Z5";
    c.address = "Shop 4, Station Road";
    c.creditLimit = 5000;
    Supplier s = supplier("supp_1", "biz_1", "Gupta Traders", 1200);
    s.phone = "022-1234";
    Item i = item("item_1", "biz_1", "Basmati Rice", 40);
    i.hsn = "1006";
    i.rate = 120;
    i.purchaseRate = 95.5;
    i.gstRate = 5;
    i.reorderThreshold = 10;
    i.unit = "kg";
    db().saveCustomer(c);
    db().saveSupplier(s);
    db().saveItem(i);
    // Comparing with a list of one checks the number of rows together with every field.
    EXPECT_EQ(db().getCustomers("biz_1"), QList<Customer>{c});
    EXPECT_EQ(db().getSuppliers("biz_1"), QList<Supplier>{s});
    EXPECT_EQ(db().getItems("biz_1"), QList<Item>{i});
    for (const char* t : {"customers", "suppliers", "items"})
        EXPECT_EQ(sqlOne(QStringLiteral("SELECT updated_at FROM %1").arg(t)).toString(), "2026-03-15T10:30:00.000") << t;
}

TEST_F(DbParties, DeleteItemRemovesOnlyThatItem) {
    db().saveItem(item("item_1", "biz_1", "Tel"));
    db().saveItem(item("item_2", "biz_1", "Ghee"));
    db().addEntry(entry("e_1", "biz_1", EntryType::sale, 240));
    // The invoice line carries the same name as the item about to be deleted. Lines keep their own
    // copy of the name, so it must still read "Tel" afterwards.
    db().saveInvoice(invoice("inv_1", "biz_1", "25-26/0001"), {line("Tel")});
    db().deleteItem("item_1");
    // Deleting an id that does not exist is not an error and removes nothing.
    db().deleteItem("item_unknown");
    const auto items = db().getItems("biz_1");
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].id, "item_2");
    EXPECT_EQ(db().getRecentEntries("biz_1").size(), 1);
    EXPECT_EQ(db().getInvoiceItems("inv_1").first().itemName, "Tel");
}

TEST_F(DbParties, AdjustmentsMoveBalancesAndStockAndStampTheRow) {
    db().saveCustomer(customer("cust_1", "biz_1", "Ramesh", 100));
    db().saveSupplier(supplier("supp_1", "biz_1", "Gupta", 1000));
    db().saveItem(item("item_1", "biz_1", "Tel", 3));
    env.setNow("2026-03-15T11:00:00.000");

    db().adjustCustomerBalance("cust_1", 240);
    db().adjustCustomerBalance("cust_1", -90.5);
    db().adjustSupplierBalance("supp_1", -400);
    db().adjustSupplierBalance("supp_1", 25.25);
    db().adjustItemStock("item_1", -5);  // more than on hand
    // The changes add up: 100 + 240 - 90.5 = 249.5 for the customer and 1000 - 400 + 25.25 =
    // 625.25 for the supplier. Stock stops at zero, so 3 - 5 gives 0.
    EXPECT_DOUBLE_EQ(db().getCustomers("biz_1")[0].balance, 249.5);
    EXPECT_DOUBLE_EQ(db().getSuppliers("biz_1")[0].balance, 625.25);
    EXPECT_DOUBLE_EQ(db().getItems("biz_1")[0].stock, 0);
    for (const char* t : {"customers", "suppliers", "items"})
        EXPECT_EQ(sqlOne(QStringLiteral("SELECT updated_at FROM %1").arg(t)).toString(), "2026-03-15T11:00:00.000") << t;

    // Starts from the floor of 0 and not from a remembered -2: 0 + 2.5 - 1 = 1.5. Taking off
    // exactly what is left then gives 0 again.
    db().adjustItemStock("item_1", 2.5);
    db().adjustItemStock("item_1", -1);
    EXPECT_DOUBLE_EQ(db().getItems("biz_1")[0].stock, 1.5);
    db().adjustItemStock("item_1", -1.5);
    EXPECT_DOUBLE_EQ(db().getItems("biz_1")[0].stock, 0);
}

TEST_F(DbParties, AdjustingAnUnknownIdChangesNothingAndIsNoError) {
    db().saveCustomer(customer("cust_1", "biz_1", "Ramesh", 100));
    db().saveSupplier(supplier("supp_1", "biz_1", "Gupta", 50));
    db().saveItem(item("item_1", "biz_1", "Tel", 3));
    EXPECT_NO_THROW(db().adjustCustomerBalance("cust_nobody", 10));
    EXPECT_NO_THROW(db().adjustSupplierBalance("supp_nobody", 10));
    EXPECT_NO_THROW(db().adjustItemStock("item_nobody", -10));
    EXPECT_EQ(db().getCustomers("biz_1")[0].balance, 100);
    EXPECT_EQ(db().getSuppliers("biz_1")[0].balance, 50);
    EXPECT_EQ(db().getItems("biz_1")[0].stock, 3);
    // An adjustment must update only and never create a row for the unknown id.
    EXPECT_EQ(sqlOne("SELECT COUNT(*) FROM customers").toInt(), 1);
}

class DbLedger : public DbTest {};

// A new entry is inserted (a second one with its id is refused, see
// DbWriteMode); the entry of an invoice saved again replaces it by id.
TEST_F(DbLedger, SaveEntryReplacesById) {
    LedgerEntry e = entry("e_1", "biz_1", EntryType::sale, 100);
    e.description = "2 packet tel";
    db().addEntry(e);
    e.amount = 150;
    e.paymentMode = "UPI";
    // saveEntry is used on purpose: addEntry would refuse the id that is already there.
    db().saveEntry(e);
    const auto list = db().getRecentEntries("biz_1");
    ASSERT_EQ(list.size(), 1);
    // Equality covers the description too, which was the same in both versions, as well as the
    // changed amount and payment mode.
    EXPECT_EQ(list[0], e);
}

TEST_F(DbLedger, EntryWithoutIdIsStoredAndReadBack) {
    LedgerEntry e = entry("unused", "biz_1", EntryType::expense, 60);
    // Leaves the id out altogether. Only the number of rows, the amount and the type are checked,
    // so nothing is said here about which id the stored row gets.
    e.id.reset();
    db().addEntry(e);
    const auto list = db().getRecentEntries("biz_1");
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].amount, 60);
    EXPECT_EQ(list[0].type, EntryType::expense);
}

TEST_F(DbLedger, RecentEntriesNewestFirstWithLimit) {
    // Saved out of order, including one that differs only in microseconds.
    const QStringList times{"2026-03-10T09:00:00.000", "2026-03-15T10:30:00.000", "2026-01-02T00:00:00.000",
                            "2026-03-15T10:30:00.000500", "2026-03-12T18:45:10.250"};
    // The position in the list becomes the id, so e_3 is the entry 500 microseconds after e_1, and
    // the lists expected below can be read against times.
    for (int i = 0; i < times.size(); ++i)
        db().addEntry(entry(QStringLiteral("e_%1").arg(i), "biz_1", EntryType::sale, i + 1, times[i]));
    // Later than all the others, so it would come first if entries of another business got in.
    db().addEntry(entry("e_other", "biz_2", EntryType::sale, 99, "2027-01-01T00:00:00.000"));

    QStringList got;
    for (const auto& e : db().getRecentEntries("biz_1")) got << *e.id;
    EXPECT_EQ(got, (QStringList{"e_3", "e_1", "e_4", "e_0", "e_2"}));
    got.clear();
    for (const auto& e : db().getRecentEntries("biz_1", 2)) got << *e.id;
    // The limit has to be applied after sorting; cutting off the first two saved would give e_1
    // and e_0.
    EXPECT_EQ(got, (QStringList{"e_3", "e_1"}));
}

TEST_F(DbLedger, RecentEntriesDefaultLimitIsOneHundred) {
    // One transaction around all 130 inserts means one commit instead of 130, which keeps the test
    // quick.
    db().inTransaction([&] {
        for (int i = 0; i < 130; ++i)
            db().addEntry(entry(QStringLiteral("e_%1").arg(i, 3, 10, QLatin1Char('0')), "biz_1", EntryType::sale, 1,
                                QStringLiteral("2026-03-15T10:%1:00.000").arg(i % 60, 2, 10, QLatin1Char('0'))));
    });
    EXPECT_EQ(db().getRecentEntries("biz_1").size(), 100);
}

// Rows repeat their business, source, category and payment mode; each row
// still reads its own value, NULL as the record's default, a number as text.
TEST_F(DbLedger, RecentEntriesReadEachRowsOwnRepeatedColumns) {
    // The times fall by one second per row, so the newest-first list returns e_1 to e_5 in the
    // order written, and expected can be compared by index.
    sql("INSERT INTO entries (id, business_id, type, amount, source, category, payment_mode, created_at) VALUES "
        "('e_1', 'biz_1', 'sale', 1, 'manual', 'general', 'UPI', '2026-03-15T10:00:05.000'),"
        "('e_2', 'biz_1', 'sale', 2, NULL, NULL, NULL, '2026-03-15T10:00:04.000'),"
        "('e_3', 'biz_1', 'expense', 3, 'manual', '', 'CASH', '2026-03-15T10:00:03.000'),"
        "('e_4', 'biz_1', 'sale', 4, 'invoice', 42, 'UPI', '2026-03-15T10:00:02.000'),"
        "('e_5', 'biz_1', 'sale', 5, 'manual', 'general', 'CREDIT', '2026-03-15T10:00:01.000')");
    // For the row of NULLs the source becomes voice, the payment mode CASH and the category none.
    // The third row has an empty category, which must stay different from none.
    const struct {
        const char* source;
        std::optional<QString> category;
        const char* mode;
    } expected[] = {{"manual", QStringLiteral("general"), "UPI"},
                    {"voice", std::nullopt, "CASH"},
                    {"manual", QString(""), "CASH"},
                    {"invoice", QStringLiteral("42"), "UPI"},
                    {"manual", QStringLiteral("general"), "CREDIT"}};
    const auto got = db().getRecentEntries("biz_1");
    ASSERT_EQ(got.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].businessId, QStringLiteral("biz_1"));
        EXPECT_EQ(got[i].source, QLatin1String(expected[i].source));
        EXPECT_EQ(got[i].category, expected[i].category);
        EXPECT_EQ(got[i].paymentMode, QLatin1String(expected[i].mode));
    }
}

TEST_F(DbLedger, AStoredRowThatCannotBeConvertedFailsTheList) {
    db().addEntry(entry("e_1", "biz_1", EntryType::sale, 10));
    sql("INSERT INTO entries (id, business_id, type, amount, created_at) VALUES ('e_bad', 'biz_1', 'refund', 5, "
        "'2026-03-15T10:00:00.000')");
    // "refund" is no known entry type. The good row e_1 is not returned either: the call throws
    // instead of leaving out the row it cannot read.
    EXPECT_THROW(db().getRecentEntries("biz_1"), RowConversionError);
}

TEST_F(DbLedger, AdoptOrphanEntriesMovesOnlyOrphans) {
    // Entries under the id active_business are the ones that count as orphans; an entry under any
    // other business id must stay where it is.
    db().addEntry(entry("e_1", "active_business", EntryType::sale, 10));
    db().addEntry(entry("e_2", "active_business", EntryType::expense, 20));
    db().addEntry(entry("e_3", "biz_other", EntryType::sale, 30));
    db().adoptOrphanEntries("biz_1");
    EXPECT_EQ(db().getRecentEntries("biz_1").size(), 2);
    EXPECT_EQ(db().getRecentEntries("biz_other").size(), 1);
    EXPECT_TRUE(db().getRecentEntries("active_business").isEmpty());
}

TEST_F(DbLedger, StatsOverTheWholeHistory) {
    db().addEntry(entry("e_1", "biz_1", EntryType::sale, 1000, "2024-05-01T10:00:00.000"));
    db().addEntry(entry("e_2", "biz_1", EntryType::sale, 500.5));
    db().addEntry(entry("e_3", "biz_1", EntryType::expense, 200.25));
    db().addEntry(entry("e_4", "biz_1", EntryType::purchase, 300));
    db().addEntry(entry("e_5", "biz_1", EntryType::paymentReceived, 700));
    db().addEntry(entry("e_6", "biz_1", EntryType::inventoryAdd, 40));
    db().addEntry(entry("e_7", "biz_1", EntryType::stockUpdate, 50));
    db().addEntry(entry("e_8", "biz_2", EntryType::sale, 99999));
    // The invoices are saved without lines, so the tax in the stats must come from their headers.
    Invoice a = invoice("inv_1", "biz_1", "25-26/0001");
    a.cgst = 9;
    a.sgst = 9;
    Invoice b = invoice("inv_2", "biz_1", "25-26/0002");
    b.igst = 36.5;
    Invoice other = invoice("inv_3", "biz_2", "25-26/0001");
    other.igst = 1000;
    db().saveInvoice(a, {});
    db().saveInvoice(b, {});
    db().saveInvoice(other, {});

    const DashboardStats s = db().getStats("biz_1");
    EXPECT_DOUBLE_EQ(s.totalSales, 1500.5);
    EXPECT_DOUBLE_EQ(s.totalExpenses, 200.25);
    // Purchases lower the profit but are not part of totalExpenses: 1500.5 - 200.25 - 300 =
    // 1000.25. Payments received and the two kinds of stock entry do not count in any of these
    // figures.
    EXPECT_DOUBLE_EQ(s.profit, 1500.5 - 200.25 - 300);
    // All three taxes are summed over both invoices: 9 + 9 + 36.5 = 54.5. The 1000 belongs to
    // biz_2.
    EXPECT_DOUBLE_EQ(s.gstPayable, 54.5);
}

TEST_F(DbLedger, StatsWithOnlyPaymentsReceivedAreZeroExceptGst) {
    db().addEntry(entry("e_1", "biz_1", EntryType::paymentReceived, 700));
    db().addEntry(entry("e_2", "biz_1", EntryType::paymentReceived, 300));
    Invoice a = invoice("inv_1", "biz_1", "25-26/0001");
    a.cgst = 4.5;
    a.sgst = 4.5;
    db().saveInvoice(a, {});
    // The last field is the GST, 4.5 + 4.5 = 9. A business without any rows gives zeros rather
    // than an error.
    EXPECT_EQ(db().getStats("biz_1"), (DashboardStats{0, 0, 0, 9}));
    EXPECT_EQ(db().getStats("biz_empty"), (DashboardStats{0, 0, 0, 0}));
}

TEST_F(DbLedger, StatsTreatMissingTaxAsZero) {
    db().saveInvoice(invoice("inv_1", "biz_1", "25-26/0001"), {});
    // In SQL NULL + 7 is NULL, so the missing tax has to be turned into zero before adding, or the
    // 7 would be lost. The row is changed behind the service, and the stats must still follow.
    sql("UPDATE invoices SET cgst = NULL, sgst = 7 WHERE id = 'inv_1'");
    EXPECT_DOUBLE_EQ(db().getStats("biz_1").gstPayable, 7);
}

class DbInvoices : public DbTest {};

TEST_F(DbInvoices, ListNewestFirstByInvoiceDateWithLimit) {
    db().saveInvoice(invoice("inv_a", "biz_1", "25-26/0001", "2026-01-05T10:00:00.000"), {});
    db().saveInvoice(invoice("inv_b", "biz_1", "25-26/0002", "2026-03-01T09:00:00.000"), {});
    db().saveInvoice(invoice("inv_c", "biz_1", "25-26/0003", "2026-03-01T17:30:00.000"), {});
    db().saveInvoice(invoice("inv_d", "biz_1", "25-26/0004", "2025-12-31T23:59:59.999"), {});
    db().saveInvoice(invoice("inv_x", "biz_2", "25-26/0001", "2027-01-01T00:00:00.000"), {});

    QStringList got;
    for (const auto& i : db().getInvoices("biz_1")) got << i.id;
    // inv_c and inv_b share a day, so their order depends on the time of day and not on the date
    // alone.
    EXPECT_EQ(got, (QStringList{"inv_c", "inv_b", "inv_a", "inv_d"}));
    got.clear();
    for (const auto& i : db().getInvoices("biz_1", 2)) got << i.id;
    EXPECT_EQ(got, (QStringList{"inv_c", "inv_b"}));
    EXPECT_EQ(db().getInvoices("biz_1")[0].invoiceDate, ts("2026-03-01T17:30:00.000"));
}

// The invoice's day comes from invoice_date, its time of day from created_at
// only when that is the same local day; the status and type words read as
// stored (a list shares their text between rows).
TEST_F(DbInvoices, DateTakesTheCreatedTimeOnlyOnTheSameDay) {
    struct Case {
        const char* id;
        const char* invoiceDate;
        const char* createdAt;
        const char* status;
        const char* expected;
    };
    // Together the rows cover a created time on the same day, one with microseconds, one on the
    // day before (which gives midnight), a date that has a time of its own (the created time wins)
    // and a blank in place of the T. PAIDX and paid are close to PAID but must not be read as it.
    const Case cases[] = {
        {"inv_same", "2026-03-01", "2026-03-01T17:30:00.000", "PAID", "2026-03-01T17:30:00.000"},
        {"inv_micro", "2026-03-01", "2026-03-01T17:30:00.000123", "CREDIT", "2026-03-01T17:30:00.000123"},
        {"inv_other_day", "2026-03-01", "2026-02-28T23:00:00.000", "UNPAID", "2026-03-01T00:00:00.000"},
        {"inv_long_date", "2026-03-01T08:00:00.000", "2026-03-01T17:30:00.000", "PAIDX", "2026-03-01T17:30:00.000"},
        {"inv_space", "2026-03-01", "2026-03-01 17:30:00", "paid", "2026-03-01T17:30:00.000"},
    };
    for (const Case& c : cases)
        sql(QStringLiteral("INSERT INTO invoices (id, business_id, invoice_no, customer_name, invoice_date, "
                           "subtotal, cgst, sgst, igst, total, status, created_at) VALUES ('%1', 'biz_1', '%1', "
                           "'A', '%2', 0, 0, 0, 0, 0, '%3', %4)")
                .arg(QLatin1String(c.id), QLatin1String(c.invoiceDate), QLatin1String(c.status),
                     QStringLiteral("'%1'").arg(QLatin1String(c.createdAt))));
    // Kept by id because several rows fall on the same day and their order in the list does not
    // matter here.
    QHash<QString, Invoice> byId;
    for (const Invoice& i : db().getInvoices("biz_1")) byId.insert(i.id, i);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(byId.contains(QLatin1String(c.id)));
        EXPECT_EQ(byId[QLatin1String(c.id)].invoiceDate, ts(c.expected));
        EXPECT_EQ(byId[QLatin1String(c.id)].status, QLatin1String(c.status));
        EXPECT_EQ(byId[QLatin1String(c.id)].businessId, QStringLiteral("biz_1"));
        // The single lookup must arrive at the same date as the list.
        EXPECT_EQ(db().getInvoice(QLatin1String(c.id))->invoiceDate, ts(c.expected));
    }
}

TEST_F(DbInvoices, HeaderRoundTrips) {
    Invoice inv = invoice("inv_1", "biz_1", "25-26/0007", "2025-03-05T14:05:00.000");
    inv.customerId = "cust_1";
    inv.customerName = "Ramesh Traders";
    inv.customerGstin = "27AAAAA0000A1Z5";
    inv.customerPhone = "9876543210";
    inv.dueDate = QDate(2025, 4, 4);
    inv.cgst = 9;
    inv.sgst = 9;
    inv.status = "UNPAID";
    inv.notes = "Thank you";
    db().saveInvoice(inv, {});
    EXPECT_EQ(db().getInvoices("biz_1"), QList<Invoice>{inv});
    // The date column holds the day alone and created_at holds the time. Reading joins the two,
    // which is why the 14:05 comes back in the comparison above.
    EXPECT_EQ(sqlOne("SELECT invoice_date FROM invoices").toString(), "2025-03-05");
    EXPECT_TRUE(sqlOne("SELECT created_at FROM invoices").toString().startsWith("2025-03-05T14:05"));
}

TEST_F(DbInvoices, LinesAreWrittenWithFallbacksAndReadInOrder) {
    const InvoiceLines lines{
        {.itemName = "Basmati Rice", .hsn = "1006", .qty = 2, .unit = "kg", .rate = 120, .gstRate = 5, .amount = 240,
         .cgst = 6, .sgst = 6},
        {.itemName = "Named Line", .gstRate = 12, .amount = 50, .igst = 6},
        {},
    };
    db().saveInvoice(invoice("inv_1", "biz_1", "25-26/0001"), lines);
    const InvoiceLines got = db().getInvoiceItems("inv_1");
    ASSERT_EQ(got.size(), 3);
    // Lines saved without an id get one made of the invoice's id and their position counted from
    // 1.
    EXPECT_EQ(got[0].id.value_or(QString()), "inv_1_1");
    EXPECT_EQ(got[0].invoiceId, "inv_1");
    EXPECT_EQ(got[0].businessId, "biz_1");
    EXPECT_EQ(got[0].itemName, "Basmati Rice");
    EXPECT_EQ(got[0].hsn.value_or(QString()), "1006");
    EXPECT_EQ(got[0].qty, 2);
    EXPECT_EQ(got[0].unit, "kg");
    EXPECT_EQ(got[0].rate, 120);
    EXPECT_EQ(got[0].gstRate, 5);
    EXPECT_EQ(got[0].amount, 240);
    EXPECT_EQ(got[0].cgst, 6);
    EXPECT_EQ(got[0].igst, 0);

    EXPECT_EQ(got[1].id.value_or(QString()), "inv_1_2");
    EXPECT_EQ(got[1].itemName, "Named Line");
    EXPECT_EQ(got[1].gstRate, 12);
    EXPECT_EQ(got[1].igst, 6);
    // The quantity was not given, so it falls back to 1 while the values that were given stay.
    EXPECT_EQ(got[1].qty, 1);

    EXPECT_EQ(got[2].id.value_or(QString()), "inv_1_3");
    // The third line was entirely empty and shows all the fallbacks together: the name Item,
    // quantity 1, unit pc, a GST rate of 18 and zero amounts.
    EXPECT_EQ(got[2].itemName, "Item");
    // value_or makes an absent code and an empty one look alike, so either would pass.
    EXPECT_EQ(got[2].hsn.value_or(QString()), "");
    EXPECT_EQ(got[2].qty, 1);
    EXPECT_EQ(got[2].unit, "pc");
    EXPECT_EQ(got[2].rate, 0);
    EXPECT_EQ(got[2].gstRate, 18);
    EXPECT_EQ(got[2].amount, 0);

    EXPECT_TRUE(db().getInvoiceItems("inv_unknown").isEmpty());
}

TEST_F(DbInvoices, SavingAgainWithFewerLinesLeavesExactlyThose) {
    Invoice inv = invoice("inv_1", "biz_1", "25-26/0001");
    db().saveInvoice(invoice("inv_2", "biz_1", "25-26/0002"), {line("Other")});
    db().saveInvoice(inv, {line("A"), line("B"), line("C")});
    inv.total = 236;
    // Two lines replace three. Their ids start again at inv_1_1, so the old C must be removed by
    // deleting it; overwriting by id would leave it behind as inv_1_3.
    db().saveInvoice(inv, {line("D"), line("E")});
    const InvoiceLines got = db().getInvoiceItems("inv_1");
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].id.value_or(QString()), "inv_1_1");
    EXPECT_EQ(got[0].itemName, "D");
    EXPECT_EQ(got[1].id.value_or(QString()), "inv_1_2");
    EXPECT_EQ(got[1].itemName, "E");
    EXPECT_EQ(sqlOne("SELECT COUNT(*) FROM invoice_items WHERE invoice_id = 'inv_1'").toInt(), 2);
    // The removal of old lines must be limited to the invoice being saved.
    EXPECT_EQ(db().getInvoiceItems("inv_2").size(), 1);
    EXPECT_EQ(db().getInvoices("biz_1").size(), 2);
    EXPECT_EQ(db().getInvoice("inv_1")->total, 236);
}

TEST_F(DbInvoices, AFailingLineRollsBackTheWholeSave) {
    db().open();
    // Makes the failure come from inside SQLite and only at a chosen line, so the header and the
    // lines before it have been dealt with by then.
    sql("CREATE TRIGGER refuse_line BEFORE INSERT ON invoice_items WHEN NEW.item_name = 'boom' "
        "BEGIN SELECT RAISE(ABORT, 'line refused by test'); END");

    // A new invoice: nothing at all is left.
    EXPECT_THROW(db().saveInvoice(invoice("inv_new", "biz_1", "25-26/0001"), {line("ok"), line("boom")}), DbError);
    EXPECT_FALSE(db().getInvoice("inv_new"));
    // The line "ok" came before the refused one and has to disappear with it.
    EXPECT_EQ(sqlOne("SELECT COUNT(*) FROM invoice_items").toInt(), 0);

    // An existing invoice: the old header and lines stay as they were.
    Invoice inv = invoice("inv_1", "biz_1", "25-26/0002");
    db().saveInvoice(inv, {line("A"), line("B")});
    Invoice changed = inv;
    changed.total = 999;
    changed.customerName = "Changed";
    try {
        db().saveInvoice(changed, {line("C"), line("boom"), line("D")});
        ADD_FAILURE() << "saved";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.sqliteMessage().contains("line refused by test")) << e.what();
    }
    // changed shares the id of inv, so this shows that neither the new total nor the new name was
    // kept.
    EXPECT_EQ(db().getInvoice("inv_1"), inv);
    const InvoiceLines lines = db().getInvoiceItems("inv_1");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].itemName, "A");
    EXPECT_EQ(lines[1].itemName, "B");

    // The connection is usable afterwards, inside and outside transactions.
    EXPECT_NO_THROW(db().saveInvoice(changed, {line("C")}));
    EXPECT_EQ(db().getInvoice("inv_1"), changed);
    db().addEntry(entry("e_after", "biz_1", EntryType::sale, 1));
    // Closing and opening again shows that the last writes were really committed: a transaction
    // left open by the earlier failure would lose them here.
    db().close();
    EXPECT_EQ(db().getRecentEntries("biz_1").size(), 1);
    EXPECT_EQ(db().getInvoiceItems("inv_1").size(), 1);
}

TEST_F(DbInvoices, SaveInvoiceJoinsAnOuterTransaction) {
    // Inside a caller's transaction the invoice is kept or dropped with it.
    EXPECT_THROW(db().inTransaction([&] {
        // saveInvoice is a transaction of its own when called alone. Here it must join the one
        // already open, since committing by itself would keep the invoice after the caller fails.
        db().saveInvoice(invoice("inv_1", "biz_1", "25-26/0001"), {line("A")});
        db().addEntry(entry("e_inv_1", "biz_1", EntryType::sale, 118));
        // Thrown after both writes succeeded, so their removal is due to the outer transaction
        // alone. The exception must also get through to the caller.
        throw DbError("test", "", "caller failed");
    }),
                 DbError);
    EXPECT_FALSE(db().getInvoice("inv_1"));
    EXPECT_TRUE(db().getInvoiceItems("inv_1").isEmpty());
    EXPECT_TRUE(db().getRecentEntries("biz_1").isEmpty());

    // The same ids can be saved again, which shows that the rollback left nothing in their way.
    db().inTransaction([&] {
        db().saveInvoice(invoice("inv_1", "biz_1", "25-26/0001"), {line("A")});
        db().addEntry(entry("e_inv_1", "biz_1", EntryType::sale, 118));
    });
    EXPECT_TRUE(db().getInvoice("inv_1"));
    EXPECT_EQ(db().getRecentEntries("biz_1").size(), 1);
}

class DbLifecycle : public DbTest {};

TEST_F(DbLifecycle, WipeAllLeavesAFreshEmptyFile) {
    db().saveBusiness(business("biz_1"));
    db().addEntry(entry("e_1", "biz_1", EntryType::sale, 10));
    db().wipeAll();
    EXPECT_FALSE(db().isOpen());
    EXPECT_FALSE(QFileInfo::exists(env.dbPath()));
    EXPECT_FALSE(QFileInfo::exists(env.dbPath() + "-wal"));
    // This call creates the file anew, so the check that the file is absent has to come before it.
    EXPECT_EQ(db().countBusinesses(), 0);
    EXPECT_TRUE(QFileInfo::exists(env.dbPath()));
    EXPECT_TRUE(db().getRecentEntries("biz_1").isEmpty());
    EXPECT_EQ(sqlOne("PRAGMA user_version").toInt(), DbService::kSchemaVersion);
    // Counts the complete schema without SQLite's own tables; a step that adds or drops a table
    // changes this number.
    EXPECT_EQ(sqlOne("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'").toInt(), 24);
}

TEST_F(DbLifecycle, ACommittedWriteSurvivesClosingAndReopening) {
    Business b = business("biz_1", "Sharma Kirana");
    b.sector = BusinessSector::services;
    db().saveBusiness(b);
    db().saveInvoice(invoice("inv_1", "biz_1", "25-26/0001"), {line("A"), line("B")});
    db().addEntry(entry("e_1", "biz_1", EntryType::sale, 118));
    db().close();

    // A separate service on the same path has no state in common with the closed one, so what it
    // reads must come from the file.
    DbService other(env.dbPath());
    EXPECT_EQ(other.getBusiness("biz_1"), b);
    EXPECT_EQ(other.getInvoiceItems("inv_1").size(), 2);
    EXPECT_EQ(other.getRecentEntries("biz_1").size(), 1);
}

TEST_F(DbLifecycle, ACommittedWriteSurvivesAKilledProcess) {
    // The child writes and dies without closing anything; the parent reads.
    fflush(nullptr);
    // The fork copies stdio buffers as well, and flushing before it keeps pending output from
    // being printed twice. The test body does not touch db() until the child is dead, because an
    // SQLite connection must not be carried over a fork.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        DbService child(env.dbPath());
        child.saveBusiness(business("biz_killed", "Survivor"));
        child.saveInvoice(invoice("inv_1", "biz_killed", "25-26/0001"), {line("A")});
        // SIGKILL cannot be caught, so no destructor runs and the connection is never closed. The
        // _exit after it is reached only if the signal fails, and then the WIFSIGNALED check in
        // the parent does too.
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    // Waits for the child's end, so the parent opens the file only when no other process is
    // writing to it.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(db().getBusiness("biz_killed")->name, "Survivor");
    EXPECT_EQ(db().getInvoiceItems("inv_1").size(), 1);
}

}  // namespace
}  // namespace tijorix
