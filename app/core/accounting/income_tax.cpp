/*
 * Estimates a year's income tax from the turnover alone, under both regimes. estimateIncomeTax
 * derives a presumptive profit from turnover and sector, builds the old and new TaxRegimeRules for
 * the year asked, runs taxOn on each taxable income and names the cheaper regime. The new regime's
 * scales sit in one constant table searched by year, while the old regime has a single scale for
 * every year.
 */
#include "accounting/income_tax.h"

#include "accounting/report_period.h"
#include "foundation/money.h"

#include <cmath>

namespace tijorix {

namespace {

constexpr double kLakh = 100000;
// As the top band's limit it makes std::min in taxOn pick the income itself; a scale ending in a
// finite limit would leave the income above it untaxed.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// The new regime's scales as the Finance Acts set them, by the year the
// financial year starts in. Newest last.
struct YearRules {
    int fyStart;
    QList<TaxSlab> slabs;
    double rebateUpTo;
};

const QList<YearRules>& newRegimeYears() {
    static const QList<YearRules> years = {
        {2023, {{3 * kLakh, 0}, {6 * kLakh, 0.05}, {9 * kLakh, 0.10}, {12 * kLakh, 0.15}, {15 * kLakh, 0.20},
                {kNoLimit, 0.30}},
         7 * kLakh},
        {2024, {{3 * kLakh, 0}, {7 * kLakh, 0.05}, {10 * kLakh, 0.10}, {12 * kLakh, 0.15}, {15 * kLakh, 0.20},
                {kNoLimit, 0.30}},
         7 * kLakh},
        {2025, {{4 * kLakh, 0}, {8 * kLakh, 0.05}, {12 * kLakh, 0.10}, {16 * kLakh, 0.15}, {20 * kLakh, 0.20},
                {24 * kLakh, 0.25}, {kNoLimit, 0.30}},
         12 * kLakh},
    };
    return years;
}

// Keeps the last entry not after the year asked, so the table must stay in ascending order: 2024
// gives 2024, 2030 gives 2025, and 2020 matches nothing and stays on the first entry, 2023.
const YearRules& rulesFor(int fyStartYear) {
    const auto& years = newRegimeYears();
    const YearRules* best = &years.front();
    for (const YearRules& y : years)
        if (y.fyStart <= fyStartYear) best = &y;
    return *best;
}

}  // namespace

// With the 2025 scale an income of 12,10,000 gives 20,000 + 40,000 + 1,500 = 61,500; relief cuts
// that to the 10,000 above the rebate limit, and 4 % cess makes 10,400.
double TaxRegimeRules::taxOn(double taxableIncome) const {
    // Written as a negation so that NaN also ends here with 0.
    if (!(taxableIncome > 0)) return 0;
    double tax = 0;
    double lower = 0;
    for (const TaxSlab& s : slabs) {
        // Without this stop, a band starting above the income would add a negative amount.
        if (taxableIncome <= lower) break;
        tax += (std::min(taxableIncome, s.upTo) - lower) * s.rate;
        lower = s.upTo;
    }
    if (taxableIncome <= rebateUpTo) return 0;
    // Just above the rebate's limit the tax may not eat more than the
    // income above it.
    if (marginalRelief) tax = std::min(tax, taxableIncome - rebateUpTo);
    return std::round(tax * (1 + cessRate));
}

TaxRegimeRules newRegimeRules(int fyStartYear) {
    const YearRules& y = rulesFor(fyStartYear);
    TaxRegimeRules r;
    r.name = QStringLiteral("New Tax Regime (Section 115BAC)");
    r.financialYear = ReportPeriod::financialYearName(y.fyStart);
    r.slabs = y.slabs;
    r.rebateUpTo = y.rebateUpTo;
    r.marginalRelief = true;
    return r;
}

TaxRegimeRules oldRegimeRules(int fyStartYear) {
    // The old regime's scale for individuals below 60 has not changed in
    // the years known here; its rebate ends at 5 lakh without relief.
    TaxRegimeRules r;
    r.name = QStringLiteral("Old Tax Regime");
    // The name comes from the new regime's table, so both regimes carry the same year and
    // rulesYear holds for both.
    r.financialYear = ReportPeriod::financialYearName(rulesFor(fyStartYear).fyStart);
    r.slabs = {{2.5 * kLakh, 0}, {5 * kLakh, 0.05}, {10 * kLakh, 0.20}, {kNoLimit, 0.30}};
    r.rebateUpTo = 5 * kLakh;
    r.marginalRelief = false;
    return r;
}

IncomeTaxEstimate estimateIncomeTax(double turnover, BusinessSector sector, int fyStartYear) {
    IncomeTaxEstimate e;
    e.turnover = std::max(0.0, turnover);
    e.digitalReceipts = 0.75 * e.turnover;
    e.cashReceipts = 0.25 * e.turnover;
    e.professional = sector == BusinessSector::hospital;
    if (e.professional) {
        e.schemeHeading = QStringLiteral("Section 44ADA (Doctors, Medical Clinics & Professionals)");
        e.schemeNote = QStringLiteral("50% of gross receipts deemed as net professional income");
        e.presumptiveProfit = 0.5 * e.turnover;
    } else {
        e.schemeHeading = QStringLiteral("Section 44AD (Retail Kirana, Restaurant, Wholesale, Services)");
        e.schemeNote = QStringLiteral("6% on digital UPI receipts (") + money::inr(e.digitalReceipts, 0) +
                       QStringLiteral(") + 8% on cash receipts (") + money::inr(e.cashReceipts, 0) +
                       QLatin1Char(')');
        // A turnover of 10,00,000 gives 45,000 + 20,000 = 65,000.
        e.presumptiveProfit = 0.06 * e.digitalReceipts + 0.08 * e.cashReceipts;
    }
    const TaxRegimeRules oldRules = oldRegimeRules(fyStartYear);
    const TaxRegimeRules newRules = newRegimeRules(fyStartYear);
    e.oldTaxableIncome = std::max(0.0, e.presumptiveProfit - e.standardDeductions);
    e.oldTax = oldRules.taxOn(e.oldTaxableIncome);
    e.newTaxableIncome = e.presumptiveProfit;
    e.newTax = newRules.taxOn(e.newTaxableIncome);
    // Equal taxes, such as 0 under both, recommend the new regime.
    e.recommendation = e.newTax > e.oldTax ? oldRules.name : newRules.name;
    e.saving = std::round(std::abs(e.newTax - e.oldTax));
    e.rulesYear = newRules.financialYear;
    return e;
}

}  // namespace tijorix
