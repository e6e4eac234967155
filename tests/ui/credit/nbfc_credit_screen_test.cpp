// The working-capital screen over the shop's books: the score and offer it
// shows, a practice disbursal (and the question before one replaces an open
// loan), repayments to the close, and the shell's way in. Every step says
// that no money moves.

#include "credit/loan_settings.h"
#include "credit/nbfc_credit_screen.h"
#include "components/inline_alert.h"
#include "screen_test.h"
#include "shell/app_shell.h"
#include "shell/screen_ids.h"
#include "shell/shell_commands.h"
#include "commands/command_ids.h"
#include "ondc/ondc_catalog_screen.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace tijorix::ui::testing {
namespace {

class NbfcCreditTest : public ScreenTest {
protected:
    NbfcCreditTest() { ensureBusiness(); }
    SimulatedLoan storedLoan() { return LoanSettings(state().businessId()).load(); }
};

// A shop with no books: 100 + 80 + 180 + 50 = 410, band B, limit 35,000 at
// 2.1 % a month; the requested 1,00,000 drops to 35,000. Over 6 months:
// 35,000 + 35,000 x 0.021 x 6 = 39,410.
TEST_F(NbfcCreditTest, SimulatedDisbursalAsksBeforeReplacingAnOpenLoan) {
    NbfcCreditScreen s(ctx);
    show(s, 1280, 720);
    EXPECT_EQ(s.assessment().score, 410);
    EXPECT_DOUBLE_EQ(s.requestedAmount(), 35000);
    EXPECT_DOUBLE_EQ(s.quote().totalRepayable, 39410);
    EXPECT_EQ(s.simulateButton()->text(), QStringLiteral("Simulate Disbursal (Demo) ₹35,000"));
    EXPECT_FALSE(s.loanCard()->isVisible());

    click(s.simulateButton());
    EXPECT_TRUE(s.isProcessing());
    EXPECT_FALSE(s.simulateButton()->isEnabled());
    EXPECT_EQ(s.simulateButton()->text(), QStringLiteral("Simulating… (demo, no real money)"));
    ASSERT_TRUE(waitFor([&] { return s.disbursalDialog() != nullptr; }));
    QLabel* body = s.disbursalDialog()->findChild<QLabel*>(QStringLiteral("demoDisbursalText"));
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->text().startsWith(QStringLiteral("This is a demo simulation — ₹35,000 was NOT transferred anywhere.")));
    click(button<QPushButton>(s.disbursalDialog(), QStringLiteral("Theek Hai / Done")));
    ASSERT_TRUE(waitFor([&] { return s.disbursalDialog() == nullptr; }));
    const SimulatedLoan first = storedLoan();
    EXPECT_TRUE(first.active);
    EXPECT_DOUBLE_EQ(first.principal, 35000);
    EXPECT_DOUBLE_EQ(first.totalRepayable, 39410);
    EXPECT_TRUE(s.loanCard()->isVisible());

    // Repay once, then choose a new amount and tenure and press again: only
    // the question, nothing overwritten.
    click(s.payEmiButton());
    EXPECT_DOUBLE_EQ(storedLoan().paid, 1000);
    s.amountSlider()->setValue(0);  // 25,000
    click(s.tenureChip(3));
    click(s.simulateButton());
    EXPECT_TRUE(s.isAskingToReplace());
    EXPECT_FALSE(s.isProcessing());
    EXPECT_TRUE(s.replaceQuestionText().contains(QStringLiteral("No real money moves")));
    EXPECT_TRUE(s.replaceQuestionText().contains(QStringLiteral("₹35,000")));
    EXPECT_DOUBLE_EQ(storedLoan().paid, 1000);
    EXPECT_DOUBLE_EQ(storedLoan().principal, 35000);

    // The second press replaces it: 25,000 + 25,000 x 0.021 x 3 = 26,575.
    click(s.simulateButton());
    EXPECT_TRUE(s.isProcessing());
    ASSERT_TRUE(waitFor([&] { return s.disbursalDialog() != nullptr; }));
    s.disbursalDialog()->accept();
    const SimulatedLoan second = storedLoan();
    EXPECT_DOUBLE_EQ(second.principal, 25000);
    EXPECT_DOUBLE_EQ(second.totalRepayable, 26575);
    EXPECT_DOUBLE_EQ(second.paid, 0);
    EXPECT_EQ(second.tenureMonths, 3);
    EXPECT_EQ(second.date, Platform::clock().now().date().toString(Qt::ISODate));
    EXPECT_FALSE(s.isAskingToReplace());
}

TEST_F(NbfcCreditTest, RepaymentsRunToTheCloseAndEveryNoteSaysNoMoneyMoved) {
    LoanSettings(state().businessId()).save(SimulatedLoan::disbursed(2000, 2100, 3, QStringLiteral("2026-03-01")));
    NbfcCreditScreen s(ctx);
    show(s, 420, 860);
    ASSERT_TRUE(s.loanCard()->isVisible());

    click(s.payEmiButton());
    EXPECT_EQ(s.noticeText(), QStringLiteral("✓ ₹1000 EMI Repayment Recorded! (demo — no real money moved)"));
    click(s.payEmiButton());
    EXPECT_DOUBLE_EQ(storedLoan().paid, 2000);
    click(s.payEmiButton());  // 3,000 would pass 2,100: closed
    EXPECT_EQ(s.noticeText(), QStringLiteral("🎉 Loan Fully Settled & Closed! (demo — no real money moved)"));
    EXPECT_FALSE(storedLoan().active);
    EXPECT_DOUBLE_EQ(storedLoan().principal, 2000);  // kept, as closed
    EXPECT_FALSE(s.loanCard()->isVisible());

    // A new loan needs no question once nothing is open; full settle clears it.
    click(s.simulateButton());
    EXPECT_TRUE(s.isProcessing());
    ASSERT_TRUE(waitFor([&] { return s.disbursalDialog() != nullptr; }));
    s.disbursalDialog()->accept();
    click(s.settleButton());
    EXPECT_EQ(storedLoan(), SimulatedLoan::settled());
    EXPECT_TRUE(s.noticeText().endsWith(QStringLiteral("(demo — no real money moved)")));

    auto* banner = s.findChild<InlineAlert*>(QStringLiteral("creditDemoBanner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(banner->text().contains(QStringLiteral("no real money moves")));
}

TEST_F(NbfcCreditTest, TheLoanBelongsToItsBusinessAndTheScoreFollowsTheBooks) {
    LoanSettings(QStringLiteral("biz_someone_else")).save(SimulatedLoan::disbursed(50000, 53000, 6, {}));
    NbfcCreditScreen s(ctx);
    EXPECT_FALSE(s.loan().active);

    // One cash sale of 60,000: sales 200 + activity 80 + 15 = 95 + recovery
    // 200 (nothing owed on real sales, where no sales gave 180) + network 50 = 545.
    state().addManual(EntryType::sale, QStringLiteral("Bulk order"), QStringLiteral("general"), 60000);
    EXPECT_EQ(s.assessment().score, 545);
}

TEST_F(NbfcCreditTest, TheSidebarOpensBothScreens) {
    auto shell = std::make_unique<AppShell>(ctx);
    shellcommands::install(*shell);
    show(*shell, 1280, 760);
    for (const char* id : {ScreenIds::kNbfcCredit, ScreenIds::kOndcCatalog}) {
        bool available = false;
        for (const NavSectionView& sec : shell->navSections())
            for (const NavEntryView& e : sec.entries)
                if (e.item.screen == QLatin1String(id)) available = e.available;
        EXPECT_TRUE(available) << id;
    }
    shellcommands::run(*shell, QString::fromLatin1(CommandIds::kOpenNbfcCredit));
    EXPECT_NE(qobject_cast<NbfcCreditScreen*>(shell->detail()), nullptr);
    shellcommands::run(*shell, QString::fromLatin1(CommandIds::kOpenOndcCatalog));
    EXPECT_NE(qobject_cast<OndcCatalogScreen*>(shell->detail()), nullptr);
}

}  // namespace
}  // namespace tijorix::ui::testing
