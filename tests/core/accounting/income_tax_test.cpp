// The income-tax estimate: each regime's tax at the incomes where its rules
// turn (rebate limits, marginal relief, top slab), cess included, and the
// presumptive schemes' profit.

#include "accounting/income_tax.h"

#include <gtest/gtest.h>

namespace tijorix {
namespace {

TEST(IncomeTax, BothRegimesOfFinancialYear2025At) {
    const TaxRegimeRules fresh = newRegimeRules(2025);
    const TaxRegimeRules old = oldRegimeRules(2025);
    EXPECT_EQ(fresh.financialYear, QStringLiteral("2025-26"));
    struct Case {
        double income, newTax, oldTax;
    };
    // New: 4-8 L 5 %, 8-12 L 10 %, 12-16 L 15 %, 16-20 L 20 %, 20-24 L 25 %,
    // above 30 %; nothing up to 12 L; relief just above. Old: 2.5-5 L 5 %,
    // 5-10 L 20 %, above 30 %; nothing up to 5 L. Then 4 % cess.
    const Case cases[] = {
        {0, 0, 0},
        {300000, 0, 0},                    // old: 2,500 before the rebate
        {700000, 0, 54600},                // old: 12,500 + 40,000
        {1200000, 0, 179400},              // new: 60,000 before the rebate; old: 1,12,500 + 60,000
        {1210000, 10400, 182520},          // new: 61,500 by the slabs, relieved to the 10,000 above 12 L
        {1300000, 78000, 210600},          // new: 60,000 + 15,000 (relief no longer binds)
        {3000000, 499200, 741000},         // new: 20k + 40k + 60k + 80k + 100k + 1,80,000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.income);
        EXPECT_DOUBLE_EQ(fresh.taxOn(c.income), c.newTax);
        EXPECT_DOUBLE_EQ(old.taxOn(c.income), c.oldTax);
    }
}

TEST(IncomeTax, YearsPickTheirOwnScale) {
    // FY 2024-25: 3-7 L 5 %, 7-10 L 10 %, rebate to 7 L. 8 L: 20,000 + 10,000.
    EXPECT_DOUBLE_EQ(newRegimeRules(2024).taxOn(800000), 31200);
    EXPECT_EQ(newRegimeRules(2024).financialYear, QStringLiteral("2024-25"));
    // A later year than any known uses the newest rules and says so.
    EXPECT_EQ(newRegimeRules(2030).financialYear, QStringLiteral("2025-26"));
    EXPECT_EQ(newRegimeRules(2010).financialYear, QStringLiteral("2023-24"));
}

TEST(IncomeTax, PresumptiveSchemes) {
    // A clinic: half the receipts.
    const IncomeTaxEstimate clinic = estimateIncomeTax(1000000, BusinessSector::hospital, 2025);
    EXPECT_TRUE(clinic.professional);
    EXPECT_DOUBLE_EQ(clinic.presumptiveProfit, 500000);
    EXPECT_DOUBLE_EQ(clinic.oldTaxableIncome, 350000);
    EXPECT_DOUBLE_EQ(clinic.oldTax, 0);
    EXPECT_DOUBLE_EQ(clinic.newTax, 0);
    EXPECT_EQ(clinic.recommendation, QStringLiteral("New Tax Regime (Section 115BAC)"));
    EXPECT_DOUBLE_EQ(clinic.saving, 0);

    // A shop with 2 crore: 6 % of 1.5 Cr + 8 % of 50 L = 13 L.
    const IncomeTaxEstimate shop = estimateIncomeTax(20000000, BusinessSector::retail, 2025);
    EXPECT_DOUBLE_EQ(shop.presumptiveProfit, 1300000);
    EXPECT_EQ(shop.schemeNote, QStringLiteral("6% on digital UPI receipts (₹1,50,00,000) + 8% on cash receipts (₹50,00,000)"));
    EXPECT_DOUBLE_EQ(shop.oldTaxableIncome, 1150000);
    EXPECT_DOUBLE_EQ(shop.oldTax, 163800);  // (1,50,000 × 30 % + 1,12,500) × 1.04
    EXPECT_DOUBLE_EQ(shop.newTax, 78000);
    EXPECT_EQ(shop.recommendation, QStringLiteral("New Tax Regime (Section 115BAC)"));
    EXPECT_DOUBLE_EQ(shop.saving, 85800);
    EXPECT_EQ(shop.rulesYear, QStringLiteral("2025-26"));

    EXPECT_DOUBLE_EQ(estimateIncomeTax(-5, BusinessSector::retail, 2025).newTax, 0);
}

}  // namespace
}  // namespace tijorix
