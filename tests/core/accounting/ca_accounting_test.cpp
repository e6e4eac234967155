// The accountant's statements over a small set of books built by hand, each
// figure checked to the paisa against the sums written beside it.

#include "../db/db_test_util.h"

#include "accounting/ca_accounting_service.h"
#include "accounting/unit_codes.h"
#include "billing/billing_service.h"
#include "db/db_service.h"
#include "foundation/csv_cell.h"
#include "foundation/gstin.h"
#include "foundation/money.h"

namespace tijorix {
namespace {

using testing::DbTest;

constexpr const char* kBiz = "biz_1";
const QString kGoodGstin = QStringLiteral("27AAPFU0939F1ZV");
const QString kBadGstin = QStringLiteral("27AAPFU0939F1ZX");  // wrong check character

// A rice line at 5 % GST. Between states the whole tax is IGST, within the state it is split into
// equal halves: rice(5, 60, true) has amount 300 and IGST 15, rice(10, 60, false) has amount 600
// and CGST and SGST of 15 each.
InvoiceLine rice(double qty, double rate, bool interState) {
    const double amount = qty * rate;
    InvoiceLine l{.itemName = QStringLiteral("Rice"), .hsn = QStringLiteral("1006"), .qty = qty,
                  .unit = QStringLiteral("kg"), .rate = rate, .gstRate = 5, .amount = amount};
    if (interState) l.igst = amount * 0.05;
    else l.cgst = l.sgst = amount * 0.025;
    return l;
}

// A soap line at 18 %, within the state only: 10 × 40 = 400 gives 36 + 36. The quotes in the name
// do two jobs: they keep the line from matching the stock item "Soap", and they make the CSV
// export double them.
InvoiceLine soap(double qty, double rate) {
    const double amount = qty * rate;
    return InvoiceLine{.itemName = QStringLiteral("Soap \"Lux\""), .hsn = QStringLiteral("3401"), .qty = qty,
                       .unit = QStringLiteral("pc"), .rate = rate, .gstRate = 18, .amount = amount,
                       .cgst = amount * 0.09, .sgst = amount * 0.09};
}

// The fixture for the statement tests. A test calls buildBooks once, as the ids in it are fixed,
// and then reads figures through service(); the balance sheet test also asks before that call, to
// see a shop with no books.
class CaAccounting : public DbTest {
protected:
    // Stores a bill whose totals are summed from its lines, so the header cannot disagree with
    // them. The GSTIN is given apart from the customer, which lets inv_c carry one on a counter
    // sale with no customer record.
    void storeInvoice(const QString& id, const QString& number, const QString& date, const InvoiceLines& lines,
                      std::optional<QString> customer, std::optional<QString> gstinText, bool paid) {
        Invoice inv = invoice(id, kBiz, number, date);
        // The sums below add onto these fields, so whatever the helper filled in has to be cleared
        // first.
        inv.subtotal = inv.cgst = inv.sgst = inv.igst = 0;
        for (const InvoiceLine& l : lines) {
            inv.subtotal += l.amount;
            inv.cgst += l.cgst;
            inv.sgst += l.sgst;
            inv.igst += l.igst;
        }
        inv.total = inv.subtotal + inv.cgst + inv.sgst + inv.igst;
        inv.customerId = customer;
        inv.customerName = customer ? QStringLiteral("Asha") : QStringLiteral("Counter Sale");
        inv.customerGstin = gstinText;
        inv.status = paid ? QStringLiteral("PAID") : QStringLiteral("CREDIT");
        BillingService(db()).storeInvoice(inv, lines, WriteMode::Insert);
    }
    // Writes the entry alone, without touching a party's balance; buildBooks therefore lowers
    // Asha's balance in a separate step after her payment.
    void addEntry(const QString& id, EntryType type, double amount, const QString& at,
                  std::optional<QString> category, std::optional<QString> customer = {}) {
        LedgerEntry e = entry(id, kBiz, type, amount, at);
        e.category = category;
        e.customerId = customer;
        e.source = QStringLiteral("manual");
        db().addEntry(e);
    }

    // The books: see each line's comment.
    void buildBooks() {
        // Rice: 100 bought in, 18 sold by the bills below that name it
        // (10 + 5 + 1 + 2): 82 × 50 = 4100. Soap: no bill line names it
        // exactly ('Soap "Lux"'), 10 × 75 % of 40 = 300. Closing stock 4400.
        Item r = item("i_rice", kBiz, "Rice", 100);
        r.rate = 60;
        r.purchaseRate = 50;
        Item s = item("i_soap", kBiz, "Soap", 10);
        s.rate = 40;
        // With no purchase rate to go by, the valuation falls back to the share of the selling
        // rate worked out above.
        s.purchaseRate = 0;
        db().addItem(r);
        db().addItem(s);
        db().addCustomer(customer("c_asha", kBiz, "Asha"));
        db().addCustomer(customer("c_adv", kBiz, "Advance", -100));  // an advance is no receivable
        db().addSupplier(supplier("s_1", kBiz, "Mill", 500));        // 2000 on credit, 1500 paid
        // Money paid ahead must not reduce what the shop owes: payables are expected at 500, not
        // 450.
        db().addSupplier(supplier("s_2", kBiz, "Paid ahead", -50));

        // Intra-state on credit to a registered buyer, two HSN codes:
        // rice 10 × 60 = 600 (5 %: 15 + 15), soap 10 × 40 = 400 (18 %: 36 + 36).
        storeInvoice("inv_a", "26-27/1", "2026-04-05T10:00:00.000", {rice(10, 60, false), soap(10, 40)},
                     QStringLiteral("c_asha"), kGoodGstin, false);
        // Inter-state, paid, unregistered: rice 5 × 60 = 300, IGST 15.
        storeInvoice("inv_b", "26-27/2", "2026-04-10T10:00:00.000", {rice(5, 60, true)}, {}, {}, true);
        // A GSTIN with a wrong check character: counted B2C, listed.
        storeInvoice("inv_c", "26-27/3", "2026-04-11T10:00:00.000", {rice(1, 100, false)}, {}, kBadGstin, true);
        // Last financial year (March): stays out of April's figures.
        storeInvoice("inv_m", "25-26/9", "2026-03-28T10:00:00.000", {rice(2, 60, false)}, {}, {}, true);

        // A sale without an invoice. It counts towards the profit and loss sales but not towards
        // the GST returns, which stay at the invoices' 1400.
        addEntry("e_cash", EntryType::sale, 250, "2026-04-12T09:00:00.000", QStringLiteral("sales"));
        addEntry("e_pay", EntryType::paymentReceived, 500, "2026-04-15T10:00:00.000", QStringLiteral("payments"),
                 QStringLiteral("c_asha"));
        // The other half of the payment above. Asha owes 1102 from inv_a, and this brings her to
        // the 602 the balance sheet test expects.
        db().adjustCustomerBalance(QStringLiteral("c_asha"), -500);
        // Typed as a sale but filed under "payments", so it has to be read as money received and
        // not as revenue. If it were counted, gross sales would be 1850 instead of 1650.
        addEntry("e_oldpay", EntryType::sale, 200, "2026-04-15T11:00:00.000", QStringLiteral("payments"));
        // The customer id belongs to nobody on purpose, so that the daybook has to fall back to a
        // general party name.
        addEntry("e_tea", EntryType::expense, 80, "2026-04-15T12:00:00.000", QStringLiteral("Staff"),
                 QStringLiteral("c_ghost"));
        addEntry("e_buy", EntryType::purchase, 2000, "2026-04-08T09:00:00.000", QStringLiteral("stock"));
        // Settles part of the purchase on the 8th, whose cost is already in the purchases. Counted
        // again as an expense it would raise the total from 3630 to 5130.
        addEntry("e_supp", EntryType::expense, 1500, "2026-04-16T09:00:00.000", QStringLiteral("supplier_payment"));
        addEntry("e_rent", EntryType::expense, 3000, "2026-04-02T09:00:00.000", QStringLiteral("Rent"));
        addEntry("e_power", EntryType::expense, 450, "2026-04-18T09:00:00.000", QStringLiteral("Utilities"));
        // The category is present but a null string, which the statement has to show as "General".
        addEntry("e_misc", EntryType::expense, 100, "2026-04-19T09:00:00.000", QString());
        // Lies in the financial year before, so it may appear in the March statement only.
        addEntry("e_marchrent", EntryType::expense, 700, "2026-03-20T09:00:00.000", QStringLiteral("Rent"));
    }
    // Each call builds a new service over the same test database, so it reads the books as they
    // stand at that moment.
    CaAccountingService service() { return CaAccountingService(db()); }
    // A fixed day keeps the default periods the same on each run. It is later than the last April
    // entry, on the 19th, so the year to date takes in all of April's books.
    const QDate today{2026, 4, 20};
};

// Checks the period helpers on days either side of 1 April, where the financial year turns. The
// year to date ends on the given day, while quarter and month run to their full end.
TEST(ReportPeriods, FinancialYearsAndQuartersStartInApril) {
    struct Case {
        QDate day;
        ReportPeriod fyToDate, quarter, month;
    };
    const Case cases[] = {
        // January to March belong to the year that began the April before.
        {QDate(2026, 2, 10), {QDate(2025, 4, 1), QDate(2026, 2, 10)}, {QDate(2026, 1, 1), QDate(2026, 3, 31)},
         {QDate(2026, 2, 1), QDate(2026, 2, 28)}},
        {QDate(2026, 3, 31), {QDate(2025, 4, 1), QDate(2026, 3, 31)}, {QDate(2026, 1, 1), QDate(2026, 3, 31)},
         {QDate(2026, 3, 1), QDate(2026, 3, 31)}},
        {QDate(2026, 4, 1), {QDate(2026, 4, 1), QDate(2026, 4, 1)}, {QDate(2026, 4, 1), QDate(2026, 6, 30)},
         {QDate(2026, 4, 1), QDate(2026, 4, 30)}},
        {QDate(2026, 12, 15), {QDate(2026, 4, 1), QDate(2026, 12, 15)}, {QDate(2026, 10, 1), QDate(2026, 12, 31)},
         {QDate(2026, 12, 1), QDate(2026, 12, 31)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(ReportPeriod::financialYearToDate(c.day), c.fyToDate);
        EXPECT_EQ(ReportPeriod::quarter(c.day), c.quarter);
        EXPECT_EQ(ReportPeriod::month(c.day), c.month);
    }
    // January steps back over the calendar year to December.
    EXPECT_EQ(ReportPeriod::lastMonth(QDate(2026, 1, 15)), (ReportPeriod{QDate(2025, 12, 1), QDate(2025, 12, 31)}));
    // A leap year, so February has to end on the 29th.
    EXPECT_EQ(ReportPeriod::parseMonth(QStringLiteral("2024-02")), (ReportPeriod{QDate(2024, 2, 1), QDate(2024, 2, 29)}));
    EXPECT_EQ(ReportPeriod::parseFinancialYear(QStringLiteral("2025-26")),
              (ReportPeriod{QDate(2025, 4, 1), QDate(2026, 3, 31)}));
    // The second part is the next year's last two digits, padded to two: 2100 gives "00".
    EXPECT_EQ(ReportPeriod::financialYearName(2099), QStringLiteral("2099-00"));
    // Each text has to fail in both parsers. "2026-9" lacks the leading zero of a month, and
    // "2025-27" names two years that do not follow each other.
    for (const char* bad : {"2026-13", "2026-9", "26-09", "", "2025-27", "2025-2026", "abcd-ef"}) {
        EXPECT_FALSE(ReportPeriod::parseMonth(QString::fromLatin1(bad))) << bad;
        EXPECT_FALSE(ReportPeriod::parseFinancialYear(QString::fromLatin1(bad))) << bad;
    }
}

TEST(Gstins, CheckCharacterAndShape) {
    EXPECT_TRUE(gstin::isValid(kGoodGstin));
    EXPECT_TRUE(gstin::isValid(QStringLiteral("  27AAPFU0939F1ZV ")));  // blanks around are ignored
    // One fault each, in order: wrong check character, one character short, lower case, a letter
    // in the state code, 0 as the thirteenth character, a digit among the five letters, empty, and
    // one character too many.
    for (const char* bad : {"27AAPFU0939F1ZX", "27AAPFU0939F1Z", "27aapfu0939f1zv", "2AAAPFU0939F1ZV",
                            "27AAPFU0939F0ZV", "27AAPF00939F1ZV", "", "27AAPFU0939F1ZV1"})
        EXPECT_FALSE(gstin::isValid(QString::fromLatin1(bad))) << bad;
}

// Units match without regard to case or blanks around them. An unknown or empty unit becomes OTH.
TEST(UnitCodes, ShopUnitsMapToThePortalsCodes) {
    const QList<QPair<QString, QString>> cases = {
        {"kg", "KGS"}, {" KG ", "KGS"}, {"ltr", "LTR"}, {"pc", "PCS"}, {"pkt", "PAC"}, {"bag", "BAG"},
        {"box", "BOX"}, {"carton", "CTN"}, {"dozen", "DOZ"}, {"thaila", "OTH"}, {"", "OTH"}};
    for (const auto& [unit, code] : cases) EXPECT_EQ(unitcodes::uqcFor(unit), code) << unit.toStdString();
    // Codes beginning with 99 are services in the GST scheme, so the unit is passed over and NA
    // returned.
    EXPECT_EQ(unitcodes::uqcFor(QStringLiteral("pc"), QStringLiteral("998314")), QStringLiteral("NA"));
}

// A text that starts with =, +, - or @ gets an apostrophe in front, so that a spreadsheet shows it
// as text. Quoting comes after that, which is why the apostrophe in the HYPERLINK case stands
// inside the outer quotes.
TEST(CsvCells, QuotesAreDoubledAndFormulasDisarmed) {
    const QList<QPair<QString, QString>> cases = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"=SUM(A1:A9)", "'=SUM(A1:A9)"},
        {"+91 98765", "'+91 98765"},
        {"-5", "'-5"},
        {"@cmd", "'@cmd"},
        {"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(csv::textField(in), out) << in.toStdString();
}

TEST_F(CaAccounting, ProfitAndLossOfTheFinancialYearToDate) {
    buildBooks();
    const ProfitAndLossStatement p = service().generateProfitAndLoss(kBiz, CaAccountingService::defaultPnlPeriod(today));
    EXPECT_EQ(p.period, (ReportPeriod{QDate(2026, 4, 1), today}));
    // Taxable values of April's invoices 1000 + 300 + 100, and the cash sale
    // 250; neither payment (500 received, 200 stored as a "payments" sale).
    EXPECT_DOUBLE_EQ(p.grossSales, 1650);
    EXPECT_DOUBLE_EQ(p.netSales, 1650);
    EXPECT_DOUBLE_EQ(p.salesReturns, 0);
    EXPECT_DOUBLE_EQ(p.purchases, 2000);
    // The first term, 3520, stands for the opening stock, estimated at 80 % of the closing stock.
    EXPECT_DOUBLE_EQ(p.cogs, 1120);  // 0.8 × 4400 + 2000 − 4400
    EXPECT_DOUBLE_EQ(p.grossProfit, 530);
    EXPECT_NEAR(p.grossMarginPercent, 530.0 / 1650 * 100, 1e-9);
    // Newest first: misc (19th, no category), power (18th), tea (15th),
    // rent (2nd); the supplier payment (16th) is no expense.
    const QList<QPair<QString, double>> expenses = {
        {"General", 100}, {"Utilities", 450}, {"Staff", 80}, {"Rent", 3000}};
    // The lists are compared in order, so this also pins the categories to the order in which they
    // are first met, newest entry first.
    EXPECT_EQ(p.expensesByCategory, expenses);
    EXPECT_DOUBLE_EQ(p.totalExpenses, 3630);
    EXPECT_DOUBLE_EQ(p.netProfit, -3100);  // 530 − 3630
    EXPECT_NEAR(p.netMarginPercent, -3100.0 / 1650 * 100, 1e-9);

    // Last year's March on its own: the invoice's taxable 120 and the rent.
    const ProfitAndLossStatement march =
        service().generateProfitAndLoss(kBiz, ReportPeriod::month(QDate(2026, 3, 1)));
    // The taxable value, 2 × 60; the bill's GST of 6 is no revenue.
    EXPECT_DOUBLE_EQ(march.grossSales, 120);
    EXPECT_DOUBLE_EQ(march.totalExpenses, 700);
}

// Both returns are drawn from the same April bills: 1000 + 300 + 100 taxable. The March bill must
// not be counted.
TEST_F(CaAccounting, Gstr1AndGstr3bOfTheMonth) {
    buildBooks();
    const ReportPeriod april = CaAccountingService::defaultGstPeriod(today);
    const Gstr1ReturnData g = service().generateGstr1Return(kBiz, april);
    EXPECT_EQ(g.invoiceCount, 3);
    EXPECT_DOUBLE_EQ(g.totalTaxable, 1400);
    EXPECT_DOUBLE_EQ(g.totalCgst, 53.5);  // 15 + 36 + 2.5
    EXPECT_DOUBLE_EQ(g.totalSgst, 53.5);
    EXPECT_DOUBLE_EQ(g.totalIgst, 15);
    EXPECT_DOUBLE_EQ(g.totalTax, 122);
    // Of the three bills just one has a GSTIN that passes the check, so it alone is listed by
    // buyer. Its value is 1000 + 51 + 51 = 1102.
    ASSERT_EQ(g.b2b.size(), 1);
    EXPECT_EQ(g.b2b[0].invoiceNo, QStringLiteral("26-27/1"));
    EXPECT_EQ(g.b2b[0].customerGstin, kGoodGstin);
    EXPECT_EQ(g.b2b[0].invoiceDate, QDate(2026, 4, 5));
    EXPECT_DOUBLE_EQ(g.b2b[0].invoiceValue, 1102);
    ASSERT_EQ(g.badGstins.size(), 1);
    EXPECT_EQ(g.badGstins[0].invoiceNo, QStringLiteral("26-27/3"));

    // Rice first (in the newest invoice): 1 + 5 + 10 kg, 100 + 300 + 600.
    ASSERT_EQ(g.hsnSummary.size(), 2);
    const Gstr1HsnRecord& r = g.hsnSummary[0];
    EXPECT_EQ(r.hsn, QStringLiteral("1006"));
    EXPECT_EQ(r.uqc, QStringLiteral("KGS"));
    EXPECT_EQ(r.description, QStringLiteral("Rice"));
    EXPECT_DOUBLE_EQ(r.quantity, 16);
    EXPECT_DOUBLE_EQ(r.taxableValue, 1000);
    // 15 from the first bill and 2.50 from the third; the second bill's tax is all IGST.
    EXPECT_DOUBLE_EQ(r.cgst, 17.5);
    EXPECT_DOUBLE_EQ(r.sgst, 17.5);
    EXPECT_DOUBLE_EQ(r.igst, 15);
    EXPECT_DOUBLE_EQ(r.totalTax, 50);
    const Gstr1HsnRecord& s = g.hsnSummary[1];
    EXPECT_EQ(s.hsn, QStringLiteral("3401"));
    EXPECT_EQ(s.uqc, QStringLiteral("PCS"));
    EXPECT_DOUBLE_EQ(s.quantity, 10);
    EXPECT_DOUBLE_EQ(s.taxableValue, 400);
    EXPECT_DOUBLE_EQ(s.totalTax, 72);

    // Input credit from April's purchases only: 9 % of 2000 each, above the
    // output CGST/SGST, so those are 0 and never negative.
    const Gstr3bReturnData b = service().generateGstr3bReturn(kBiz, april);
    EXPECT_DOUBLE_EQ(b.taxableTurnover, 1400);
    EXPECT_DOUBLE_EQ(b.purchases, 2000);
    EXPECT_TRUE(b.itcEstimated);
    EXPECT_DOUBLE_EQ(b.itcCgst, 180);
    EXPECT_DOUBLE_EQ(b.itcSgst, 180);
    EXPECT_DOUBLE_EQ(b.itcIgst, 0);
    // 53.50 due less 180 credit would be -126.50, which is held at 0. IGST has no credit, so its
    // 15 is all that remains payable.
    EXPECT_DOUBLE_EQ(b.netCgst, 0);
    EXPECT_DOUBLE_EQ(b.netSgst, 0);
    EXPECT_DOUBLE_EQ(b.netIgst, 15);
    EXPECT_DOUBLE_EQ(b.totalNetPayable, 15);
}

TEST_F(CaAccounting, BalanceSheetAndDaybook) {
    // With no books, cash and bank take fixed starting figures, and capital is the balancing
    // amount: 17000 less no liabilities.
    const BalanceSheetStatement empty = service().generateBalanceSheet(kBiz);
    EXPECT_DOUBLE_EQ(empty.cashInHand, 5000);
    EXPECT_DOUBLE_EQ(empty.bankBalance, 12000);
    EXPECT_DOUBLE_EQ(empty.totalAssets, 17000);
    EXPECT_DOUBLE_EQ(empty.capital, 17000);
    EXPECT_DOUBLE_EQ(empty.totalLiabilitiesAndEquity, 17000);

    buildBooks();
    const BalanceSheetStatement b = service().generateBalanceSheet(kBiz);
    const DashboardStats stats = db().getStats(kBiz);
    EXPECT_DOUBLE_EQ(b.receivables, 602);  // 1102 on credit − 500 paid; the advance is left out
    EXPECT_DOUBLE_EQ(b.payables, 500);
    EXPECT_DOUBLE_EQ(b.inventoryValue, 4400);
    // Unlike the monthly returns this has no period, so the March bill's 6 is included.
    EXPECT_DOUBLE_EQ(b.gstPayable, 128);  // every invoice's tax: 102 + 15 + 5 + 6
    EXPECT_DOUBLE_EQ(b.gstPayable, stats.gstPayable);
    // Cash in hand follows the dashboard's profit, 60 % of it when there is one, and otherwise
    // keeps the starting figures. The test takes whichever case the statistics give.
    if (stats.profit > 0) {
        EXPECT_DOUBLE_EQ(b.cashInHand, money::roundPaise(stats.profit * 0.6));
    } else {
        EXPECT_DOUBLE_EQ(b.cashInHand, 5000);
        EXPECT_DOUBLE_EQ(b.bankBalance, 12000);
    }
    EXPECT_DOUBLE_EQ(b.totalAssets, b.cashInHand + b.bankBalance + 602 + 4400);
    // 628 is the 500 owed to suppliers plus 128 GST. With the starting cash and bank figures,
    // assets are 22002 and capital 21374.
    EXPECT_DOUBLE_EQ(b.capital, b.totalAssets - 628);
    EXPECT_DOUBLE_EQ(b.totalLiabilitiesAndEquity, b.totalAssets);

    // The 15th: payment in 500, the old-style payment 200, tea out 80.
    const QList<DaybookItem> d = service().generateDaybook(kBiz, QDate(2026, 4, 15));
    ASSERT_EQ(d.size(), 3);
    EXPECT_EQ(d[0].particulars, QStringLiteral("expense"));
    EXPECT_EQ(d[0].partyName, QStringLiteral("Customer"));  // an id no customer has
    EXPECT_DOUBLE_EQ(d[0].moneyOut, 80);
    EXPECT_DOUBLE_EQ(d[0].runningBalance, 620);
    // No customer id at all gives this name, in contrast to the unknown id above.
    EXPECT_EQ(d[1].partyName, QStringLiteral("Direct Counter"));
    EXPECT_DOUBLE_EQ(d[1].moneyIn, 200);
    EXPECT_DOUBLE_EQ(d[1].runningBalance, 700);
    EXPECT_EQ(d[2].partyName, QStringLiteral("Asha"));
    EXPECT_DOUBLE_EQ(d[2].moneyIn, 500);
    EXPECT_DOUBLE_EQ(d[2].runningBalance, 500);
    EXPECT_TRUE(service().generateDaybook(kBiz, QDate(2026, 4, 14)).isEmpty());
}

// Checks the text of both exports line by line. The package ends its lines with a line feed and
// closes with one; the register uses carriage return and line feed between lines and has none at
// the end.
TEST_F(CaAccounting, PackageAndRegisterAreSafeForSpreadsheets) {
    buildBooks();
    // The time of writing is passed in, so the "Generated on" line can be compared exactly.
    const QString pkg = service().exportCaAuditCsv(kBiz, CaAccountingService::defaultPnlPeriod(today),
                                                   CaAccountingService::defaultGstPeriod(today),
                                                   QDateTime(QDate(2026, 4, 20), QTime(18, 5)));
    const QStringList lines = pkg.split(QLatin1Char('\n'));
    EXPECT_EQ(lines[0], QString(64, QLatin1Char('=')));
    EXPECT_EQ(lines[2], QStringLiteral("Generated on: 20-Apr-2026 18:05"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Gross Sales (Revenue),₹1650.00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("NET PROFIT,₹-3100.00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Inventory Stock Valuation,₹4400.00")));
    // Quantities are printed with one decimal and amounts with two, in the order quantity, taxable
    // value, CGST, SGST, IGST, total tax.
    EXPECT_TRUE(lines.contains(QStringLiteral("1006,\"Rice\",16.0,1000.00,17.50,17.50,15.00,50.00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("3401,\"Soap \"\"Lux\"\"\",10.0,400.00,36.00,36.00,0.00,72.00")));
    EXPECT_TRUE(pkg.endsWith(QLatin1Char('\n')));

    const QList<GstrExport::InvoiceRow> rows = GstrExport::invoicesOf(db(), kBiz, ReportPeriod::month(today));
    ASSERT_EQ(rows.size(), 3);
    // The business name begins with = and holds a comma and quotes, so one field exercises the
    // apostrophe, the outer quotes and the doubling together.
    const QString text = GstrExport::csv(QStringLiteral("=Sharma, \"Best\" Kirana"), kGoodGstin, rows,
                                         QStringLiteral("2026-04"));
    const QStringList r = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(r[1], QStringLiteral("Business,\"'=Sharma, \"\"Best\"\" Kirana\""));
    EXPECT_EQ(r[4], QString());
    // Bills run newest first. The GSTIN is printed as stored although its check character is
    // wrong; the B2C mark on the next line stands for a bill that has none.
    EXPECT_EQ(r[6], QStringLiteral("26-27/3,11-04-2026,Counter Sale,27AAPFU0939F1ZX,100.00,5.00,2.50,2.50,0.00,5.00,105.00"));
    EXPECT_EQ(r[7], QStringLiteral("26-27/2,10-04-2026,Counter Sale,B2C,300.00,5.00,0.00,0.00,15.00,15.00,315.00"));
    EXPECT_FALSE(text.endsWith(QStringLiteral("\r\n")));
    // The hyphen of the period becomes an underscore in the file name.
    EXPECT_EQ(GstrExport::fileName(QStringLiteral("2026-09")), QStringLiteral("gstr1_2026_09.csv"));
}

}  // namespace
}  // namespace tijorix
