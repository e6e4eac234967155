/*
 * Turns the application state into the numbers, texts and chart series that the dashboards show.
 * It only reads the state, and the formatting helpers depend on nothing but their arguments.
 */
#include "dashboard/dashboard_figures.h"

#include "state/app_state.h"
#include "foundation/money.h"
#include "parties/amount_owed.h"

#include <algorithm>
#include <cmath>
#include <QLocale>

namespace tijorix::ui {

DashboardFigures DashboardFigures::from(const AppState& state) {
    DashboardFigures f;
    // Without loaded stats the four totals keep their default of 0.
    if (const auto& s = state.stats()) {
        f.sales = s->totalSales;
        f.expenses = s->totalExpenses;
        f.profit = s->profit;
        f.gst = s->gstPayable;
    }
    const PeriodFigures& period = state.periodFigures();
    f.today = period.ledgerToday;
    f.month = period.ledgerMonth;
    f.lastMonth = period.ledgerLastMonth;
    for (const Customer& c : state.customers()) {
        // Customers who owe nothing add neither to the sum nor to the count, so an advance can't
        // reduce what others owe.
        if (const double owed = parties::amountOwed(c.balance); owed > 0) {
            f.dues += owed;
            ++f.debtors;
        }
    }
    const bool anyFigure = f.sales != 0 || f.expenses != 0 || f.profit != 0 || f.gst != 0;
    f.empty = !anyFigure && state.recentEntries().isEmpty() && state.customers().isEmpty() &&
              state.items().isEmpty() && state.invoices().isEmpty();
    return f;
}

double DashboardFigures::chartMax() const {
    // The factor leaves room above the tallest bar: sales of 1000 as the largest value give 1300.
    // The floor of 100 keeps the range above zero for an empty shop.
    return 1.3 * std::max({100.0, sales, expenses, shownProfit()});
}

QString DashboardFigures::masked() { return QStringLiteral("₹ •••••"); }

QString DashboardFigures::formatAmount(double amount, bool privacy) {
    if (privacy) return masked();
    return money::inr(amount, 0);
}

QString DashboardFigures::trendText(double thisMonth, double lastMonth) {
    const auto change = PeriodFigures::changePercent(thisMonth, lastMonth);
    if (!change) return {};
    const QString digits = money::grouped(std::abs(*change), 1);
    // A change that rounds to zero is shown without a sign, so -0.04 reads "0.0%" and not "-0.0%".
    if (digits == QStringLiteral("0.0")) return QStringLiteral("0.0%");
    return (*change > 0 ? QStringLiteral("+") : QStringLiteral("-")) + digits + QStringLiteral("%");
}

DashboardFigures::Series DashboardFigures::salesSeries(const AppState& state, int period, const QDate& today) {
    Series s;
    const QLocale en(QLocale::English, QLocale::India);
    QDate first = today;
    int buckets = 24;
    if (period == 1) first = today.addDays(-6);
    else if (period == 2) first = today.addDays(-29);
    else if (period == 3) first = QDate(today.year(), today.month(), 1);
    // Both end days count, hence the + 1. For period 3 on the 14th, daysTo gives 13 and the chart
    // gets 14 buckets.
    if (period != 0) buckets = static_cast<int>(first.daysTo(today)) + 1;

    // The state's trend is read with the rest of the shop on every refresh;
    // the chart only picks its period out of it.
    const SalesTrend& trend = state.salesTrend();
    QList<double> sums(buckets, 0.0);
    for (int i = 0; i < buckets; ++i) {
        SalesBucket b;
        if (period == 0) {
            // Hourly sums count only if they were gathered for the requested day. After midnight,
            // yesterday's hours would otherwise appear as today's; the buckets stay at 0 instead.
            if (trend.today == today && i < trend.hours.size()) b = trend.hours.at(i);
        } else {
            b = trend.day(first.addDays(i));
        }
        sums[i] = b.total;
        s.total += b.total;
        s.orders += b.count;
    }
    for (int i = 0; i < buckets; ++i) {
        s.points << QPointF(i, sums[i]);
        if (period == 0) {
            // Hours 0 and 12 both read 12 on a 12-hour clock, and hour 15 becomes "3 PM".
            const int h12 = i % 12 == 0 ? 12 : i % 12;
            s.labels << QStringLiteral("%1 %2").arg(h12).arg(i < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
        } else {
            s.labels << en.toString(first.addDays(i), QStringLiteral("d MMM"));
        }
    }
    return s;
}

QString DashboardFigures::entryTag(EntryType type) {
    switch (type) {
    case EntryType::sale: return QStringLiteral("SALE");
    case EntryType::expense: return QStringLiteral("EXPENSE");
    case EntryType::purchase: return QStringLiteral("PURCHASE");
    case EntryType::inventoryAdd: return QStringLiteral("STOCK IN");
    case EntryType::stockUpdate: return QStringLiteral("STOCK ADJ");
    case EntryType::paymentReceived: return QStringLiteral("PAYMENT IN");
    }
    return {};
}

bool DashboardFigures::isMoneyIn(EntryType type) {
    return type == EntryType::sale || type == EntryType::paymentReceived;
}

}  // namespace tijorix::ui
