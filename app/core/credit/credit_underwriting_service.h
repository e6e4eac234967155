#pragma once

#include "records/item.h"
#include "records/ledger_entry.h"
#include "records/notices.h"
#include "records/party.h"

#include <QList>
#include <QString>
#include <optional>

namespace tijorix {

class AppState;
class DbService;

// An indicative cash-flow readiness score from the shop's own books, the
// working-capital limit and flat monthly rate that follow from it. It is not
// a bureau score and no lender is asked.
struct CreditAssessment {
    int score = 300;  // 300 to 900
    QString band;     // "AA (Strong MSME)"
    QString advice;
    double eligibleLimit = 0;
    double monthlyRatePercent = 0;
    // The four parts of the score before it is limited to 300..900.
    int salesPoints = 0;
    int activityPoints = 0;
    int recoveryPoints = 0;
    int networkPoints = 0;

    // The first word of the band: "AAA", "AA", "A" or "B".
    QString badge() const { return band.section(QLatin1Char(' '), 0, 0); }
};

// What the score is made from.
struct CreditFacts {
    double totalSales = 0;    // all-time sales of the dashboard (0 without figures)
    int recentEntries = 0;    // entries among the newest 100
    double receivables = 0;   // what customers owe (balances above 0 only)
    int customers = 0;
    int items = 0;
};

// A flat-interest loan: the total repaid, the monthly instalment and the daily
// collection over 30-day months.
struct LoanQuote {
    double amount = 0;
    double totalRepayable = 0;
    double monthlyEmi = 0;
    double dailyCollection = 0;
};

// Stateless rules.
class CreditUnderwritingService {
public:
    static constexpr int kRecentEntryWindow = 100;

    static CreditAssessment assess(const CreditFacts& facts);
    // The figures as the application state holds them (customers, the newest
    // entries, items, the dashboard's figures when read).
    static CreditAssessment assessMerchantCredit(const QList<Customer>& customers,
                                                 const QList<LedgerEntry>& recentEntries, const QList<Item>& items,
                                                 const std::optional<DashboardStats>& stats);
    static CreditFacts factsOf(const QList<Customer>& customers, const QList<LedgerEntry>& recentEntries,
                               const QList<Item>& items, const std::optional<DashboardStats>& stats);
    static CreditFacts factsOf(const AppState& state);
    // The same figures read in SQL for one business; DbError on failure.
    static CreditFacts factsOf(DbService& db, const QString& businessId);

    static LoanQuote quote(double amount, double monthlyRatePercent, int tenureMonths);
};

}  // namespace tijorix
