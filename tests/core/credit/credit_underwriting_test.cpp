// The indicative credit score: the rules over a table of books (each row's
// points worked out beside it), the same facts read from the application
// state and in SQL over a small set of books built by hand, the loan
// arithmetic, and the practice loan kept per business.

#include "credit/credit_underwriting_service.h"
#include "credit/loan_settings.h"
#include "credit/simulated_loan.h"
#include "db/db_service.h"
#include "platform/platform.h"
#include "support/app_state_env.h"

#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

TEST(CreditUnderwriting, ScoreBandLimitAndRateFollowTheRules) {
    struct Case {
        const char* books;
        CreditFacts facts;
        int score;
        const char* band;
        double limit;
        double rate;
    };
    const Case cases[] = {
        // 100 + 80 + 180 (no sales) + 50 = 410
        {"nothing at all", {}, 410, "B (Building Credit)", 35000, 2.1},
        // 300 + min(250, 80+1500) + 200 (60k/600k = 0.1) + min(150, 50+120+80) = 900;
        // base 1.2 x 600k = 720k, x1.5 = 1.08M capped at 1M
        {"strong shop", {600000, 100, 60000, 10, 20}, 900, "AAA (Prime MSME)", 1000000, 0.99},
        // 250 + 80+15x6=170 + 160 (70k/250k = 0.28) + 50+12x4+4x5=118 = 698; base 300k
        {"steady shop", {250000, 6, 70000, 4, 5}, 698, "A (Satisfactory)", 300000, 1.65},
        // 250 + 200 + 200 (30k/210k) + 50 = 700: the first AA score; base 252k
        {"first AA", {210000, 8, 30000, 0, 0}, 700, "AA (Strong MSME)", 252000, 1.25},
        // 200 + 230 + 110 (ratio exactly 0.35) + 62 = 602; base = 1.2 x 60k = 72k
        {"ratio at 0.35 is not below it", {60000, 10, 21000, 1, 0}, 602, "A (Satisfactory)", 72000, 1.65},
        // 150 + 215 + 200 + 50+24+12=86 = 651; base 1.2 x 20k = 24k raised to 50k
        {"small sales, base at its floor", {20000, 9, 0, 2, 3}, 651, "A (Satisfactory)", 50000, 1.65},
        // 300 + 200 + 160 (ratio 0.15 is not below 0.15) + 50+36+4=90 = 750: still the base 612k
        {"750 keeps the base limit", {510000, 8, 76500, 3, 1}, 750, "AA (Strong MSME)", 612000, 1.25},
        // the same with one more item: 754 -> 1.5 x 612k = 918k
        {"751 and above lift the limit", {510000, 8, 76500, 3, 2}, 754, "AA (Strong MSME)", 918000, 1.25},
        // every part at its cap: 300 + 250 + 200 + 150; the limit capped at 1M
        {"huge sales", {10000000, 500, 0, 1000, 1000}, 900, "AAA (Prime MSME)", 1000000, 0.99},
        // 100 + 95 + 110 (5k owed on 5k sales) + 50 = 355
        {"all sales on udhaar", {5000, 1, 5000, 0, 0}, 355, "B (Building Credit)", 35000, 2.1},
    };
    for (const Case& c : cases) {
        const CreditAssessment a = CreditUnderwritingService::assess(c.facts);
        EXPECT_EQ(a.score, c.score) << c.books;
        EXPECT_EQ(a.band, QString::fromUtf8(c.band)) << c.books;
        EXPECT_DOUBLE_EQ(a.eligibleLimit, c.limit) << c.books;
        EXPECT_DOUBLE_EQ(a.monthlyRatePercent, c.rate) << c.books;
        EXPECT_FALSE(a.advice.isEmpty()) << c.books;
        EXPECT_EQ(a.badge(), QString::fromUtf8(c.band).section(QLatin1Char(' '), 0, 0)) << c.books;
    }
    EXPECT_EQ(CreditUnderwritingService::assess({}).advice,
              QStringLiteral("Increase daily sales recordings and recover pending udhaar to boost score."));
}

TEST(CreditUnderwriting, FlatInterestLoanFigures) {
    // 100,000 over 6 months at 1.25 %: interest 100,000 x 0.0125 x 6 = 7,500.
    const LoanQuote q = CreditUnderwritingService::quote(100000, 1.25, 6);
    EXPECT_DOUBLE_EQ(q.totalRepayable, 107500);
    EXPECT_NEAR(q.monthlyEmi, 17916.67, 0.005);     // shown as 17,917
    EXPECT_NEAR(q.dailyCollection, 597.22, 0.005);  // 107,500 / 180, shown as 597
}

TEST(SimulatedLoan, RepaymentsStayWithinTheTotalAndTheLastOneClosesTheLoan) {
    const SimulatedLoan open = SimulatedLoan::disbursed(2000, 2100, 3, QStringLiteral("2026-03-15"));
    const auto first = open.repay(1000);
    EXPECT_FALSE(first.closed);
    EXPECT_TRUE(first.loan.active);
    EXPECT_DOUBLE_EQ(first.loan.paid, 1000);
    EXPECT_DOUBLE_EQ(first.loan.remaining(), 1100);

    // 2,000 of 2,100 would pass the total: the loan closes, paid back to 0,
    // the other figures kept.
    const auto last = first.loan.repay(1000).loan.repay(1000);
    EXPECT_TRUE(last.closed);
    EXPECT_FALSE(last.loan.active);
    EXPECT_DOUBLE_EQ(last.loan.paid, 0);
    EXPECT_DOUBLE_EQ(last.loan.principal, 2000);
    EXPECT_EQ(last.loan.date, QStringLiteral("2026-03-15"));

    SimulatedLoan odd = open;
    odd.paid = 2500;  // a hand-edited preferences file
    EXPECT_DOUBLE_EQ(odd.remaining(), 0);
    EXPECT_DOUBLE_EQ(odd.progress(), 1);
    EXPECT_DOUBLE_EQ(SimulatedLoan{}.progress(), 0);
    EXPECT_EQ(SimulatedLoan::settled(), SimulatedLoan{});
}

class CreditBooks : public AppStateTest {};

// Hand-built books:
//   customers  Asha 0 then a credit sale of 4,000; Bala 1,500 who pays 500; Chetan -500 (advance)
//   items      3
//   entries    sale 12,000 cash, sale 4,000 on credit (Asha), expense 3,000 rent,
//              purchase 5,000, payment received 500 (Bala)          -> 5 entries
// Sales 16,000 (the payment is no sale); receivables 4,000 + 1,000 = 5,000
// (the advance is not owed). Points: 150 (sales above 10,000) + 80 + 15 x 5
// = 155 + 160 (5,000 / 16,000 = 0.3125) + 50 + 12 x 3 + 4 x 3 = 98 = 563:
// band B, limit 35,000, rate 2.1 % a month.
TEST_F(CreditBooks, TheScoreOfAShopsBooksIsTheSameFromTheStateAndFromSql) {
    AppState::BusinessDetails d;
    d.name = QStringLiteral("Sharma Kirana");
    state().ensureBusiness(d);
    const Customer asha = addCustomer(QStringLiteral("Asha"));
    const Customer bala = addCustomer(QStringLiteral("Bala"), 1500);
    addCustomer(QStringLiteral("Chetan"), -500);
    for (const char* name : {"Rice", "Oil", "Soap"}) addItem(QString::fromLatin1(name), 10);
    state().addManual(EntryType::sale, QStringLiteral("Rice"), QStringLiteral("general"), 12000);
    state().addManual(EntryType::sale, QStringLiteral("Oil"), QStringLiteral("general"), 4000, asha.id);
    state().addManual(EntryType::expense, QStringLiteral("Rent"), QStringLiteral("Rent"), 3000);
    state().addManual(EntryType::purchase, QStringLiteral("Stock"), QStringLiteral("general"), 5000);
    state().recordCustomerPayment(bala.id, 500);

    const CreditFacts fromState = CreditUnderwritingService::factsOf(state());
    const CreditFacts fromSql = CreditUnderwritingService::factsOf(services().db(), state().businessId());
    for (const CreditFacts& f : {fromState, fromSql}) {
        EXPECT_DOUBLE_EQ(f.totalSales, 16000);
        EXPECT_EQ(f.recentEntries, 5);
        EXPECT_DOUBLE_EQ(f.receivables, 5000);
        EXPECT_EQ(f.customers, 3);
        EXPECT_EQ(f.items, 3);
    }
    const CreditAssessment a = CreditUnderwritingService::assess(fromSql);
    EXPECT_EQ(a.salesPoints, 150);
    EXPECT_EQ(a.activityPoints, 155);
    EXPECT_EQ(a.recoveryPoints, 160);
    EXPECT_EQ(a.networkPoints, 98);
    EXPECT_EQ(a.score, 563);
    EXPECT_EQ(a.band, QStringLiteral("B (Building Credit)"));
    EXPECT_DOUBLE_EQ(a.eligibleLimit, 35000);
    // Another business's books count for nothing.
    const CreditFacts other = CreditUnderwritingService::factsOf(services().db(), QStringLiteral("biz_other"));
    EXPECT_EQ(other.customers, 0);
    EXPECT_EQ(other.recentEntries, 0);
}

TEST_F(CreditBooks, ThePracticeLoanIsKeptPerBusinessWithDefaultsWhenAbsent) {
    const SimulatedLoan none = LoanSettings(QStringLiteral("biz_a")).load();
    EXPECT_FALSE(none.active);
    EXPECT_EQ(none.tenureMonths, 6);
    EXPECT_TRUE(none.date.isEmpty());

    const SimulatedLoan loan = SimulatedLoan::disbursed(50000, 53750, 3, QStringLiteral("2026-03-15"));
    LoanSettings(QStringLiteral("biz_a")).save(loan);
    EXPECT_EQ(LoanSettings(QStringLiteral("biz_a")).load(), loan);
    EXPECT_FALSE(LoanSettings(QStringLiteral("biz_b")).load().active);
    EXPECT_TRUE(Platform::prefs().contains(QStringLiteral("nbfc_has_active_loan_biz_a")));
}

}  // namespace
}  // namespace tijorix::testing
