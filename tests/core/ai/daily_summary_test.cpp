// The daily closing summary: the day's figures (summed in SQL over one local
// date), the question and context sent to the assistant, and how its answer
// is cleaned up for the screen.
#include "ai/daily_summary.h"

#include "records/party.h"
#include "support/app_state_env.h"

#include <gtest/gtest.h>

namespace tijorix {
namespace {

class DailyFiguresTest : public testing::AppStateTest {
protected:
    void SetUp() override {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Sharma Kirana");
        state().ensureBusiness(d);
    }
    DailyFigures today() {
        return DailySummary::figures(env.db(), state().business(), state().customers(), QDate(2026, 3, 15));
    }
};

// One hand-built day: a sale, a payment received, an expense, a purchase and
// a payment to a supplier, with yesterday's entries beside them.
TEST_F(DailyFiguresTest, SumsOnlyTheDayAndOnlyRealSalesAndExpenses) {
    const Customer ramesh = addCustomer(QStringLiteral("Ramesh"), 0);
    const Customer sita = addCustomer(QStringLiteral("Sita"), -150);  // an advance is not udhaar
    const Supplier agency = addSupplier(QStringLiteral("Agarwal Agency"), 2000);

    env.setNow(QStringLiteral("2026-03-14T19:45:00.000"));  // yesterday
    state().addManual(EntryType::sale, QStringLiteral("Kal ki bikri"), std::nullopt, 5000, ramesh.id);
    state().addManual(EntryType::expense, QStringLiteral("Kal ka kiraya"), QStringLiteral("rent"), 900);

    env.setNow(QStringLiteral("2026-03-15T09:10:00.000"));
    state().addManual(EntryType::sale, QStringLiteral("Atta"), std::nullopt, 1200, ramesh.id);
    state().recordCustomerPayment(ramesh.id, 500);
    state().addManual(EntryType::expense, QStringLiteral("Bijli bill"), QStringLiteral("electricity"), 300);
    state().addManual(EntryType::purchase, QStringLiteral("Maal"), std::nullopt, 250);
    state().recordSupplierPayment(agency, 400);
    env.setNow(QStringLiteral("2026-03-15T23:59:59.000"));
    state().addManual(EntryType::sale, QStringLiteral("Late sale"), std::nullopt, 80.5);

    const DailyFigures f = today();
    EXPECT_EQ(f.businessName, QStringLiteral("Sharma Kirana"));
    EXPECT_EQ(f.day, QDate(2026, 3, 15));
    EXPECT_DOUBLE_EQ(f.sales, 1280.5);     // not the payment received, not yesterday's 5000
    EXPECT_DOUBLE_EQ(f.expenses, 300);     // not the supplier payment, not yesterday's rent
    EXPECT_DOUBLE_EQ(f.purchases, 250);
    EXPECT_DOUBLE_EQ(f.profit, 730.5);     // 1280.5 - 300 - 250
    // Ramesh: 5000 + 1200 - 500 on account; Sita's advance counts as nothing.
    EXPECT_DOUBLE_EQ(f.udhaar, 5700);
    (void)sita;

    // The next day starts from nothing but the udhaar.
    const DailyFigures next =
        DailySummary::figures(env.db(), state().business(), state().customers(), QDate(2026, 3, 16));
    EXPECT_DOUBLE_EQ(next.sales, 0);
    EXPECT_DOUBLE_EQ(next.profit, 0);
    EXPECT_DOUBLE_EQ(next.udhaar, 5700);
}

TEST_F(DailyFiguresTest, QuestionAndContextCarryTheDaysFiguresInIndianGrouping) {
    DailyFigures f;
    f.businessName = QStringLiteral("Sharma Kirana");
    f.day = QDate(2026, 3, 15);
    f.sales = 123456;
    f.expenses = 2300;
    f.profit = -4500;
    f.udhaar = 150000;
    EXPECT_EQ(DailySummary::question(f),
              QStringLiteral("Business: Sharma Kirana\nTotal Sales: ₹1,23,456\nTotal Expenses: ₹2,300\n"
                             "Net Profit: -₹4,500\nPending Udhaar: ₹1,50,000\nGenerate a crisp, encouraging "
                             "3-line daily closing business summary in Hinglish with emojis for the shop owner."));
    const QString context = DailySummary::storeContext(f);
    EXPECT_TRUE(context.contains(QStringLiteral("15 Mar 2026"))) << context.toStdString();
    EXPECT_TRUE(context.contains(QStringLiteral("Total Sales: ₹1,23,456, Total Expenses: ₹2,300, Net Profit: -₹4,500, "
                                                "Pending Udhaar: ₹1,50,000")))
        << context.toStdString();
}

TEST(DailySummaryText, AnswersAreCleanedUpForTheScreen) {
    DailyFigures f;
    f.businessName = QStringLiteral("Meri Dukaan");
    f.sales = 1200;
    f.expenses = 300;
    f.profit = 900;
    f.udhaar = 12500;
    const QString fallback = DailySummary::fallbackText(f);
    EXPECT_EQ(fallback, QStringLiteral("📊 *Aaj Ka Dukaan Summary* (Meri Dukaan)\n💰 Kul Bikri: ₹1,200\n"
                                       "📉 Kul Kharch: ₹300\n🎯 Net Munafa: ₹900\n🤝 Pending Udhaar: ₹12,500\n\n"
                                       "✅ Powered by Tijorix AI"));
    struct Case {
        const char* raw;
        const char* shown;
    };
    const Case cases[] = {
        // Members in the order written, not sorted.
        {"```json\n{\"zeta\": \"Aaj bikri achhi rahi 🎉\", \"alpha\": \"Kal aur behtar!\"}\n```",
         "Aaj bikri achhi rahi 🎉\nKal aur behtar!"},
        {"  {\"a\": 1200, \"b\": true, \"c\": [1,2]}  ", "1200\ntrue\n[1,2]"},
        {"{not json at all}", "{not json at all}"},
        {"```\nSeedha text\n```", "Seedha text"},
        {"  Bikri ₹1,200 — shabash!  \n", "Bikri ₹1,200 — shabash!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailySummary::formatSummaryText(QString::fromUtf8(c.raw), f), QString::fromUtf8(c.shown)) << c.raw;
    for (const char* empty : {"", "   ", "```json\n```", "{}"})
        EXPECT_EQ(DailySummary::formatSummaryText(QString::fromUtf8(empty), f), fallback) << empty;
}

TEST_F(DailyFiguresTest, NoBusinessGivesTheDefaultShopAndZeros) {
    const DailyFigures f = DailySummary::figures(env.db(), std::nullopt, {}, QDate(2026, 3, 15));
    EXPECT_EQ(f.businessName, QStringLiteral("Meri Dukaan"));
    EXPECT_DOUBLE_EQ(f.sales, 0);
    EXPECT_DOUBLE_EQ(f.udhaar, 0);
}

}  // namespace
}  // namespace tijorix
