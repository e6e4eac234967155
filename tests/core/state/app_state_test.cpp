/*
 * Drives AppState through its public calls and checks what each one leaves behind: balances,
 * stock, ledger entries, figures, prefs, spoken texts and alerts. Most tests call ensureBusiness()
 * first, because without a loaded business entries go to a placeholder id and a sync reports
 * failure. The small builders shop(), draft(), invoice() and oneLine() make the input, and the
 * fixture's helpers add parties and items and read their balances back. Time comes from the test
 * clock, so ids and voucher numbers can be worked out from it. restart() is used where the state
 * must find its session again from what was stored.
 */
#include "support/app_state_env.h"

#include "platform/platform.h"
#include "ai/draft_entry.h"
#include "billing/hsn_match.h"
#include "sectors/sector_service.h"
#include "payments/upi_listener_service.h"

#include "support/raw_sql.h"

namespace tijorix::testing {
namespace {

// Only the name is set, so state code, GSTIN, UPI id and sector stay at their defaults until a
// test fills them in.
AppState::BusinessDetails shop(const QString& name) {
    AppState::BusinessDetails d;
    d.name = name;
    return d;
}

// ---- manual entries and payments -------------------------------------------------------

struct ManualCase {
    const char* name;
    EntryType type;
    bool withCustomer;
    bool withSupplier;
    // The deltas are the signed change expected from an entry of 250, not the resulting balance.
    double customerDelta;
    double supplierDelta;
};

class AddManualTest : public AppStateTest, public ::testing::WithParamInterface<ManualCase> {};

TEST_P(AddManualTest, MovesPartyBalancesByType) {
    const ManualCase& c = GetParam();
    state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    // Both parties start with a balance, so a change by the amount can be told from a balance that
    // was simply overwritten.
    const Customer cust = addCustomer(QStringLiteral("Ramesh"), 100);
    const Supplier supp = addSupplier(QStringLiteral("Agarwal Traders"), 1000);
    const LedgerEntry e = state().addManual(c.type, QStringLiteral("test"), QStringLiteral("misc"), 250,
                                            c.withCustomer ? std::optional(cust.id) : std::nullopt,
                                            c.withSupplier ? std::optional(supp.id) : std::nullopt);
    // Balances are not held at zero: a payment of 250 from a customer who owes 100 leaves 100 -
    // 250 = -150, an advance.
    EXPECT_DOUBLE_EQ(customerBalance(cust.id), 100 + c.customerDelta);
    EXPECT_DOUBLE_EQ(supplierBalance(supp.id), 1000 + c.supplierDelta);
    ASSERT_FALSE(state().recentEntries().isEmpty());
    // The list is newest first, and the whole entry is compared, so what addManual() returns must
    // equal what was read back from the ledger.
    EXPECT_EQ(state().recentEntries().first(), e);
    EXPECT_EQ(e.source, QStringLiteral("manual"));
    EXPECT_EQ(e.paymentMode, QStringLiteral("CASH"));
}

// A customer's balance is what they owe the shop and a supplier's is what the shop owes, so the
// same type can pull them in different ways: a sale raises the customer's by 250 but lowers the
// supplier's by 250. The lambda turns the name into the test's name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Types, AddManualTest,
    ::testing::Values(ManualCase{"saleRaisesCustomer", EntryType::sale, true, false, 250, 0},
                      ManualCase{"paymentLowersCustomer", EntryType::paymentReceived, true, false, -250, 0},
                      ManualCase{"expenseLowersCustomer", EntryType::expense, true, false, -250, 0},
                      ManualCase{"purchaseRaisesSupplier", EntryType::purchase, false, true, 0, 250},
                      ManualCase{"expenseLowersSupplier", EntryType::expense, false, true, 0, -250},
                      ManualCase{"saleLowersSupplier", EntryType::sale, false, true, 0, -250},
                      ManualCase{"noParty", EntryType::sale, false, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppStateTest, ManualEntryFieldsAndVoucher) {
    env.setNow(QStringLiteral("2026-03-15T10:30:00.123"));
    const LedgerEntry e = state().addManual(EntryType::expense, QStringLiteral("Bijli bill"),
                                            QStringLiteral("utilities"), 1200);
    // No business loaded: filed under the placeholder and left there later.
    EXPECT_EQ(e.businessId, QStringLiteral("my_business"));
    // The voucher number is the last four digits of the millisecond clock without leading zeros.
    // At 10:30:00.123 the remainder is 123, giving V-123, in any time zone, since whole minutes
    // are multiples of 10000 ms.
    const qint64 ms = env.clock().now().millis();
    EXPECT_EQ(e.voucherNo, QStringLiteral("V-") + QString::number(ms % 10000));
    EXPECT_TRUE(e.id->startsWith(QStringLiteral("e_")));
    EXPECT_EQ(e.createdAt, env.clock().now());

    state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    EXPECT_TRUE(state().recentEntries().isEmpty());
    // The entry is still stored under the placeholder id, so its absence from the shop's list is a
    // matter of filing and not of loss.
    EXPECT_EQ(env.db().getRecentEntries(QStringLiteral("my_business")).size(), 1);
}

TEST_F(AppStateTest, OrphanEntriesAreAdoptedOnRefresh) {
    LedgerEntry orphan;
    orphan.id = QStringLiteral("e_1");
    // Entries under this id are taken over by the business that gets loaded, unlike those under
    // my_business, which stay where they are.
    orphan.businessId = QStringLiteral("active_business");
    orphan.amount = 40;
    orphan.createdAt = env.clock().now();
    // Written straight to the database before any business exists, so the refresh that comes with
    // ensureBusiness() is what has to pick it up.
    env.db().addEntry(orphan);
    const Business b = state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    ASSERT_EQ(state().recentEntries().size(), 1);
    EXPECT_EQ(state().recentEntries().first().businessId, b.id);
}

TEST_F(AppStateTest, SupplierPaymentIsAnExpenseThatLowersWhatWeOwe) {
    state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    const Supplier s = addSupplier(QStringLiteral("Agarwal Traders"), 5000);
    // The supplier's balance falls by the amount paid, 5000 - 2000 = 3000, and the entry's text is
    // built from the supplier's name.
    const LedgerEntry e = state().recordSupplierPayment(s, 2000);
    EXPECT_EQ(e.type, EntryType::expense);
    EXPECT_EQ(e.description, QStringLiteral("Vendor Payment: Agarwal Traders"));
    EXPECT_EQ(e.category, QStringLiteral("supplier_payment"));
    EXPECT_DOUBLE_EQ(supplierBalance(s.id), 3000);

    const Customer c = addCustomer(QStringLiteral("Sita"), 700);
    // The customer side takes an id instead of the whole record and is stored as a payment, not an
    // expense: 700 - 300 = 400.
    const LedgerEntry p = state().recordCustomerPayment(c.id, 300);
    EXPECT_EQ(p.type, EntryType::paymentReceived);
    EXPECT_EQ(p.description, QStringLiteral("Customer Payment Received"));
    EXPECT_EQ(p.category, QStringLiteral("payment_in"));
    EXPECT_DOUBLE_EQ(customerBalance(c.id), 400);
}

// Paying a supplier settles what a purchase on credit raised: the purchase
// is the cost, the payment is none, in the all-time figures and in the
// period ones alike. Other expenses still count.
TEST_F(AppStateTest, SupplierPaymentIsNoExpenseOfTheBooks) {
    state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    const Supplier s = addSupplier(QStringLiteral("Agarwal Traders"), 0);
    state().addManual(EntryType::purchase, QStringLiteral("Atta 10 bori"), std::nullopt, 1000, std::nullopt, s.id);
    EXPECT_DOUBLE_EQ(supplierBalance(s.id), 1000);
    // `s` is the copy from before the purchase: its balance must not come back.
    state().recordSupplierPayment(s, 1000);
    // 1000 owed less 1000 paid is 0. Had the balance been worked out from the old copy, it would
    // be 0 - 1000 = -1000.
    EXPECT_DOUBLE_EQ(supplierBalance(s.id), 0);

    ASSERT_TRUE(state().stats());
    EXPECT_DOUBLE_EQ(state().stats()->totalExpenses, 0);
    // Profit is sales less purchases less expenses: 0 - 1000 - 0. Counting the payment as an
    // expense too would give -2000 for goods that cost 1000.
    EXPECT_DOUBLE_EQ(state().stats()->profit, -1000);
    // The figures held by the state must equal a fresh computation by the database, whichever way
    // the state came by them.
    EXPECT_EQ(env.db().getStats(state().businessId()), state().stats());
    // Everything was entered at the same clock time, so today and this month cover the same
    // entries and must show the same totals.
    for (const LedgerTotals& t : {state().periodFigures().ledgerToday, state().periodFigures().ledgerMonth}) {
        EXPECT_DOUBLE_EQ(t.expenses, 0);
        EXPECT_DOUBLE_EQ(t.purchases, 1000);
        EXPECT_DOUBLE_EQ(t.profit(), -1000);
    }

    state().addManual(EntryType::expense, QStringLiteral("Bijli"), QStringLiteral("utilities"), 200);
    EXPECT_DOUBLE_EQ(state().stats()->totalExpenses, 200);
    // The electricity bill is a real cost, so it comes off on top of the purchase: -1000 - 200 =
    // -1200.
    EXPECT_DOUBLE_EQ(state().stats()->profit, -1200);
    EXPECT_DOUBLE_EQ(state().periodFigures().ledgerToday.expenses, 200);
}

// ---- spoken entries ------------------------------------------------------------------------

DraftEntry draft(EntryType t, double amount, const QString& item, double qty = 1, double rate = 0,
                 const QString& unit = QStringLiteral("pkt")) {
    // Quantity defaults to 1 and rate to 0, so a test that gives only an amount describes one unit
    // with no spoken rate.
    DraftEntry d;
    d.type = t;
    d.amount = amount;
    d.item = item;
    d.quantity = qty;
    d.rate = rate;
    d.unit = unit;
    return d;
}

// A payment is money in, never a sale: the dashboard's sales stay as they were.
TEST_F(AppStateTest, SpokenPaymentIsStoredAsAPaymentAndLowersBalance) {
    state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    const Customer c = addCustomer(QStringLiteral("Ramesh"), 800);
    state().commitEntry(draft(EntryType::paymentReceived, 500, QStringLiteral("")), c.id);
    const LedgerEntry& e = state().recentEntries().first();
    EXPECT_EQ(e.type, EntryType::paymentReceived);
    EXPECT_DOUBLE_EQ(e.amount, 500);
    EXPECT_EQ(e.description, QStringLiteral("paymentReceived"));
    EXPECT_EQ(e.category, QStringLiteral("payments"));
    ASSERT_TRUE(state().stats());
    // The 500 lowers what the customer owes, 800 - 500 = 300, without showing up as a sale.
    EXPECT_DOUBLE_EQ(state().stats()->totalSales, 0);
    EXPECT_EQ(e.source, QStringLiteral("voice"));
    EXPECT_DOUBLE_EQ(customerBalance(c.id), 300);
    // The whole list is compared, so a second spoken text for the same entry would fail here as
    // well.
    ASSERT_EQ(env.tts().texts(), QStringList{QStringLiteral("₹500 payment khate mein jama kar liya.")});
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, QStringLiteral("Payment Received"));
    EXPECT_EQ(alerts[0].message, QStringLiteral("₹500 received and adjusted in Khata"));
    // The draft names no payment mode, and the alert is tagged CASH.
    EXPECT_EQ(alerts[0].tag, QStringLiteral("CASH"));
}

TEST_F(AppStateTest, SpokenSaleLowersStockOfMatchingItemAndRaisesUdhaar) {
    state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    const Item tel = addItem(QStringLiteral("Fortune Tel 1L"), 10);
    const Customer c = addCustomer(QStringLiteral("Ramesh"));
    // Stock moves by the quantity and the balance by the amount: 10 - 2 = 8 pieces, and 0 + 240
    // owed.
    state().commitEntry(draft(EntryType::sale, 240, QStringLiteral("tel"), 2, 120), c.id);
    EXPECT_DOUBLE_EQ(itemStock(tel.id), 8);  // "fortune tel 1l" contains "tel"
    EXPECT_DOUBLE_EQ(customerBalance(c.id), 240);
    EXPECT_EQ(state().recentEntries().first().category, QStringLiteral("sales"));
    EXPECT_EQ(env.tts().texts().last(), QStringLiteral("₹240 bikri mein jod diya."));
    EXPECT_EQ(alerts.last().title, QStringLiteral("Sale Recorded"));
    EXPECT_EQ(alerts.last().message, QStringLiteral("₹240 • tel"));
}

TEST_F(AppStateTest, SpokenExpenseAndPurchase) {
    state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    const Item atta = addItem(QStringLiteral("atta"), 3);
    // Matching works in both directions. Here the stored name is the shorter one, and a purchase
    // adds to stock: 3 + 4 = 7.
    state().commitEntry(draft(EntryType::purchase, 1000, QStringLiteral("Aashirvaad Atta 5kg"), 4));
    EXPECT_DOUBLE_EQ(itemStock(atta.id), 7);  // item name contained in the spoken one
    // A purchase is announced as a purchase, not as a sale.
    EXPECT_EQ(env.tts().texts().last(), QStringLiteral("₹1000 kharid mein jod diya."));
    EXPECT_EQ(alerts.last().title, QStringLiteral("Purchase Recorded"));
    DraftEntry chai = draft(EntryType::expense, 50, QStringLiteral("chai"));
    // An expense keeps the category its draft carries.
    chai.category = QStringLiteral("chai/food");
    state().commitEntry(chai);
    EXPECT_EQ(state().recentEntries().first().category, QStringLiteral("chai/food"));
    EXPECT_EQ(env.tts().texts().last(), QStringLiteral("₹50 kharch mein jod diya."));
    EXPECT_EQ(alerts.last().title, QStringLiteral("Kharch Recorded"));
    // The purchase and the expense both count against profit: 0 - 1000 - 50 = -1050.
    EXPECT_EQ(state().stats()->profit, -1050);
}

TEST_F(AppStateTest, InventoryAddCreatesOrTopsUpItem) {
    state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    // With quantity and rate both 0, the state has to fill in the gaps: the amount of 600 serves
    // as the rate, and the stock gets a default.
    state().commitEntry(draft(EntryType::inventoryAdd, 600, QStringLiteral("Maggi"), 0, 0, QStringLiteral("box")));
    ASSERT_EQ(state().items().size(), 1);
    Item m = state().items().first();
    EXPECT_EQ(m.hsn, QStringLiteral("2106"));
    EXPECT_DOUBLE_EQ(m.rate, 600);
    // The purchase rate is set to 80% of the selling rate: 600 * 0.8 = 480.
    EXPECT_DOUBLE_EQ(m.purchaseRate, 480);
    EXPECT_DOUBLE_EQ(m.stock, 10);  // no quantity spoken
    EXPECT_DOUBLE_EQ(m.reorderThreshold, 5);
    EXPECT_EQ(m.unit, QStringLiteral("box"));
    EXPECT_EQ(alerts.last().title, QStringLiteral("Inventory Added"));
    // The alert repeats the quantity as spoken, 0, while the item itself was stocked with 10.
    EXPECT_EQ(alerts.last().message, QStringLiteral("Maggi (Qty: 0 box) at ₹600"));

    // The name is matched without regard to case or surrounding spaces, so this tops up the
    // existing item instead of creating a second one.
    state().commitEntry(draft(EntryType::inventoryAdd, 0, QStringLiteral("  maggi "), 5, 14, QStringLiteral("")));
    ASSERT_EQ(state().items().size(), 1);
    m = state().items().first();
    // The quantity is added, 10 + 5 = 15, while the spoken rate of 14 replaces the old 600.
    EXPECT_DOUBLE_EQ(m.stock, 15);
    EXPECT_DOUBLE_EQ(m.rate, 14);
    EXPECT_EQ(m.unit, QStringLiteral("box"));  // an empty spoken unit keeps the item's
}

TEST_F(AppStateTest, StockUpdateMatchesLooselyAndNeverByEmptyName) {
    state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    const Item chawal = addItem(QStringLiteral("Basmati Chawal"), 35, 10, QStringLiteral("kg"));
    // The quantity of a stock update is a signed change, not a new level: 35 - 40 would be -5 and
    // is held at 0.
    state().commitEntry(draft(EntryType::stockUpdate, 0, QStringLiteral("chawal"), -40));
    EXPECT_DOUBLE_EQ(itemStock(chawal.id), 0);  // never below zero
    // The alert tells the change that was asked for, -40, and not the 35 that could be taken off.
    EXPECT_EQ(alerts.last().message, QStringLiteral("Basmati Chawal updated by -40 kg"));

    const int before = static_cast<int>(alerts.size());
    state().commitEntry(draft(EntryType::stockUpdate, 0, QStringLiteral(""), 5));
    state().commitEntry(draft(EntryType::stockUpdate, 0, QStringLiteral("daal"), 5));
    EXPECT_DOUBLE_EQ(itemStock(chawal.id), 0);
    // An update that finds no item raises no alert. The owner hears about it by voice only.
    EXPECT_EQ(alerts.size(), before);
    EXPECT_EQ(env.tts().texts().last(), QStringLiteral("daal nahi mila. Naya item add kar sakte hain."));
}

TEST_F(AppStateTest, DraftFromVoiceIsNoneForBlankText) {
    bool called = false;
    // For blank text the callback runs before draftFromVoice() returns, which is why the flag can
    // be checked right after the call and locals can be captured by reference.
    state().draftFromVoice(QStringLiteral("   "), [&](std::optional<DraftEntry> d) {
        called = true;
        EXPECT_FALSE(d.has_value());
    });
    EXPECT_TRUE(called);
}

// ---- invoices ----------------------------------------------------------------------------------

Invoice invoice(const QString& id, const QString& no, const std::optional<QString>& customer, double total,
                const QString& status, const QString& business) {
    // Builds the header only; the lines are passed to saveInvoice() separately. Using the same id
    // again means saving the same invoice once more, which the balance tests rely on.
    Invoice inv;
    inv.id = id;
    inv.businessId = business;
    inv.invoiceNo = no;
    inv.customerId = customer;
    inv.customerName = QStringLiteral("Ramesh");
    // The date comes from the clock at the time of the call, so a test that moves the clock has to
    // set the date itself when it rebuilds an earlier invoice.
    inv.invoiceDate = Platform::clock().now();
    // Subtotal and total are equal because the lines made by oneLine() carry no GST.
    inv.subtotal = total;
    inv.total = total;
    inv.status = status;
    return inv;
}

InvoiceLines oneLine(double amount) {
    // One piece at the full amount with no tax, so the line adds up to the invoice's total.
    return {InvoiceLine{.itemName = QStringLiteral("Atta"), .qty = 1, .rate = amount, .gstRate = 0, .amount = amount}};
}

TEST_F(AppStateTest, ResavingInvoiceMovesBalanceByTheDifference) {
    const Business b = state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    const Customer a = addCustomer(QStringLiteral("A"));
    const Customer c2 = addCustomer(QStringLiteral("B"));
    state().saveInvoice(invoice("inv_1", "25-26/0001", a.id, 1000, "CREDIT", b.id), oneLine(1000));
    EXPECT_DOUBLE_EQ(customerBalance(a.id), 1000);
    // The earlier share of 1000 is taken off before the new 1200 goes on. Adding the new total
    // alone would leave 2200.
    state().saveInvoice(invoice("inv_1", "25-26/0001", a.id, 1200, "CREDIT", b.id), oneLine(1200));
    EXPECT_DOUBLE_EQ(customerBalance(a.id), 1200);
    // When the customer changes, the old share goes back to the old customer, 1200 - 1200 = 0, and
    // the new total goes to the new one.
    state().saveInvoice(invoice("inv_1", "25-26/0001", c2.id, 1200, "CREDIT", b.id), oneLine(1200));
    EXPECT_DOUBLE_EQ(customerBalance(a.id), 0);
    EXPECT_DOUBLE_EQ(customerBalance(c2.id), 1200);

    // Exactly one ledger entry for the invoice, replaced on every save.
    int count = 0;
    // The ledger entry's id is e_ followed by the invoice's id, so a later save lands on the same
    // row instead of adding another.
    for (const LedgerEntry& e : state().recentEntries())
        if (e.id == QStringLiteral("e_inv_1")) {
            ++count;
            EXPECT_DOUBLE_EQ(e.amount, 1200);
            EXPECT_EQ(e.paymentMode, QStringLiteral("CREDIT"));
            EXPECT_EQ(e.voucherNo, QStringLiteral("25-26/0001"));
            EXPECT_EQ(e.description, QStringLiteral("Invoice #25-26/0001 (Ramesh)"));
            EXPECT_EQ(e.source, QStringLiteral("invoice"));
        }
    EXPECT_EQ(count, 1);
}

// An invoice adds its total to the balance while its status is CREDIT and nothing while it is
// PAID. The three saves therefore take the customer from 0 to 500 and back to 0, and the status
// change alone moves the money.
TEST_F(AppStateTest, PaidInvoiceNeverRaisesBalanceAndSettlingClearsIt) {
    const Business b = state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    const Customer a = addCustomer(QStringLiteral("A"));
    state().saveInvoice(invoice("inv_1", "25-26/0001", a.id, 500, "PAID", b.id), oneLine(500));
    EXPECT_DOUBLE_EQ(customerBalance(a.id), 0);
    state().saveInvoice(invoice("inv_1", "25-26/0001", a.id, 500, "CREDIT", b.id), oneLine(500));
    EXPECT_DOUBLE_EQ(customerBalance(a.id), 500);
    state().saveInvoice(invoice("inv_1", "25-26/0001", a.id, 500, "PAID", b.id), oneLine(500));
    EXPECT_DOUBLE_EQ(customerBalance(a.id), 0);
}

// The state holds only the newest 100 invoices, so the earlier version of this one is not in its
// list when it is saved again. Its old share of 1000 has to come from the database. Taking the
// invoice for a new one would leave 1000 + 1100 = 2100 instead of 1100.
TEST_F(AppStateTest, ResavingAnInvoiceOlderThanTheNewestHundred) {
    const Business b = state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    const Customer a = addCustomer(QStringLiteral("A"));
    env.setNow(QStringLiteral("2026-01-01T09:00:00"));
    state().saveInvoice(invoice("inv_old", "25-26/0001", a.id, 1000, "CREDIT", b.id), oneLine(1000));
    env.setNow(QStringLiteral("2026-03-01T09:00:00"));
    // Written past the state in a single transaction, which spares a commit per invoice. They have
    // no customer, so the balance of A is not touched.
    env.db().inTransaction([&] {
        for (int i = 0; i < 100; ++i) {
            // Numbers start at 2, so none of them repeats the old invoice's number.
            Invoice inv = invoice(QStringLiteral("inv_n%1").arg(i), QStringLiteral("25-26/%1").arg(i + 2), std::nullopt,
                                  10, "PAID", b.id);
            env.db().saveInvoice(inv, oneLine(10));
        }
    });
    // The rows went in behind the state's back, so it has to read them before its list is full and
    // the January invoice falls out of it.
    state().refresh();
    ASSERT_EQ(state().invoices().size(), 100);
    Invoice old = invoice("inv_old", "25-26/0001", a.id, 1100, "CREDIT", b.id);
    // The clock now stands in March. Without the old date this save would also move the invoice to
    // the top of the list.
    old.invoiceDate = ts(QStringLiteral("2026-01-01T09:00:00"));
    state().saveInvoice(old, oneLine(1100));
    EXPECT_DOUBLE_EQ(customerBalance(a.id), 1100);
}

TEST_F(AppStateTest, NextInvoiceNoUsesActiveBusinessOrPlaceholder) {
    // Works before any business is loaded: with no invoices stored, the count starts at 0001.
    EXPECT_EQ(state().nextInvoiceNo(), QStringLiteral("25-26/0001"));
    const Business b = state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    state().saveInvoice(invoice("inv_1", "25-26/0041", std::nullopt, 10, "PAID", b.id), oneLine(10));
    // The next number follows the highest one used, 0041, and not the number of invoices stored,
    // which would give 0002.
    EXPECT_EQ(state().nextInvoiceNo(), QStringLiteral("25-26/0042"));
}

TEST_F(AppStateTest, SaveItemFromHsnAndLowStock) {
    state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    // The code and the GST rate come from the match, while the item's name comes from the second
    // argument. The unit falls back to pc.
    const Item i = state().saveItemFromHsn(HsnMatch{QStringLiteral("1006"), QStringLiteral("Rice"), 5},
                                           QStringLiteral("Chawal"));
    EXPECT_EQ(i.hsn, QStringLiteral("1006"));
    EXPECT_DOUBLE_EQ(i.gstRate, 5);
    EXPECT_EQ(i.unit, QStringLiteral("pc"));
    // A match that carries no code leaves the item's HSN unset.
    const Item j = state().saveItemFromHsn(HsnMatch{QString(), QStringLiteral("?"), 18}, QStringLiteral("Misc"));
    EXPECT_FALSE(j.hsn.has_value());

    Item low = addItem(QStringLiteral("Sugar"), 5);
    // Stock equal to the threshold already counts as low: 5 pieces against a threshold of 5 puts
    // Sugar on the list.
    low.reorderThreshold = 5;
    state().saveItem(low);
    ASSERT_EQ(state().lowStockItems().size(), 1);
    EXPECT_EQ(state().lowStockItems().first().name, QStringLiteral("Sugar"));
    state().deleteItem(low.id);
    EXPECT_TRUE(state().lowStockItems().isEmpty());
}

// ---- session -------------------------------------------------------------------------------------

TEST_F(AppStateTest, EnsureBusinessStoresSessionAndStableId) {
    // Set beforehand so that the later check proves ensureBusiness() clears it. Left on, it would
    // override the other session flags at the next start.
    env.prefs().setBool(QStringLiteral("is_logged_out"), true);
    AppState::BusinessDetails d = shop(QStringLiteral("Sanjeevani Medicos"));
    d.gstin = QStringLiteral("27AAAAA0000A1Z5");
    d.upiId = QStringLiteral("sanjeevani@okaxis");
    d.sector = BusinessSector::pharmacy;
    const Business b = state().ensureBusiness(d);
    EXPECT_TRUE(b.id.startsWith(QStringLiteral("biz_")));
    EXPECT_EQ(b.ownerId, QStringLiteral("local_user"));
    // The code matches the first two digits of the GSTIN, but 27 is also the fallback.
    // StateCodeFromChoiceOrGstin tells the two apart.
    EXPECT_EQ(b.stateCode, QStringLiteral("27"));
    EXPECT_EQ(env.prefs().getString(QStringLiteral("active_business_id")), b.id);
    EXPECT_EQ(env.prefs().getBool(QStringLiteral("is_logged_out")), false);
    EXPECT_EQ(env.services().sectors().sector(), BusinessSector::pharmacy);

    // The same owner gives the same id on another run.
    restart();
    // Nothing is set up again after the restart, so the business and its UPI id must come from the
    // stored session and the database.
    ASSERT_TRUE(state().business());
    EXPECT_EQ(state().business()->id, b.id);
    EXPECT_EQ(state().business()->upiId, QStringLiteral("sanjeevani@okaxis"));
}

// A chosen code wins if it is in the table of states. With none chosen, the first two characters
// of a well-formed GSTIN are used, after trimming and in either letter case, provided they name a
// known state. What is left falls back to 27.
TEST_F(AppStateTest, StateCodeFromChoiceOrGstin) {
    struct Case {
        std::optional<QString> state;
        std::optional<QString> gstin;
        QString expected;
    };
    const QList<Case> cases{
        {std::nullopt, std::nullopt, "27"},
        {std::nullopt, QStringLiteral("29ABCDE1234F1Z5"), "29"},
        {std::nullopt, QStringLiteral(" 07abcde1234f1z5 "), "07"},
        {std::nullopt, QStringLiteral("99ABCDE1234F1Z5"), "27"},  // no such state
        {std::nullopt, QStringLiteral("29ABCDE"), "27"},          // not a GSTIN
        {QStringLiteral("33"), QStringLiteral("29ABCDE1234F1Z5"), "33"},
        {QStringLiteral("25"), std::nullopt, "27"},               // not in the table (retired code)
        {QStringLiteral("38"), std::nullopt, "38"},               // Ladakh
    };
    // The cases share one state, so the code has to be worked out anew each time: the choice of 25
    // must give 27 and not keep the 33 of the row before.
    for (const Case& c : cases) {
        AppState::BusinessDetails d = shop(QStringLiteral("Shop"));
        d.stateCode = c.state;
        d.gstin = c.gstin;
        EXPECT_EQ(state().ensureBusiness(d).stateCode, c.expected) << c.gstin.value_or("-").toStdString();
    }
}

TEST_F(AppStateTest, GuestSignInAdoptsTheOnlyUnownedBusiness) {
    Business shop;
    shop.id = QStringLiteral("biz_old");
    // No account is stored for local_user, so the business counts as unowned and is free to be
    // taken over.
    shop.ownerId = QStringLiteral("local_user");
    shop.name = QStringLiteral("Old Shop");
    env.db().saveBusiness(shop);
    state().enableGuestMode(QStringLiteral("usr_1"), QStringLiteral("New Shop"));
    ASSERT_TRUE(state().business());
    // The business keeps its id, so the records filed under it stay reachable. Only the owner
    // changes.
    EXPECT_EQ(state().business()->id, QStringLiteral("biz_old"));
    EXPECT_EQ(state().business()->ownerId, QStringLiteral("usr_1"));
    EXPECT_TRUE(state().isLoggedIn());
    EXPECT_EQ(env.prefs().getString(QStringLiteral("active_user_id")), QStringLiteral("usr_1"));
}

TEST_F(AppStateTest, GuestSignInNeverTakesAnotherAccountsBusiness) {
    LocalUser owner;
    owner.id = QStringLiteral("usr_owner");
    owner.email = QStringLiteral("owner@shop.in");
    owner.password = QStringLiteral("x");
    // The stored account is what sets this apart from the adoption case: its business has a real
    // owner, even though it is the only one in the file.
    env.db().saveLocalUser(owner);
    Business shop;
    shop.id = QStringLiteral("biz_usr_owner");
    shop.ownerId = owner.id;
    shop.name = QStringLiteral("Owner's Shop");
    env.db().saveBusiness(shop);

    state().enableGuestMode(QStringLiteral("usr_2"), QStringLiteral("Second Shop"));
    ASSERT_TRUE(state().business());
    // A new business is created instead, with an id made of biz_ and the user's id.
    EXPECT_EQ(state().business()->id, QStringLiteral("biz_usr_2"));
    EXPECT_EQ(state().business()->name, QStringLiteral("Second Shop"));
    EXPECT_EQ(env.db().getBusiness(QStringLiteral("biz_usr_owner"))->ownerId, QStringLiteral("usr_owner"));
}

TEST_F(AppStateTest, SignOutClearsSessionButKeepsData) {
    const Business b = state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    // The guest takes over the business made just above, so the customer added next is filed under
    // the same id that is looked up after the sign-out.
    state().enableGuestMode(QStringLiteral("usr_1"));
    addCustomer(QStringLiteral("Ramesh"));
    state().signOut();
    EXPECT_FALSE(state().isLoggedIn());
    EXPECT_FALSE(state().business());
    EXPECT_TRUE(state().customers().isEmpty());
    EXPECT_FALSE(env.prefs().contains(QStringLiteral("active_business_id")));
    EXPECT_FALSE(env.prefs().contains(QStringLiteral("active_user_id")));
    EXPECT_EQ(env.prefs().getBool(QStringLiteral("is_logged_out")), true);
    // The customer is gone from the state's list but still in the database, which is read directly
    // here because the state has no business any more.
    EXPECT_EQ(env.db().getCustomers(b.id).size(), 1);
    // The logged-out flag is stored, so a new start must not bring the session back.
    restart();
    EXPECT_FALSE(state().isLoggedIn());
}

struct LoginCase {
    // The first four are the inputs, three stored flags and whether the cloud has a user; the last
    // is the expected isLoggedIn().
    bool loggedOut, guest, local, cloudUser, expected;
};

class IsLoggedInTest : public AppStateTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(IsLoggedInTest, FollowsTheFlags) {
    const LoginCase& c = GetParam();
    env.prefs().setBool(QStringLiteral("is_logged_out"), c.loggedOut);
    env.prefs().setBool(QStringLiteral("is_guest_mode"), c.guest);
    env.prefs().setBool(QStringLiteral("local_session"), c.local);
    cloud->signedIn = c.cloudUser;
    // The flags are set first because the restart is what makes the state read them.
    restart();
    EXPECT_EQ(state().isLoggedIn(), c.expected);
    // isAuthed() looks at the cloud user alone. In the last row it is true while isLoggedIn() is
    // false.
    EXPECT_EQ(state().isAuthed(), c.cloudUser);
    EXPECT_TRUE(state().initialized());
}

// Each of the three kinds of session is enough on its own, and the logged-out flag beats all of
// them together.
INSTANTIATE_TEST_SUITE_P(Flags, IsLoggedInTest,
                         ::testing::Values(LoginCase{false, false, false, false, false},
                                           LoginCase{false, true, false, false, true},
                                           LoginCase{false, false, true, false, true},
                                           LoginCase{false, false, false, true, true},
                                           LoginCase{true, true, true, true, false}));

TEST_F(AppStateTest, FailedReadKeepsTheListsNotYetRead) {
    const Business b = state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    addCustomer(QStringLiteral("Ramesh"));
    addItem(QStringLiteral("Atta"), 5);
    state().saveInvoice(invoice("inv_1", "25-26/0001", std::nullopt, 10, "PAID", b.id), oneLine(10));
    // Dropping the table makes the read of the items fail while the customers can still be read,
    // which stops a refresh halfway.
    ASSERT_NO_THROW(execSql(env.dbPath(), QStringLiteral("DROP TABLE items")));
    addCustomer(QStringLiteral("Sita"));  // refresh: customers read, items fail, invoices skipped
    EXPECT_EQ(state().customers().size(), 2);
    // The dropped table could not give this row: it is the item read earlier. A failed read keeps
    // the old list instead of showing an empty one.
    EXPECT_EQ(state().items().size(), 1);
    EXPECT_EQ(state().invoices().size(), 1);
}

// ---- UPI payments ---------------------------------------------------------------------------------

TEST_F(AppStateTest, UpiPaymentIsRecordedAndAnnounced) {
    const Business b = state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    UpiListenerService& upi = env.services().upi();
    upi.simulatePayment(QStringLiteral("PhonePe"), QStringLiteral("Ramesh"), 499.5);
    upi.simulatePayment(QStringLiteral("Google Pay"), QStringLiteral("Sita"), 100);  // same millisecond
    const auto entries = env.db().getRecentEntries(b.id);
    ASSERT_EQ(entries.size(), 2);
    const qint64 ms = env.clock().now().millis();
    // The payment's own time, then the random tail every new id carries.
    QStringList ids{entries[0].id->section(QLatin1Char('_'), 0, 1), entries[1].id->section(QLatin1Char('_'), 0, 1)};
    // Sorted because both entries carry the same time, so their order in the list is not something
    // to rely on.
    ids.sort();
    // An id has the form upi_, the milliseconds, then a random tail that was cut off above. The
    // second payment falls in the same millisecond, so it moves on by one to keep the two apart.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("upi_%1").arg(ms), QStringLiteral("upi_%1").arg(ms + 1)}));
    for (const LedgerEntry& e : entries) {
        EXPECT_EQ(e.paymentMode, QStringLiteral("UPI"));
        EXPECT_EQ(e.category, QStringLiteral("sales"));
    }
    ASSERT_GE(alerts.size(), 2);
    EXPECT_EQ(alerts[alerts.size() - 2].title, QStringLiteral("UPI Payment Received"));
    // The alert rounds to whole rupees, 499.5 becoming 500. Counting from the end, this is the
    // first of the two payments.
    EXPECT_EQ(alerts[alerts.size() - 2].message, QStringLiteral("₹500 via PhonePe from Ramesh"));
    EXPECT_EQ(alerts[alerts.size() - 2].tag, QStringLiteral("PhonePe"));
    EXPECT_EQ(state().recentEntries().size(), 2);  // refreshed by the handler
}

// ---- cloud ------------------------------------------------------------------------------------------

TEST_F(AppStateTest, SyncReportsSuccessAndFailure) {
    // Starts as the opposite of what is expected, so a callback that never runs cannot pass for a
    // failure reported.
    bool result = true;
    state().syncWithCloud(true, [&](bool ok) { result = ok; });
    EXPECT_FALSE(result);  // no business
    state().ensureBusiness(shop(QStringLiteral("Ram Kirana")));
    addCustomer(QStringLiteral("Ramesh"));
    // The test cloud answers before syncWithCloud() returns, so the result can be read on the next
    // line.
    state().syncWithCloud(true, [&](bool ok) { result = ok; });
    EXPECT_TRUE(result);
    EXPECT_TRUE(state().lastSyncedAt());
    EXPECT_FALSE(state().syncing());
    EXPECT_EQ(alerts.last().title, QStringLiteral("Cloud Backup Complete"));
    // The two records are the business itself and its one customer.
    EXPECT_EQ(alerts.last().message, QStringLiteral("2 records synced to Firebase Firestore"));
    cloud->failBackup = true;
    addCustomer(QStringLiteral("Suresh"));  // something new to send
    state().syncWithCloud(true, [&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
    EXPECT_EQ(alerts.last().title, QStringLiteral("Cloud Sync Failed"));
    EXPECT_TRUE(alerts.last().message.contains(QStringLiteral("PERMISSION_DENIED"))) << alerts.last().message.toStdString();
    const int n = static_cast<int>(alerts.size());
    // The cloud is still set to fail, so this run has something to report and must keep it to
    // itself.
    state().syncWithCloud(false);
    EXPECT_EQ(alerts.size(), n);  // quiet when not asked to notify
}

TEST_F(AppStateTest, AutoSyncOnlyWithACloudUser) {
    // The tick is called directly, so the test does not have to wait for the timer.
    state()._autoSyncTick();
    EXPECT_EQ(cloud->backups, 0);  // no business
    state().enableGuestMode(QStringLiteral("usr_1"), QStringLiteral("Shop"));
    state()._autoSyncTick();
    // A guest session has a business and counts as logged in, but that is not enough for a backup:
    // the tick needs a cloud user as well.
    EXPECT_EQ(cloud->backups, 0);  // signed in only locally
    cloud->signedIn = true;
    const int before = static_cast<int>(alerts.size());
    state()._autoSyncTick();
    EXPECT_EQ(cloud->backups, 1);
    EXPECT_EQ(alerts.size(), before);  // the timer's sync is quiet
}

}  // namespace
}  // namespace tijorix::testing
