/*
 * Scores a shop from five figures and derives a credit band, a rate and a limit from the score.
 * The factsOf() overloads gather the figures, either from lists in memory or by SQL, and assess()
 * does all the scoring, so both sources follow the same rules. quote() stands apart: it prices a
 * loan from the amount, rate and tenure it is given and does not check them against an assessment.
 */
#include "credit/credit_underwriting_service.h"

#include "db/db_service.h"
#include "db/sqlite_connection.h"
#include "state/app_state.h"

#include <algorithm>

namespace tijorix {

namespace {

// The bounds are exclusive: sales of exactly 500000 earn 250 points, not 300.
int salesPoints(double sales) {
    if (sales > 500000) return 300;
    if (sales > 200000) return 250;
    if (sales > 50000) return 200;
    if (sales > 10000) return 150;
    return 100;
}

// Rates the share of sales still owed: 60000 owed on sales of 300000 is 0.2 and earns 160. Without
// sales there is no ratio to divide out, so a fixed 180 is given; the negated test sends NaN the
// same way.
int recoveryPoints(double sales, double receivables) {
    if (!(sales > 0)) return 180;
    const double ratio = receivables / sales;
    if (ratio < 0.15) return 200;
    if (ratio < 0.35) return 160;
    return 110;
}

struct Band {
    int from;
    const char* band;
    double rate;
    const char* advice;
};

// Highest band first.
constexpr Band kBands[] = {
    {780, "AAA (Prime MSME)", 0.99, "Outstanding Cashflow & Credit Recovery. Eligible for lowest interest rates."},
    {700, "AA (Strong MSME)", 1.25, "Consistent Daily Ledger Activity. Fast 24-hr instant loan disbursement."},
    {600, "A (Satisfactory)", 1.65, "Moderate business volume. Standard micro-loan terms apply."},
    {0, "B (Building Credit)", 2.1,
     "Increase daily sales recordings and recover pending udhaar to boost score."},
};

}  // namespace

// Example: sales 300000, 5 entries, 60000 owed, 3 customers and 4 items give 250 + 155 + 160 + 102
// = 667, which is band A with a limit of 360000.
CreditAssessment CreditUnderwritingService::assess(const CreditFacts& f) {
    CreditAssessment a;
    const double sales = f.totalSales;
    a.salesPoints = salesPoints(sales);
    // The cap is reached at 12 entries (80 + 180 = 260, cut to 250); negative counts are taken as
    // 0.
    a.activityPoints = std::min(250, 80 + 15 * std::max(0, f.recentEntries));
    a.recoveryPoints = recoveryPoints(sales, f.receivables);
    a.networkPoints = std::min(150, 50 + 12 * std::max(0, f.customers) + 4 * std::max(0, f.items));
    // The parts add up to between 340 and 900, so these bounds take effect only if the point rules
    // change.
    a.score = std::clamp(a.salesPoints + a.activityPoints + a.recoveryPoints + a.networkPoints, 300, 900);

    const double base = std::clamp(1.2 * sales, 50000.0, 1000000.0);
    // These steps are separate from the band bounds: a score of 760 is still band AA but already
    // gets the raised limit. There the lower bound can apply too: sales of 52000 give a base of
    // 62400, times 1.5 is 93600, raised to 100000.
    if (a.score <= 599)
        a.eligibleLimit = 35000;
    else if (a.score <= 750)
        a.eligibleLimit = base;
    else
        a.eligibleLimit = std::clamp(1.5 * base, 100000.0, 1000000.0);

    // Takes the first band whose lower bound is met, which is why the table must run from high to
    // low. The last one starts at 0, so a band is always found.
    for (const Band& b : kBands) {
        if (a.score < b.from) continue;
        a.band = QString::fromUtf8(b.band);
        a.monthlyRatePercent = b.rate;
        a.advice = QString::fromUtf8(b.advice);
        break;
    }
    return a;
}

CreditFacts CreditUnderwritingService::factsOf(const QList<Customer>& customers,
                                              const QList<LedgerEntry>& recentEntries, const QList<Item>& items,
                                              const std::optional<DashboardStats>& stats) {
    CreditFacts f;
    f.totalSales = stats ? stats->totalSales : 0.0;
    // Cut to the same window as the SQL overload, so a longer list in memory does not give a
    // different count.
    f.recentEntries = static_cast<int>(std::min<qsizetype>(recentEntries.size(), kRecentEntryWindow));
    // Negative balances are skipped, not netted: 500 and -200 count as 500 owed.
    for (const Customer& c : customers)
        if (c.balance > 0) f.receivables += c.balance;
    f.customers = static_cast<int>(customers.size());
    f.items = static_cast<int>(items.size());
    return f;
}

CreditFacts CreditUnderwritingService::factsOf(const AppState& state) {
    return factsOf(state.customers(), state.recentEntries(), state.items(), state.stats());
}

CreditAssessment CreditUnderwritingService::assessMerchantCredit(const QList<Customer>& customers,
                                                                 const QList<LedgerEntry>& recentEntries,
                                                                 const QList<Item>& items,
                                                                 const std::optional<DashboardStats>& stats) {
    return assess(factsOf(customers, recentEntries, items, stats));
}

CreditFacts CreditUnderwritingService::factsOf(DbService& db, const QString& businessId) {
    CreditFacts f;
    f.totalSales = db.getStats(businessId).totalSales;
    // The inner LIMIT stops the entry count at the window; no ordering is needed, since only the
    // number of rows matters. COALESCE turns the NULL that SUM gives for no rows into 0.
    Query q = db.connection().query(
        QStringLiteral("creditFacts"),
        "SELECT (SELECT COUNT(*) FROM (SELECT 1 FROM entries WHERE business_id = ?1 LIMIT ?2)), "
        "(SELECT COALESCE(SUM(balance), 0) FROM customers WHERE business_id = ?1 AND balance > 0), "
        "(SELECT COUNT(*) FROM customers WHERE business_id = ?1), "
        "(SELECT COUNT(*) FROM items WHERE business_id = ?1)");
    q.bind(1, businessId).bind(2, qint64(kRecentEntryWindow));
    if (q.next()) {
        f.recentEntries = static_cast<int>(q.int64(0));
        f.receivables = q.real(1);
        f.customers = static_cast<int>(q.int64(2));
        f.items = static_cast<int>(q.int64(3));
    }
    return f;
}

// Interest is charged on the full amount for each month: 100000 at 1.25 percent over 12 months
// repays 115000, about 9583 a month or 319 a day.
LoanQuote CreditUnderwritingService::quote(double amount, double monthlyRatePercent, int tenureMonths) {
    LoanQuote q;
    q.amount = amount;
    // A tenure below 1 counts as one month, which also keeps the divisions below from dividing by
    // zero.
    const int months = std::max(1, tenureMonths);
    q.totalRepayable = amount + amount * monthlyRatePercent / 100.0 * months;
    q.monthlyEmi = q.totalRepayable / months;
    q.dailyCollection = q.totalRepayable / (months * 30);
    return q;
}

}  // namespace tijorix
