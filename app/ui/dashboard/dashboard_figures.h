#pragma once

#include "records/enums.h"
#include "records/period_figures.h"

#include <QDate>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace tijorix {
class AppState;
}

namespace tijorix::ui {

// The dashboard's figures, read from the application state once per rebuild
// so both layouts (compact and executive) show the same numbers.
struct DashboardFigures {
    static constexpr double kSampleSales = 236950;
    static constexpr double kSampleExpenses = 48320;
    static constexpr double kSampleProfit = 188630;
    static constexpr double kSampleGst = 36000;

    double sales = 0;     // all-time sales, 0 when nothing is loaded
    double expenses = 0;  // all-time expenses
    double profit = 0;    // sales - expenses - purchases; may be negative
    double gst = 0;       // GST over all invoices
    // Today, this month so far and the same days of last month, summed in
    // SQL by the state (never from the entries held in memory).
    LedgerTotals today;
    LedgerTotals month;
    LedgerTotals lastMonth;
    double dues = 0;      // sum of positive customer balances
    int debtors = 0;      // customers with a balance above 0
    // True while the shop has nothing at all: no figures, entries, customers,
    // items or invoices. Only then may the executive layout show sample content.
    bool empty = true;

    static DashboardFigures from(const AppState& state);

    // Profit as the compact layout shows it: a loss reads 0.
    double shownProfit() const { return profit > 0 ? profit : 0; }
    // 1.3 x the largest of 100, sales, expenses and shown profit.
    double chartMax() const;

    // "₹" and whole rupees in Indian grouping ("₹13" for 12.6, "₹1,24,811",
    // "-₹250" for a loss); "₹ •••••" in privacy mode.
    static QString formatAmount(double amount, bool privacy);
    static QString masked();
    // A month-on-month change as a chip shows it ("+12.4%", "-3.0%"): this
    // month so far against the same days of last month. Empty when last month
    // has nothing to compare with (a new shop shows no trend).
    static QString trendText(double thisMonth, double lastMonth);

    // Sum of sale entries by bucket for the executive chart.
    // period 0: today by hour (0..23); 1: last 7 days; 2: last 30 days;
    // 3: this month from day 1 to today. Points are (bucket index, sales).
    struct Series {
        QList<QPointF> points;
        QStringList labels;  // one label per bucket
        double total = 0;
        int orders = 0;
    };
    static Series salesSeries(const AppState& state, int period, const QDate& today);

    // Short name of an entry type as the ledger lists show it ("SALE", "STOCK IN").
    static QString entryTag(EntryType type);
    static bool isMoneyIn(EntryType type);
};

}  // namespace tijorix::ui
