#include "support/app_state_env.h"
#include "support/raw_sql.h"

#include "ai/draft_entry.h"
#include "billing/billing_service.h"
#include "foundation/ids.h"
#include "foundation/owner_message.h"
#include "payments/upi_listener_service.h"

#include <functional>
#include <limits>

namespace tijorix::testing {
namespace {

// What an operation could have written: rows, balances, stock and figures.
QStringList books(const QString& dbPath) {
    QStringList out;
    out << queryRows(dbPath, QStringLiteral("SELECT id, balance FROM customers ORDER BY id"));
    out << queryRows(dbPath, QStringLiteral("SELECT id, balance FROM suppliers ORDER BY id"));
    out << queryRows(dbPath, QStringLiteral("SELECT id, stock, rate FROM items ORDER BY id"));
    out << queryRows(dbPath, QStringLiteral("SELECT COUNT(*), TOTAL(amount) FROM entries"));
    out << queryRows(dbPath, QStringLiteral("SELECT COUNT(*), TOTAL(total) FROM invoices"));
    out << queryRows(dbPath, QStringLiteral("SELECT * FROM business_totals"));
    return out;
}

class RefusedWrites : public AppStateTest {
protected:
    RefusedWrites() {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Ram Kirana");
        state().ensureBusiness(d);
        ravi = addCustomer(QStringLiteral("Ravi"), 100);
        agarwal = addSupplier(QStringLiteral("Agarwal"), 50);
        tel = addItem(QStringLiteral("Tel"), 10, 120);
        state().addManual(EntryType::sale, QStringLiteral("Chai"), std::nullopt, 20);
    }
    static DraftEntry draft(EntryType type, double amount, double qty) {
        DraftEntry d;
        d.type = type;
        d.item = QStringLiteral("Tel");
        d.amount = amount;
        d.quantity = qty;
        d.unit = QStringLiteral("ltr");
        return d;
    }
    Bill bill(double qty, double rate) const {
        Bill b;
        b.customerId = ravi.id;
        b.customerName = QStringLiteral("Ravi");
        b.status = QStringLiteral("CREDIT");
        b.placeOfSupply = QStringLiteral("27");
        b.lines = {BillLine{QStringLiteral("Tel"), qty, rate, 5}};
        return b;
    }
    Customer ravi;
    Supplier agarwal;
    Item tel;
};

TEST_F(RefusedWrites, AbsurdAmountsAndNonPositivePaymentsAreRefusedWithNothingWritten) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"customer payment -5", [&] { state().recordCustomerPayment(ravi.id, -5); }},
        {"customer payment 0", [&] { state().recordCustomerPayment(ravi.id, 0); }},
        {"supplier payment -5", [&] { state().recordSupplierPayment(agarwal, -5); }},
        {"sale 1e308", [&] { state().addManual(EntryType::sale, std::nullopt, std::nullopt, 1e308); }},
        {"sale -5", [&] { state().addManual(EntryType::sale, std::nullopt, std::nullopt, -5, ravi.id); }},
        {"expense 3 decimals", [&] { state().addManual(EntryType::expense, std::nullopt, std::nullopt, 10.005); }},
        {"voice sale infinite", [&] { state().commitEntry(draft(EntryType::sale, inf, 1), ravi.id); }},
        {"voice payment -5", [&] { state().commitEntry(draft(EntryType::paymentReceived, -5, 1), ravi.id); }},
        {"voice stock 20 lakh", [&] { state().commitEntry(draft(EntryType::inventoryAdd, 100, 2e6), std::nullopt); }},
        {"bill quantity 1 crore", [&] { state().issueInvoice(bill(1e7, 10)); }},
        {"bill rate 1e308", [&] { state().issueInvoice(bill(1, 1e308)); }},
        {"bill line over 100 crore", [&] { state().issueInvoice(bill(1000, 2e6)); }},
        {"item price infinite", [&] {
             Item i = tel;
             i.rate = inf;
             state().saveItem(i);
         }},
        {"customer balance 1e308", [&] {
             Customer c = ravi;
             c.balance = 1e308;
             state().saveCustomer(c);
         }},
    };
    const QStringList before = books(env.dbPath());
    for (const auto& [name, op] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(op(), OwnerError);
        EXPECT_EQ(books(env.dbPath()), before);
    }
    EXPECT_DOUBLE_EQ(state().customers().first().balance, 100);
}

// A payment notice is outside input: an absurd amount is not booked.
TEST_F(RefusedWrites, PaymentNoticeWithAnAbsurdAmountIsNotBooked) {
    const QStringList before = books(env.dbPath());
    env.services().upi().simulatePayment(QStringLiteral("PhonePe"), QStringLiteral("Ravi"), 1e308);
    env.services().upi().simulatePayment(QStringLiteral("PhonePe"), QStringLiteral("Ravi"), -20);
    EXPECT_EQ(books(env.dbPath()), before);
}

// Under a fixed clock separate runs start from the same moment; every new
// entry is still a row of its own.
TEST_F(RefusedWrites, NewEntriesOfSeparateRunsUnderAFixedClockAreAllKept) {
    const int before = querySingle(env.dbPath(), QStringLiteral("SELECT COUNT(*) FROM entries")).toInt();
    for (int i = 0; i < 2500; ++i) {
        ids::forgetIssued();  // as the next run of the program would start
        state().addManual(EntryType::sale, QStringLiteral("Chai"), std::nullopt, 10);
    }
    EXPECT_EQ(querySingle(env.dbPath(), QStringLiteral("SELECT COUNT(*) FROM entries")).toInt(), before + 2500);
    EXPECT_DOUBLE_EQ(state().stats()->totalSales, 20 + 25000);
}

}  // namespace
}  // namespace tijorix::testing
