/*
 * Checks the issuing of bills on a database file, through AppState and, in the last test, through
 * BillingService directly. The fixture stores one shop, one customer with a balance of 100 and one
 * item, and bill() builds the request that the tests then vary. Outcomes are read from the
 * returned invoice, the stored rows and the customer's balance. The last two tests put a second
 * writer on the same file, where both must draw from one run of invoice numbers.
 */
#include "support/app_state_env.h"
#include "support/raw_sql.h"

#include "billing/billing_service.h"
#include "db/db_service.h"

#include <QSet>
#include <stdexcept>
#include <thread>

namespace tijorix::testing {
namespace {

class BillingServiceTest : public AppStateTest {
protected:
    BillingServiceTest() {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Ram Kirana");
        d.stateCode = QStringLiteral("27");
        biz = state().ensureBusiness(d);
        ravi = addCustomer(QStringLiteral("Ravi"), 100);
        // The bill's line says "tel" and carries no HSN. The 1508 expected in the first test comes
        // from this saved "Tel", so the item has to be found whatever the case of its name.
        Item tel;
        tel.id = QStringLiteral("item_tel");
        tel.businessId = biz.id;
        tel.name = QStringLiteral("Tel");
        tel.hsn = QStringLiteral("1508");
        state().saveItem(tel);
    }

    // Two lines: 2 x 100 at 18 % gives 36 of tax and 1 x 50 at 5 % gives 2.50, so 250 taxable and
    // 288.50 in all. The padded customer name must come back trimmed.
    Bill bill(const QString& status, const QString& place = QStringLiteral("27")) const {
        Bill b;
        b.customerId = ravi.id;
        b.customerName = QStringLiteral("  Ravi ");
        b.status = status;
        b.placeOfSupply = place;
        b.lines = {BillLine{QStringLiteral("tel"), 2, 100, 18}, BillLine{QStringLiteral("Sabun"), 1, 50, 5}};
        return b;
    }

    Business biz;
    Customer ravi;
};

TEST_F(BillingServiceTest, IssuesTheBillWithItsNumberTotalsEntryAndBalance) {
    const StoredInvoice first = state().issueInvoice(bill(QStringLiteral("CREDIT")));
    const Invoice& inv = first.invoice;
    EXPECT_EQ(inv.invoiceNo, QStringLiteral("25-26/0001"));
    EXPECT_EQ(inv.customerName, QStringLiteral("Ravi"));
    EXPECT_DOUBLE_EQ(inv.subtotal, 250);
    EXPECT_DOUBLE_EQ(inv.cgst, 18 + 1.25);
    EXPECT_DOUBLE_EQ(inv.sgst, 18 + 1.25);
    EXPECT_DOUBLE_EQ(inv.igst, 0);
    EXPECT_DOUBLE_EQ(inv.total, 288.5);
    EXPECT_EQ(first.lines.first().hsn, QStringLiteral("1508"));
    EXPECT_EQ(env.db().getInvoiceItems(inv.id).size(), 2);
    EXPECT_DOUBLE_EQ(customerBalance(ravi.id), 100 + 288.5);
    EXPECT_EQ(first.entry.voucherNo, inv.invoiceNo);
    EXPECT_EQ(first.entry.paymentMode, QStringLiteral("CREDIT"));

    // Issued again as paid, from another state: same number and date, the
    // balance takes back what the credit raised.
    env.setNow(QStringLiteral("2026-03-20T09:00:00"));
    // Place 29 differs from the shop's 27, so the whole 38.50 of tax moves to IGST instead of
    // being halved into CGST and SGST.
    Bill again = bill(QStringLiteral("PAID"), QStringLiteral("29"));
    again.invoiceId = inv.id;
    const Invoice re = state().issueInvoice(again).invoice;
    EXPECT_EQ(re.invoiceNo, inv.invoiceNo);
    EXPECT_EQ(re.invoiceDate, inv.invoiceDate);
    EXPECT_DOUBLE_EQ(re.igst, 36 + 2.5);
    // The chosen place of supply is kept with the invoice, read back as stored.
    EXPECT_EQ(env.db().getInvoice(inv.id)->placeOfSupply, QStringLiteral("29"));
    EXPECT_EQ(inv.placeOfSupply, QStringLiteral("27"));
    EXPECT_DOUBLE_EQ(customerBalance(ravi.id), 100);
    // Issuing again used up no number: after 0001 the next is still 0002.
    EXPECT_EQ(state().nextInvoiceNo(), QStringLiteral("25-26/0002"));
}

TEST_F(BillingServiceTest, RefusesABillWithoutLinesOrAnUnknownInvoice) {
    Bill empty = bill(QStringLiteral("PAID"));
    empty.lines.clear();
    EXPECT_THROW(state().issueInvoice(empty), std::invalid_argument);
    Bill unknown = bill(QStringLiteral("CREDIT"));
    unknown.invoiceId = QStringLiteral("inv_nope");
    EXPECT_THROW(state().issueInvoice(unknown), std::invalid_argument);
    // Counted by SQL on the file itself, so a refused bill that left a row behind would show here.
    EXPECT_EQ(querySingle(env.dbPath(), QStringLiteral("SELECT COUNT(*) FROM invoices")).toInt(), 0);
    EXPECT_DOUBLE_EQ(customerBalance(ravi.id), 100);
}

TEST_F(BillingServiceTest, TwoStatesOnOneFileNeverIssueTheSameNumber) {
    DbService otherDb(env.dbPath());
    AppState::Options o;
    // Loading and syncing are off, so the second state holds nothing until _loadInitialState() is
    // called below.
    o.loadOnStart = false;
    o.autoSync = false;
    o.db = &otherDb;
    AppState other(services(), o);
    other._loadInitialState();
    ASSERT_EQ(other.businessId(), biz.id);

    QStringList numbers;
    // The two states take turns, so a next number remembered in memory by either one would already
    // be taken by the other.
    for (int i = 0; i < 4; ++i) {
        numbers << state().issueInvoice(bill(QStringLiteral("PAID"))).invoice.invoiceNo;
        numbers << other.issueInvoice(bill(QStringLiteral("PAID"))).invoice.invoiceNo;
    }
    EXPECT_EQ(numbers, (QStringList{"25-26/0001", "25-26/0002", "25-26/0003", "25-26/0004", "25-26/0005",
                                    "25-26/0006", "25-26/0007", "25-26/0008"}));
    // Each state follows its own writes in place and reads the other's.
    state().refresh();
    other.refresh();
    ASSERT_EQ(state().invoices().size(), 8);
    EXPECT_TRUE(other.invoices() == state().invoices());
}

TEST_F(BillingServiceTest, WritersRacingOnTheFileGetDistinctNumbers) {
    const QString path = env.dbPath();
    const Bill paid = bill(QStringLiteral("PAID"));
    auto writer = [&](QStringList* out) {
        // Each thread opens its own DbService, so the writers meet only at the file. They share
        // biz and paid, which are only read.
        DbService db(path);
        BillingService billing(db);
        for (int i = 0; i < 15; ++i) *out << billing.issueInvoice(biz, paid, {}).invoice.invoiceNo;
    };
    QStringList a, b;
    std::thread t1(writer, &a);
    std::thread t2(writer, &b);
    t1.join();
    t2.join();
    const QStringList all = a + b;
    // The set drops duplicates: 15 + 15 bills leave 30 entries only if no number was given twice.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 30);
}

}  // namespace
}  // namespace tijorix::testing
