#pragma once

#include "records/enums.h"

#include <QList>
#include <QString>
#include <limits>

namespace tijorix {

// One band of a tax scale: income above the previous band's limit and up to
// `upTo` is taxed at `rate` (0.05 for 5 %).
struct TaxSlab {
    double upTo = std::numeric_limits<double>::infinity();
    double rate = 0;
};

// The rules of one regime in one financial year: the scale, the rebate of
// section 87A (no tax at all up to `rebateUpTo` of taxable income) and
// whether marginal relief applies just above it (the tax never exceeds the
// income above that limit), and the health and education cess on the tax.
struct TaxRegimeRules {
    QString name;           // "New Tax Regime (Section 115BAC)" / "Old Tax Regime"
    QString financialYear;  // whose rules these are: "2025-26"
    QList<TaxSlab> slabs;
    double rebateUpTo = 0;
    bool marginalRelief = false;
    double cessRate = 0.04;

    // Tax with rebate, relief and cess, in whole rupees; 0 for income <= 0.
    double taxOn(double taxableIncome) const;
};

// The rules known for a financial year (by the year it starts in). A year
// after the last one known uses the last one known (financialYear says
// which); a year before the first uses the first.
TaxRegimeRules newRegimeRules(int fyStartYear);
TaxRegimeRules oldRegimeRules(int fyStartYear);

// The income-tax estimate under the presumptive schemes: section 44ADA for
// professionals (clinics: half of the receipts is the income), section 44AD
// for every other business (6 % of the 75 % taken digitally plus 8 % of
// the 25 % taken in cash), both regimes compared.
struct IncomeTaxEstimate {
    double turnover = 0;
    bool professional = false;  // 44ADA
    QString schemeHeading;
    QString schemeNote;
    double digitalReceipts = 0;  // 75 % of the turnover
    double cashReceipts = 0;     // 25 %
    double presumptiveProfit = 0;
    double standardDeductions = 150000;  // 80C / 80D, old regime only
    double oldTaxableIncome = 0;
    double oldTax = 0;
    double newTaxableIncome = 0;
    double newTax = 0;
    QString recommendation;
    double saving = 0;
    QString rulesYear;  // the financial year whose rules were used
};

IncomeTaxEstimate estimateIncomeTax(double turnover, BusinessSector sector, int fyStartYear);

}  // namespace tijorix
