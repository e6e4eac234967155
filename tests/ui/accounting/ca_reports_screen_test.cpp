// The CA reports and the reports screens over a small set of books: every
// tab's figures (worked out beside the books), the period chooser, the
// exports with their failures, the loading off the GUI thread, and the
// shell's ways in.

#include "accounting/ca_reports_screen.h"
#include "accounting/report_period_chooser.h"
#include "accounting/reports_screen.h"
#include "billing/billing_service.h"
#include "billing/share_helper.h"
#include "commands/command_ids.h"
#include "components/empty_state.h"
#include "components/inline_alert.h"
#include "components/key_value_row.h"
#include "components/section_card.h"
#include "components/clamped_label.h"
#include "components/stat_tile.h"
#include "dashboard/dashboard_screen.h"
#include "platform/app_paths.h"
#include "platform/platform.h"
#include "screen_test.h"
#include "shell/app_shell.h"
#include "shell/screen_ids.h"
#include "shell/shell_commands.h"
#include "support/fakes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QThreadPool>
#include <QToolButton>

namespace tijorix::testing {
namespace {

using ui::CaReportsScreen;
using ui::KeyValueRow;
using ui::ReportPeriodChooser;
using ui::ReportsScreen;

// The two numbers differ only in their last character, so a report that treats them differently
// does so because of the check character and nothing else.
const QString kGoodGstin = QStringLiteral("27AAPFU0939F1ZV");
const QString kBadGstin = QStringLiteral("27AAPFU0939F1ZX");  // wrong check character

// The 5 % tax goes wholly to IGST for a sale to another state and is split in halves between CGST
// and SGST otherwise: rice(5, 60, true) gives 300 with IGST 15, rice(10, 60, false) gives 600 with
// 15 + 15. The fields not set here keep their defaults, and storeInvoice() adds up all three
// taxes.
InvoiceLine rice(double qty, double rate, bool interState) {
    const double amount = qty * rate;
    InvoiceLine l{.itemName = QStringLiteral("Rice"), .hsn = QStringLiteral("1006"), .qty = qty,
                  .unit = QStringLiteral("kg"), .rate = rate, .gstRate = 5, .amount = amount};
    if (interState) l.igst = amount * 0.05;
    else l.cgst = l.sgst = amount * 0.025;
    return l;
}

// Taxed at 18 %, here only within the state: soap(10, 40) gives 400 with 36 + 36. The second rate
// and HSN code give the reports something to tell apart from rice.
InvoiceLine soap(double qty, double rate) {
    const double amount = qty * rate;
    return InvoiceLine{.itemName = QStringLiteral("Soap"), .hsn = QStringLiteral("3401"), .qty = qty,
                       .unit = QStringLiteral("pc"), .rate = rate, .gstRate = 18, .amount = amount,
                       .cgst = amount * 0.09, .sgst = amount * 0.09};
}

class ReportsTest : public ui::testing::ScreenTest {
protected:
    // The clock moves to 20 April before any record is made, because the periods, the day book and
    // the export file names below all count from that day. The share member is already built at
    // this point, since member initialisers run before the constructor's body.
    ReportsTest() {
        env.setNow(QStringLiteral("2026-04-20T12:00:00.000"));
        Platform::setShare(share);
        ensureBusiness();
    }

    // Header amounts are summed from the lines, so an invoice cannot disagree with its own items.
    // A buyer makes it a CREDIT sale, no buyer a PAID "Counter Sale". The GSTIN is a separate
    // argument so that a counter sale can carry one too, as invoice 26-27/3 does. The write goes
    // straight to the database, so state() has to be refreshed before a test reads it from there.
    void storeInvoice(const QString& number, const QString& date, const InvoiceLines& lines,
                      const std::optional<Customer>& buyer = {}, const std::optional<QString>& gstin = {}) {
        Invoice inv;
        inv.id = QStringLiteral("inv_") + number;
        inv.businessId = state().businessId();
        inv.invoiceNo = number;
        inv.invoiceDate = ts(date);
        for (const InvoiceLine& l : lines) {
            inv.subtotal += l.amount;
            inv.cgst += l.cgst;
            inv.sgst += l.sgst;
            inv.igst += l.igst;
        }
        inv.total = inv.subtotal + inv.cgst + inv.sgst + inv.igst;
        if (buyer) inv.customerId = buyer->id;
        inv.customerName = buyer ? buyer->name : QStringLiteral("Counter Sale");
        inv.customerGstin = gstin;
        inv.status = buyer ? QStringLiteral("CREDIT") : QStringLiteral("PAID");
        BillingService(services().db()).storeInvoice(inv, lines, WriteMode::Insert);
    }
    void addEntry(EntryType type, double amount, const QString& at, const QString& category,
                  const QString& description = {}) {
        // The counter is shared by all tests in the process and never restarts, so ids stay unique
        // within a database; tests must not rely on a particular id.
        static int n = 0;
        LedgerEntry e;
        e.id = QStringLiteral("e_%1").arg(++n);
        e.businessId = state().businessId();
        e.type = type;
        e.amount = amount;
        e.createdAt = ts(at);
        e.category = category;
        if (!description.isEmpty()) e.description = description;
        e.source = QStringLiteral("manual");
        e.paymentMode = QStringLiteral("Cash");
        services().db().addEntry(e);
    }

    // Today is 20 April 2026: the financial year 2026-27 began on the 1st.
    void buildBooks() {
        const Customer asha = addCustomer(QStringLiteral("Asha"));
        // Intra-state on credit to a registered buyer: rice 600 (15 + 15),
        // soap 400 (36 + 36): taxable 1000, total 1102.
        storeInvoice(QStringLiteral("26-27/1"), QStringLiteral("2026-04-05T10:00:00.000"),
                     {rice(10, 60, false), soap(10, 40)}, asha, kGoodGstin);
        // Inter-state, unregistered: 300 with IGST 15.
        storeInvoice(QStringLiteral("26-27/2"), QStringLiteral("2026-04-10T10:00:00.000"), {rice(5, 60, true)});
        // A GSTIN failing its check: 100 with 2.50 + 2.50, counted B2C.
        storeInvoice(QStringLiteral("26-27/3"), QStringLiteral("2026-04-11T10:00:00.000"), {rice(1, 100, false)}, {},
                     kBadGstin);
        // Last month (and last financial year): 120 with 3 + 3.
        storeInvoice(QStringLiteral("25-26/9"), QStringLiteral("2026-03-28T10:00:00.000"), {rice(2, 60, false)});
        addEntry(EntryType::sale, 120000, QStringLiteral("2026-04-12T09:00:00.000"), QStringLiteral("sales"));
        addEntry(EntryType::purchase, 2000, QStringLiteral("2026-04-08T09:00:00.000"), QStringLiteral("stock"));
        addEntry(EntryType::expense, 3000, QStringLiteral("2026-04-02T09:00:00.000"), QStringLiteral("Rent"));
        addEntry(EntryType::expense, 450, QStringLiteral("2026-04-18T09:00:00.000"), QStringLiteral("Utilities"));
        // Today: a sale at 9, tea at 10, Asha pays 500 at noon.
        addEntry(EntryType::sale, 300, QStringLiteral("2026-04-20T09:00:00.000"), QStringLiteral("sales"));
        addEntry(EntryType::expense, 120, QStringLiteral("2026-04-20T10:00:00.000"), QStringLiteral("Staff"),
                 QStringLiteral("Chai"));
        // The invoices and entries above bypassed state(), so it has to read them before the
        // payment is recorded through it. The payment brings Asha's 1102 down to 602 and becomes
        // the newest line of today's day book.
        state().refresh();
        state().recordCustomerPayment(asha.id, 500);
    }

    // Returns once the first reading has finished, so a caller can check figures at once. EXPECT
    // is used because the ASSERT macros only work in functions returning void.
    std::unique_ptr<CaReportsScreen> openCaReports() {
        auto s = std::make_unique<CaReportsScreen>(ctx);
        show(*s, 1280, 900);
        EXPECT_TRUE(waitFor([&] { return !s->isLoading(); }));
        return s;
    }
    // Changes the chooser and waits for the figures of the new periods.
    static void choose(CaReportsScreen& s, const std::function<void()>& change) {
        // The spy must exist before the change, or a quick reading could be missed. Both
        // conditions are needed: isLoading() alone might still be false from before the change,
        // and a signal alone does not show that no further reading is on its way.
        QSignalSpy loaded(&s, &CaReportsScreen::loaded);
        change();
        EXPECT_TRUE(waitFor([&] { return loaded.count() > 0 && !s.isLoading(); }));
    }
    // The value beside `label` on a tab ("" when there is no such row).
    static QString value(const CaReportsScreen& s, int tab, const QString& label) {
        // Only rows of the given tab are searched, because labels such as the tax names may occur
        // on several tabs. The first match wins.
        for (KeyValueRow* r : s.tabPage(tab)->findChildren<KeyValueRow*>())
            if (r->label() == label) return r->value();
        return {};
    }
    // Whether a card title or a text under root reads (or contains) `text`.
    static bool shows(QWidget* root, const QString& text) {
        for (auto* c : root->findChildren<ui::SectionCard*>())
            if (c->title() == text) return true;
        for (auto* l : root->findChildren<ui::ClampedLabel*>())
            if (l->text().contains(text)) return true;
        return false;
    }
    QString docs() const { return Platform::paths().documentsDir(); }

    std::shared_ptr<RecordingShareService> share = std::make_shared<RecordingShareService>();
};

TEST_F(ReportsTest, EveryTabShowsTheFiguresOfTheBooks) {
    buildBooks();
    auto s = openCaReports();
    using T = CaReportsScreen;
    struct Row {
        int tab;
        const char* label;
        const char* value;
    };
    // Sums not spelled out below: output tax is 53.50 + 53.50 + 15 = 122. The credit of 180
    // exceeds the 53.50 of CGST, so that line shows 0 and only the IGST of 15 remains to pay. The
    // margin is 119700 / 121700 = 98.36 %, shown as 98.4%. Net profit is 119700 − 3570 = 116130,
    // and a quarter of 121700 is 30425. The amounts also pin the Indian digit grouping, as in
    // 1,21,700.
    const Row rows[] = {
        // April's invoices: 1000 + 300 + 100; 15 + 36 + 2.50 each side; IGST 15.
        {T::Gstr1Tab, "Total Taxable Value", "₹1,400.00"},
        {T::Gstr1Tab, "CGST (Central Tax)", "₹53.50"},
        {T::Gstr1Tab, "SGST (State Tax)", "₹53.50"},
        {T::Gstr1Tab, "IGST (Integrated Tax)", "₹15.00"},
        {T::Gstr1Tab, "Total Output Tax Liability", "₹122.00"},
        // Input credit estimated at 9 % + 9 % of April's 2000 of purchases,
        // above the output CGST/SGST: nothing of those to pay, never less.
        {T::Gstr3bTab, "Taxable Turnover", "₹1,400.00"},
        {T::Gstr3bTab, "CGST ITC", "₹180.00"},
        {T::Gstr3bTab, "IGST ITC", "₹0.00"},
        {T::Gstr3bTab, "Net CGST Payable", "₹0.00"},
        {T::Gstr3bTab, "Net IGST Payable", "₹15.00"},
        {T::Gstr3bTab, "TOTAL NET TAX TO PAY", "₹15.00"},
        // Taxable sales 1400 + 1,20,000 + 300; the payment is no sale. No
        // stock: COGS = the purchases. Expenses 3000 + 450 + 120.
        {T::PnlTab, "Gross Sales Revenue", "₹1,21,700.00"},
        {T::PnlTab, "Cost of Goods Sold (COGS)", "₹2,000.00"},
        {T::PnlTab, "Gross Profit (GP)", "₹1,19,700.00"},
        {T::PnlTab, "Gross Profit Margin", "98.4%"},
        {T::PnlTab, "STAFF", "₹120.00"},
        {T::PnlTab, "RENT", "₹3,000.00"},
        {T::PnlTab, "Total Operating Expenses", "₹3,570.00"},
        {T::PnlTab, "NET PROFIT (After all expenses)", "₹1,16,130.00"},
        // Asha owes 1102 − 500; every invoice's tax 102 + 15 + 5 + 6.
        {T::BalanceSheetTab, "Sundry Debtors (Customer Udhaar)", "₹602.00"},
        {T::BalanceSheetTab, "GST Tax Payable Liability", "₹128.00"},
        // The year so far: the profit and loss sales, not a month's GSTR-1.
        {T::ItrTab, "Total Annual Turnover / Gross Receipts", "₹1,21,700.00"},
        {T::ItrTab, "Cash Receipts (25%)", "₹30,425.00"},
    };
    // The strings hold the rupee sign, hence the explicit UTF-8 conversion. The label is added to
    // the message so that a failure names its row; EXPECT lets the remaining rows be checked as
    // well.
    for (const Row& r : rows)
        EXPECT_EQ(value(*s, r.tab, QString::fromUtf8(r.label)), QString::fromUtf8(r.value)) << r.label;

    // Totals agree on the balance sheet.
    EXPECT_EQ(value(*s, T::BalanceSheetTab, QStringLiteral("TOTAL ASSETS")),
              value(*s, T::BalanceSheetTab, QStringLiteral("TOTAL LIABILITIES & EQUITY")));

    // GSTR-1: the one valid B2B invoice, the bad GSTIN in a warning, HSN rows.
    QWidget* g1 = s->tabPage(T::Gstr1Tab);
    // Only 26-27/1 counts: 26-27/2 has no GSTIN, and the one on 26-27/3 fails its check, which
    // moves that invoice into the warning below.
    EXPECT_TRUE(shows(g1, QStringLiteral("B2B Registered Invoices (1)")));
    auto* warning = g1->findChild<ui::InlineAlert*>(QStringLiteral("badGstinWarning"));
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->text().contains(QStringLiteral("counted as B2C")));
    EXPECT_TRUE(warning->text().contains(QStringLiteral("26-27/3 — GSTIN ") + kBadGstin));
    auto* hsn = g1->findChild<QTableWidget*>(QStringLiteral("hsnTable"));
    ASSERT_NE(hsn, nullptr);
    // One row per HSN code, 1006 and 3401, however many invoices hold it. An assertion, because
    // item(0, c) is dereferenced further down.
    ASSERT_EQ(hsn->rowCount(), 2);
    // April's three rice lines merged: 10 + 5 + 1 = 16 kg, 600 + 300 + 100 = 1000 taxable, and 30
    // + 15 + 5 = 50 of tax with IGST included. March's 2 kg stay out.
    const QStringList riceRow{QStringLiteral("1006"), QStringLiteral("Rice"), QStringLiteral("16 KGS"),
                              QStringLiteral("₹1,000"), QStringLiteral("₹50")};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(hsn->item(0, c)->text(), riceRow[c]);

    // GSTR-3B says its input credit is an estimate.
    EXPECT_NE(s->tabPage(T::Gstr3bTab)->findChild<ui::InlineAlert*>(QStringLiteral("itcEstimateNote")), nullptr);

    // ITR: the estimate of the year's turnover, and whose rules it used.
    const auto est = s->incomeTaxEstimate();
    ASSERT_TRUE(est);
    // The same 121700 as the gross sales on the profit and loss tab, so the estimate rests on the
    // books' own turnover.
    EXPECT_DOUBLE_EQ(est->turnover, 121700);
    EXPECT_FALSE(est->rulesYear.isEmpty());
    EXPECT_TRUE(shows(s->tabPage(T::ItrTab), QStringLiteral("Tax rules used: FY ") + est->rulesYear));

    // Day book, newest first, running balance 300 − 120 + 500.
    QStringList amounts, balances;
    // The labels are gathered in the order findChildren() returns them and compared as whole
    // lists, which also proves that there are exactly three entries. The balance begins at 0
    // today: 300, then 180, then 680 after the payment. The 1,20,000 sale of 12 April is not
    // carried in.
    for (auto* l : s->tabPage(T::DaybookTab)->findChildren<ui::ClampedLabel*>()) {
        if (l->objectName() == QLatin1String("daybookAmount")) amounts << l->text();
        if (l->objectName() == QLatin1String("daybookBalance")) balances << l->text();
    }
    EXPECT_EQ(amounts, (QStringList{QStringLiteral("+₹500"), QStringLiteral("-₹120"), QStringLiteral("+₹300")}));
    EXPECT_EQ(balances, (QStringList{QStringLiteral("Bal: ₹680"), QStringLiteral("Bal: ₹180"), QStringLiteral("Bal: ₹300")}));
}

TEST_F(ReportsTest, AShopWithoutBooksShowsZeroStatementsAndTheEmptyDaybook) {
    // buildBooks() is left out on purpose; nothing is stored beyond the business that the fixture
    // sets up.
    auto s = openCaReports();
    EXPECT_EQ(value(*s, CaReportsScreen::Gstr1Tab, QStringLiteral("Total Taxable Value")), QStringLiteral("₹0.00"));
    EXPECT_TRUE(shows(s->tabPage(CaReportsScreen::Gstr1Tab), QStringLiteral("Is period me koi B2B invoice nahi hai.")));
    // The balance sheet does not start at zero: it shows this sum before any invoice or entry has
    // been stored.
    EXPECT_EQ(value(*s, CaReportsScreen::BalanceSheetTab, QStringLiteral("TOTAL ASSETS")), QStringLiteral("₹17,000.00"));
    // No invoices yet: the estimate works on 0, not on a made-up turnover.
    EXPECT_EQ(value(*s, CaReportsScreen::ItrTab, QStringLiteral("Total Annual Turnover / Gross Receipts")),
              QStringLiteral("₹0.00"));
    auto* empty = s->tabPage(CaReportsScreen::DaybookTab)->findChild<ui::EmptyState*>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->title(), QStringLiteral("Aaj ka koi transaction record nahi hai"));
}

TEST_F(ReportsTest, ThePeriodChooserReadsTheReturnsAndProfitAgain) {
    buildBooks();
    auto s = openCaReports();
    ReportPeriodChooser* chooser = s->periodChooser();
    // The two periods differ by design: the GST returns cover the whole month up to the 30th,
    // while profit and loss stops at today, the 20th.
    EXPECT_EQ(chooser->gstPeriod(), (ReportPeriod{QDate(2026, 4, 1), QDate(2026, 4, 30)}));
    EXPECT_EQ(chooser->pnlPeriod(), (ReportPeriod{QDate(2026, 4, 1), QDate(2026, 4, 20)}));

    // March: only its invoice; the income-tax turnover stays the year's.
    choose(*s, [&] { chooser->setChoice(ReportPeriodChooser::LastMonth); });
    // This is invoice 25-26/9 alone, 2 kg at 60. The credit below falls to 0 because the purchase
    // of 2000 was made in April.
    EXPECT_EQ(value(*s, CaReportsScreen::Gstr1Tab, QStringLiteral("Total Taxable Value")), QStringLiteral("₹120.00"));
    EXPECT_EQ(value(*s, CaReportsScreen::Gstr3bTab, QStringLiteral("CGST ITC")), QStringLiteral("₹0.00"));
    EXPECT_EQ(value(*s, CaReportsScreen::PnlTab, QStringLiteral("Gross Sales Revenue")), QStringLiteral("₹120.00"));
    EXPECT_EQ(value(*s, CaReportsScreen::ItrTab, QStringLiteral("Total Annual Turnover / Gross Receipts")),
              QStringLiteral("₹1,21,700.00"));

    // Two days of April through the date fields: invoices 2 and 3.
    choose(*s, [&] { chooser->setCustomRange(QDate(2026, 4, 10), QDate(2026, 4, 11)); });
    EXPECT_TRUE(chooser->fromEdit()->isVisible());
    // Invoices of 10 and 11 April, 300 + 100, so both ends of the range are included.
    EXPECT_EQ(value(*s, CaReportsScreen::Gstr1Tab, QStringLiteral("Total Taxable Value")), QStringLiteral("₹400.00"));
    // Editing one date field must trigger a new reading by itself. The extra day brings in the
    // sale of 12 April: 300 + 100 + 120000 = 120400.
    choose(*s, [&] { chooser->toEdit()->setDate(QDate(2026, 4, 12)); });
    EXPECT_EQ(value(*s, CaReportsScreen::PnlTab, QStringLiteral("Gross Sales Revenue")), QStringLiteral("₹1,20,400.00"));

    // The quarter and the year both hold all of April (the quarter starts then).
    for (auto c : {ReportPeriodChooser::ThisQuarter, ReportPeriodChooser::ThisFinancialYear}) {
        // Each choice must cause a reading of its own, even though the second one leads to the
        // same figures; otherwise choose() would time out.
        choose(*s, [&] { chooser->setChoice(c); });
        EXPECT_EQ(value(*s, CaReportsScreen::Gstr1Tab, QStringLiteral("Total Taxable Value")), QStringLiteral("₹1,400.00"));
    }
}

TEST_F(ReportsTest, ALaterRequestOvertakesAnEarlierOneAndAClosedScreenDropsItsResult) {
    buildBooks();
    // Built directly instead of through openCaReports(), which would wait for the first reading
    // and leave nothing to overtake.
    auto s = std::make_unique<CaReportsScreen>(ctx);
    QSignalSpy loaded(s.get(), &CaReportsScreen::loaded);
    // The first reading is still on its way when the period changes.
    s->periodChooser()->setChoice(ReportPeriodChooser::LastMonth);
    ASSERT_TRUE(waitFor([&] { return !s->isLoading(); }));
    // Lets an overtaken reading finish on the pool as well, and the event loop then delivers
    // whatever it queued for this thread. Only after both steps does a count of 1 prove that the
    // older result was dropped, not merely late.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(loaded.count(), 1);
    // The figures kept are those of the later request, March, and not of the April reading that
    // started first.
    EXPECT_EQ(s->data().gstr1->period, ReportPeriod::lastMonth(QDate(2026, 4, 20)));

    // Closed before its statements arrive: nothing is delivered to it.
    auto* closing = new CaReportsScreen(ctx);
    bool delivered = false;
    QObject::connect(closing, &CaReportsScreen::loaded, [&] { delivered = true; });
    delete closing;
    // Gives the orphaned reading every chance to finish and post its result before the flag is
    // checked; a result that still reached for the deleted screen would do so here.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

TEST_F(ReportsTest, TheCaPackageIsWrittenAndSharedOrItsTextIsShared) {
    buildBooks();
    auto s = openCaReports();
    // The date in the name comes from the fixture's fixed clock, which is why the second half of
    // the test can get a different file by moving the clock.
    const QString path = QDir(docs()).filePath(QStringLiteral("Tijorix_CA_Report_20260420.csv"));
    EXPECT_EQ(s->exportButton()->toolTip(), QStringLiteral("Export CA Package"));
    QSignalSpy exported(s.get(), &CaReportsScreen::exported);
    click(s->exportButton());
    ASSERT_TRUE(waitFor([&] { return exported.count() == 1; }));
    EXPECT_EQ(exported.at(0).at(0).toString(), path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(QString(64, QLatin1Char('='))));
    // The file writes the amount without grouping, 121700.00 where the screen shows 1,21,700.00,
    // since a comma would split the CSV field.
    EXPECT_TRUE(text.contains(QStringLiteral("Gross Sales (Revenue),₹121700.00")));
    ASSERT_EQ(share->files.size(), 1);
    EXPECT_EQ(share->files.first(), QStringList{path});
    EXPECT_FALSE(s->noticeIsError());

    // Tomorrow's file cannot be written (a folder holds its name): the
    // owner is told, and the text goes out instead.
    env.setNow(QStringLiteral("2026-04-21T09:00:00.000"));
    const QString blocked = QDir(docs()).filePath(QStringLiteral("Tijorix_CA_Report_20260421.csv"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    // The first share may have left a caption here, and the check below counts the texts of the
    // second export only.
    share->texts.clear();
    click(s->exportButton());
    ASSERT_TRUE(waitFor([&] { return exported.count() == 2; }));
    // The signal is sent for a failed save too; the empty path is what tells the two outcomes
    // apart.
    EXPECT_EQ(exported.at(1).at(0).toString(), QString());
    EXPECT_TRUE(s->noticeIsError());
    EXPECT_TRUE(s->noticeText().contains(QStringLiteral("CA package file save nahi ho payi")));
    ASSERT_EQ(share->texts.size(), 1);
    EXPECT_TRUE(share->texts.first().contains(QStringLiteral("1. PROFIT & LOSS SUMMARY")));
    // The failed export must leave what stood in its way untouched.
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST_F(ReportsTest, ReportsScreenShowsTheMonthsGstAndExportsTheMonthsInvoices) {
    buildBooks();
    // More invoices this month than the state holds in memory.
    for (int i = 0; i < 101; ++i)
        storeInvoice(QStringLiteral("26-27/x%1").arg(i), QStringLiteral("2026-04-19T10:00:00.000"), {rice(1, 10, false)});
    state().refresh();
    // 105 invoices are stored by now, but the state holds 100. Tiles or an export computed from
    // the state would therefore miss some, and the figures below would not match.
    ASSERT_EQ(state().invoices().size(), 100);

    ReportsScreen s(ctx);
    show(s, 1280, 900);
    // April: taxable 1400 + 101 × 10; CGST/SGST 107 + 101 × 0.50; IGST 15.
    // March's invoice is left out.
    EXPECT_EQ(s.taxableTile()->value(), QStringLiteral("₹2,410"));
    // Each added invoice of 10 carries 0.25 + 0.25, so 101 of them add 50.50 to the 107 of the
    // first three. With IGST the total is 172.50, shown as 173.
    EXPECT_EQ(s.cgstSgstTile()->value(), QStringLiteral("₹158"));  // 157.50 rounded
    EXPECT_EQ(s.igstTile()->value(), QStringLiteral("₹15"));
    EXPECT_EQ(s.totalText(), QStringLiteral("Total Estimated GST Payable: ₹173"));

    QSignalSpy done(&s, &ReportsScreen::gstr1Exported);
    click(s.exportButton());
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    EXPECT_TRUE(done.at(0).at(0).toBool());
    const QString path = QDir(docs()).filePath(QStringLiteral("gstr1_2026_04.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    // 104 is 3 + 101 invoices. Splitting keeps empty parts, so a line break after the last row
    // would add an element and fail this count.
    EXPECT_EQ(rows.size(), 6 + 104);  // the heading rows, then every April invoice
    EXPECT_EQ(rows[3], QStringLiteral("Period,2026-04"));
    EXPECT_FALSE(rows.join(QLatin1Char('\n')).contains(QStringLiteral("25-26/9")));
    ASSERT_EQ(share->files.size(), 1);
    EXPECT_EQ(share->files.first(), QStringList{path});
    // The caption passed along with the file, which the share fake records among its texts; hence
    // the clearing before the WhatsApp check.
    EXPECT_EQ(share->texts, QStringList{QStringLiteral("GSTR-1 export 2026-04")});
    EXPECT_FALSE(s.noticeIsError());

    // The newest invoice goes to WhatsApp.
    ASSERT_TRUE(s.whatsAppButton()->isVisible());
    share->texts.clear();
    click(s.whatsAppButton());
    ASSERT_EQ(share->texts.size(), 1);
    // The expected text is built from the first invoice of the state, so this also pins that the
    // button uses the head of that list.
    EXPECT_EQ(share->texts.first(),
              ShareHelper::waText(state().invoices().first().invoiceNo, state().invoices().first().total));
}

TEST_F(ReportsTest, AFailedGstr1WriteSaysSoAndClaimsNoExport) {
    buildBooks();
    ReportsScreen s(ctx);
    show(s, 420, 860);
    // A folder under the export's name makes the write fail without touching permissions. It has
    // to be there before the click.
    ASSERT_TRUE(QDir().mkpath(QDir(docs()).filePath(QStringLiteral("gstr1_2026_04.csv"))));
    QSignalSpy done(&s, &ReportsScreen::gstr1Exported);
    click(s.exportButton());
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    // The signal arrives for a failure as well and carries false, so waiting for it does not by
    // itself mean success.
    EXPECT_FALSE(done.at(0).at(0).toBool());
    EXPECT_TRUE(s.noticeIsError());
    EXPECT_TRUE(s.noticeText().startsWith(QStringLiteral("GSTR-1 CSV save nahi ho payi")));
    EXPECT_FALSE(s.noticeText().contains(QStringLiteral("exported")));
    // Unlike the CA package, this export has no fallback check for shared text; what matters is
    // that no file is offered when none was written.
    EXPECT_TRUE(share->files.isEmpty());
}

TEST_F(ReportsTest, TheShellOpensBothFromNavigationPaletteAndDashboard) {
    auto shell = std::make_unique<ui::AppShell>(ctx);
    // The commands have to be installed on the shell before run() can be used with it further
    // down.
    ui::shellcommands::install(*shell);
    show(*shell, 1280, 760);
    const QString ca = QString::fromLatin1(ScreenIds::kCaReports);
    const QString reports = QString::fromLatin1(ScreenIds::kReports);
    bool listed = false;
    for (const ui::NavSectionView& sec : shell->navSections())
        for (const ui::NavEntryView& e : sec.entries)
            if (e.item.screen == ca) listed = e.available;
    // Being in the navigation is not enough: the entry must also be marked available, and the flag
    // stays false when no section holds the screen.
    EXPECT_TRUE(listed);

    ui::shellcommands::run(*shell, QString::fromLatin1(CommandIds::kOpenCaReports));
    // qobject_cast gives null for a different screen as well as for none, so this checks the type
    // of what was opened.
    EXPECT_NE(qobject_cast<CaReportsScreen*>(shell->detail()), nullptr);
    ui::shellcommands::run(*shell, QString::fromLatin1(CommandIds::kOpenReports));
    EXPECT_NE(qobject_cast<ReportsScreen*>(shell->detail()), nullptr);
    shell->closeSidePanel();

    // The dashboard's links (the reports, the GST section, the reminder)
    // lead to the two screens, enabled.
    auto* dashboard = qobject_cast<ui::DashboardScreen*>(shell->tabPage(0));
    ASSERT_NE(dashboard, nullptr);
    QSet<QString> targets;
    for (auto* b : dashboard->findChildren<QAbstractButton*>()) {
        // Buttons without this property give an empty string, which matches neither id. Disabled
        // links are skipped, and the set lets several links to the same screen count once.
        const QString t = b->property("targetScreen").toString();
        if ((t == ca || t == reports) && b->isEnabled()) targets << t;
    }
    EXPECT_TRUE(targets.contains(ca));
    EXPECT_TRUE(targets.contains(reports));
}

}  // namespace
}  // namespace tijorix::testing
