#pragma once

#include "records/business.h"
#include "records/party.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace tijorix {

class DbService;

// The day's figures of the closing summary: what was sold, spent and earned
// on one local date, and what customers owe now.
struct DailyFigures {
    QString businessName;  // "Meri Dukaan" when no business is loaded
    QDate day;
    double sales = 0;      // sale entries of the day; payments received are not sales
    double expenses = 0;   // expense entries of the day; payments to suppliers are not expenses
    double purchases = 0;  // goods bought that day
    double profit = 0;     // sales - expenses - purchases
    double udhaar = 0;     // what customers owe, summed over those who owe
};

// The one-tap daily closing summary: the day's figures, the question sent to
// the assistant, the one-line context it answers from (its figures are what
// the offline report shows), and the cleaning of the answer.
class DailySummary {
public:
    // The day's ledger sums in SQL (the per-day totals of the entries, the same
    // sums the dashboard's "today" shows) and the customers' dues. Throws
    // DbError when the file cannot be read.
    static DailyFigures figures(DbService& db, const std::optional<Business>& business,
                                const QList<Customer>& customers, const QDate& day);

    // "Business: <name>\nTotal Sales: ₹…\nTotal Expenses: ₹…\nNet Profit: ₹…\n
    // Pending Udhaar: ₹…\nGenerate a crisp, …" with amounts in Indian grouping.
    static QString question(const DailyFigures& f);
    // One line naming the shop, the day and the four figures.
    static QString storeContext(const DailyFigures& f);
    // The answer as shown: fences and a JSON object's braces taken away, and the
    // fixed summary of the figures when nothing is left.
    static QString formatSummaryText(const QString& raw, const DailyFigures& f);
    static QString fallbackText(const DailyFigures& f);

    static QString shareSubject() { return QStringLiteral("Daily Tijorix Business Summary"); }
    static QString defaultShopName() { return QStringLiteral("Meri Dukaan"); }
};

}  // namespace tijorix
