#include "records/period_figures.h"

#include <algorithm>

namespace tijorix {

QDate PeriodFigures::monthStart(const QDate& today) { return QDate(today.year(), today.month(), 1); }

QDate PeriodFigures::lastMonthStart(const QDate& today) { return monthStart(today).addMonths(-1); }

QDate PeriodFigures::lastMonthEnd(const QDate& today) {
    // Up to today's day of the month, or the whole month when it is shorter
    // (31 March compares with all of February).
    const QDate first = lastMonthStart(today);
    const int day = std::min(today.day(), first.daysInMonth());
    return QDate(first.year(), first.month(), day).addDays(1);
}

std::optional<double> PeriodFigures::changePercent(double current, double previous) {
    if (!(previous > 0.005)) return std::nullopt;
    return (current - previous) / previous * 100.0;
}

}  // namespace tijorix
