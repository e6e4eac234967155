/*
 * Fills a test database with a small set of September 2026 books and saves PNG pictures of two
 * report screens drawn from them. The fixture's helpers write invoices and ledger entries straight
 * to the database, after which state().refresh() brings AppState up to date. The business has to
 * exist first, because each record is stamped with its id. The loops then build new screens for
 * each theme and size, wait where loading takes time, and grab the window.
 */
#include "grab_dir.h"
#include "accounting/ca_reports_screen.h"
#include "accounting/reports_screen.h"
#include "app/app_context.h"
#include "billing/billing_service.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

// Pictures of the CA reports (every tab) and the reports screen over a
// month of books, in both themes, wide and narrow.
class AccountingGrab : public AppStateTest {
protected:
    // Stores a paid invoice with a single line and works out its tax. Within the state 250 * 58 =
    // 14500 at 5 % gives 362.50 each of CGST and SGST, 15225 in total. Between states 120 * 180 =
    // 21600 at 5 % gives 1080 IGST, 22680 in total.
    void invoice(const QString& no, const QString& date, const QString& buyer, const std::optional<QString>& gstin,
                 double qty, double rate, double gstRate, bool inter, const QString& hsn, const QString& name,
                 const QString& unit) {
        const double amount = qty * rate;
        InvoiceLine l{.itemName = name, .hsn = hsn, .qty = qty, .unit = unit, .rate = rate, .gstRate = gstRate,
                      .amount = amount};
        // IGST takes the whole rate; otherwise CGST and SGST take half each, hence the division by
        // 200. The fields not set here keep the defaults of InvoiceLine.
        if (inter) l.igst = amount * gstRate / 100;
        else l.cgst = l.sgst = amount * gstRate / 200;
        Invoice inv;
        inv.id = QStringLiteral("inv_") + no;
        inv.businessId = state().businessId();
        inv.invoiceNo = no;
        inv.invoiceDate = ts(date);
        inv.subtotal = amount;
        // With one line per invoice, the taxes of the line are also those of the invoice. A second
        // line would need real sums here.
        inv.cgst = l.cgst;
        inv.sgst = l.sgst;
        inv.igst = l.igst;
        inv.total = amount + l.cgst + l.sgst + l.igst;
        inv.customerName = buyer;
        inv.customerGstin = gstin;
        inv.status = QStringLiteral("PAID");
        BillingService(env.services().db()).storeInvoice(inv, {l}, WriteMode::Insert);
    }
    void entry(EntryType type, double amount, const QString& at, const QString& category, const QString& text) {
        // Static, so the number keeps rising across calls and each entry gets its own id:
        // e_grab_1, e_grab_2 and so on.
        static int n = 0;
        LedgerEntry e;
        e.id = QStringLiteral("e_grab_%1").arg(++n);
        e.businessId = state().businessId();
        e.type = type;
        e.amount = amount;
        e.createdAt = ts(at);
        e.category = category;
        e.description = text;
        e.paymentMode = QStringLiteral("UPI");
        e.source = QStringLiteral("manual");
        env.services().db().addEntry(e);
    }
};

TEST_F(AccountingGrab, LightAndDarkWideAndNarrow) {
    const QString dir = grab::dir();
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs uiPrefs;
    ui::AppContext ctx{state(), locale, theme, uiPrefs, env.services().sectors(), env.services()};
    AppState::BusinessDetails d;
    d.name = QStringLiteral("Sharma Kirana & General Store");
    d.gstin = QStringLiteral("27AAPFU0939F1ZV");
    state().ensureBusiness(d);
    // Fixes the current time on the evening of 18 September, so that the fixed dates below keep
    // the same distance from "now" whenever the tool runs.
    env.setNow(QStringLiteral("2026-09-18T19:10:00.000"));
    invoice(QStringLiteral("26-27/101"), QStringLiteral("2026-09-03T11:00:00.000"), QStringLiteral("Gupta Traders"),
            QStringLiteral("27AAPFU0939F1ZV"), 250, 58, 5, false, QStringLiteral("1006"), QStringLiteral("Basmati Rice"),
            QStringLiteral("kg"));
    // The empty braces leave the buyer without a GSTIN, so the books hold a sale to an
    // unregistered customer beside the two registered buyers.
    invoice(QStringLiteral("26-27/102"), QStringLiteral("2026-09-07T12:00:00.000"), QStringLiteral("Counter Sale"), {},
            40, 95, 18, false, QStringLiteral("3401"), QStringLiteral("Lux Soap 100g"), QStringLiteral("pc"));
    invoice(QStringLiteral("26-27/103"), QStringLiteral("2026-09-12T16:00:00.000"), QStringLiteral("Patel Stores Surat"),
            QStringLiteral("24AAACR5055K1ZX"), 120, 180, 5, true, QStringLiteral("0902"), QStringLiteral("Assam Tea"),
            QStringLiteral("pkt"));
    // The one record dated in August, so the month before is not empty either. The last three
    // entries fall on the same day as the clock set above.
    entry(EntryType::sale, 184500, QStringLiteral("2026-08-20T10:00:00.000"), QStringLiteral("sales"), QStringLiteral("Counter sales"));
    entry(EntryType::purchase, 62000, QStringLiteral("2026-09-05T10:00:00.000"), QStringLiteral("stock"), QStringLiteral("Mill purchase"));
    entry(EntryType::expense, 15000, QStringLiteral("2026-09-01T10:00:00.000"), QStringLiteral("Rent"), QStringLiteral("Shop rent"));
    entry(EntryType::expense, 2350, QStringLiteral("2026-09-10T10:00:00.000"), QStringLiteral("Utilities"), QStringLiteral("Bijli bill"));
    entry(EntryType::sale, 1250, QStringLiteral("2026-09-18T09:40:00.000"), QStringLiteral("sales"), QStringLiteral("Atta 10 kg"));
    entry(EntryType::expense, 180, QStringLiteral("2026-09-18T11:05:00.000"), QStringLiteral("Staff"), QStringLiteral("Chai"));
    entry(EntryType::paymentReceived, 2500, QStringLiteral("2026-09-18T17:30:00.000"), QStringLiteral("payments"), QStringLiteral("Udhaar wapas"));
    // invoice() and entry() wrote past AppState, which has to read the database again before a
    // screen is built on it.
    state().refresh();

    for (bool dark : {false, true}) {
        theme.toggleTheme(dark);
        for (const QSize& size : {QSize(1280, 720), QSize(420, 860)}) {
            // Goes into each file name, as in light_1280 or dark_420, and keeps the pictures of
            // one round from overwriting those of another.
            const QString tag = QStringLiteral("%1_%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(size.width());
            {
                // Each screen gets a window of its own, whose layout takes ownership of it, and
                // the closing brace destroys both before the next one is built.
                QWidget window;
                auto* host = new QVBoxLayout(&window);
                host->setContentsMargins(0, 0, 0, 0);
                auto* ca = new ui::CaReportsScreen(ctx);
                host->addWidget(ca);
                // apply() themes the application and applyTo() this window. Both come before the
                // window is shown, so the first layout already uses the right theme.
                ui::AppTheme::apply(*qApp, dark);
                ui::AppTheme::applyTo(&window, dark);
                ui::testing::showAt(window, size.width(), size.height());
                // Keeps events running while the reports load, for up to ten seconds. ASSERT ends
                // the test on a timeout, since pictures of a page still loading would be of no
                // use.
                ASSERT_TRUE(QTest::qWaitFor([&] { return !ca->isLoading(); }, 10000));
                // The number of tabs comes from the screen itself, so a tab added there gets its
                // picture without a change here. The 30 ms wait lets the new tab settle before the
                // grab.
                for (int tab = 0; tab < ui::CaReportsScreen::tabTitles().size(); ++tab) {
                    ca->setCurrentTab(tab);
                    QTest::qWait(30);
                    window.grab().save(dir + QStringLiteral("/ca_reports_tab%1_").arg(tab) + tag + QStringLiteral(".png"));
                }
            }
            {
                QWidget window;
                auto* host = new QVBoxLayout(&window);
                host->setContentsMargins(0, 0, 0, 0);
                host->addWidget(new ui::ReportsScreen(ctx));
                ui::AppTheme::apply(*qApp, dark);
                ui::AppTheme::applyTo(&window, dark);
                ui::testing::showAt(window, size.width(), size.height());
                window.grab().save(dir + QStringLiteral("/reports_") + tag + QStringLiteral(".png"));
            }
        }
    }
}

}  // namespace
}  // namespace tijorix::testing
