/*
 * Saves pictures of the credit screen, before and after a repayment and a new application, and of
 * the ONDC catalogue. Business, customers, stock, ledger entries and an open loan are stored
 * first, so both screens have something to show when they are built. The loops then create each
 * screen afresh in its own window for two themes and two sizes, while the stored data is shared by
 * all rounds.
 */
#include "grab_dir.h"
#include "app/app_context.h"
#include "credit/loan_settings.h"
#include "credit/nbfc_credit_screen.h"
#include "ondc/ondc_catalog_screen.h"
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

// Pictures of the working-capital screen (with an open practice loan and the
// question before replacing it) and the ONDC seller catalogue, in both
// themes, wide and narrow.
class CreditOndcGrab : public AppStateTest {};

TEST_F(CreditOndcGrab, LightAndDarkWideAndNarrow) {
    const QString dir = grab::dir();
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs uiPrefs;
    ui::AppContext ctx{state(), locale, theme, uiPrefs, env.services().sectors(), env.services()};
    AppState::BusinessDetails d;
    d.name = QStringLiteral("Sharma Kirana & General Store");
    d.gstin = QStringLiteral("27AAPFU0939F1ZV");
    d.phone = QStringLiteral("9822012345");
    d.city = QStringLiteral("Pune");
    // Has to come before the loan is saved, because LoanSettings is opened with this business's
    // id.
    state().ensureBusiness(d);
    const Customer asha = addCustomer(QStringLiteral("Asha Patil"));
    addCustomer(QStringLiteral("Ramesh Kumar"), 1800);
    struct Stock {
        const char* name;
        const char* hsn;
        double stock;
        double rate;
        const char* unit;
    };
    // The rows differ on purpose in ways a catalogue has to cope with: one item has no stock left,
    // and the units range over ltr, bag, pkt and pc.
    for (const Stock& s : {Stock{"Fortune Sunflower Oil 1L", "1512", 24, 165, "ltr"},
                           Stock{"Aashirvaad Atta 5kg", "1101", 0, 245, "bag"},
                           Stock{"Parle-G Biscuit 250g", "1905", 60, 25, "pkt"},
                           Stock{"Amul Butter 100g", "0405", 12, 58, "pc"},
                           Stock{"Veg Hakka Noodles", "", 9, 45, "pkt"},
                           Stock{"Surf Excel 1kg", "3402", 7, 140, "pc"}}) {
        Item i = addItem(QString::fromUtf8(s.name), s.stock, s.rate, QString::fromLatin1(s.unit));
        // Tests the first character of the code: with an empty one the item keeps the hsn it got
        // from addItem(). The change is made on a local copy, so saveItem() is needed to store it.
        if (*s.hsn) i.hsn = QString::fromLatin1(s.hsn);
        state().saveItem(i);
    }
    state().addManual(EntryType::sale, QStringLiteral("Counter sales"), QStringLiteral("sales"), 148000);
    state().addManual(EntryType::sale, QStringLiteral("Monthly ration"), QStringLiteral("sales"), 6200, asha.id);
    // Nine small entries of 40, 360 in all, give the books several separate expenses instead of
    // one.
    for (int i = 0; i < 9; ++i)
        state().addManual(EntryType::expense, QStringLiteral("Chai"), QStringLiteral("Staff"), 40);
    // Saved once, ahead of the loops, so the first credit screen already opens with a loan.
    // Whatever a round stores about the loan is still there for the next one.
    LoanSettings(state().businessId()).save(SimulatedLoan::disbursed(150000, 161250, 6, QStringLiteral("2026-03-01")));

    for (bool dark : {false, true}) {
        theme.toggleTheme(dark);
        for (const QSize& size : {QSize(1280, 720), QSize(420, 860)}) {
            const QString tag =
                QStringLiteral("%1_%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(size.width());
            {
                QWidget window;
                auto* host = new QVBoxLayout(&window);
                host->setContentsMargins(0, 0, 0, 0);
                auto* credit = new ui::NbfcCreditScreen(ctx);
                host->addWidget(credit);
                ui::AppTheme::apply(*qApp, dark);
                ui::AppTheme::applyTo(&window, dark);
                ui::testing::showAt(window, size.width(), size.height());
                QTest::qWait(30);
                window.grab().save(dir + QStringLiteral("/nbfc_credit_") + tag + QStringLiteral(".png"));
                // Works on the screen already pictured, so the second picture shows the same
                // window after both calls. The repayment comes first, while the question raised by
                // applyForLoan() is not yet open.
                credit->makeRepayment();
                credit->applyForLoan();  // asks first: a loan is open
                QTest::qWait(30);
                window.grab().save(dir + QStringLiteral("/nbfc_credit_ask_") + tag + QStringLiteral(".png"));
            }
            {
                // The credit window is gone by now, as its block has ended, so the two screens are
                // never open together.
                QWidget window;
                auto* host = new QVBoxLayout(&window);
                host->setContentsMargins(0, 0, 0, 0);
                host->addWidget(new ui::OndcCatalogScreen(ctx));
                ui::AppTheme::apply(*qApp, dark);
                ui::AppTheme::applyTo(&window, dark);
                ui::testing::showAt(window, size.width(), size.height());
                QTest::qWait(30);
                window.grab().save(dir + QStringLiteral("/ondc_catalog_") + tag + QStringLiteral(".png"));
            }
        }
    }
}

}  // namespace
}  // namespace tijorix::testing
