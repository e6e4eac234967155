#include "db/stored_time.h"

#include <QDateTime>

namespace tijorix {

namespace {

constexpr qint64 kHourMs = 3600 * 1000;
constexpr qint64 kDayMs = 24 * kHourMs;

bool digits(std::string_view s, size_t pos, size_t count, int& out) {
    int v = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        const char c = s[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (year
// 1 or later, as QDate counts them), without QDate's general conversion.
qint64 daysSinceEpoch(int year, int month, int day) {
    const qint64 y = year - (month <= 2 ? 1 : 0);
    const qint64 era = y / 400;
    const qint64 yearOfEra = y - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Local wall time minus UTC at a local moment, when Qt keeps that wall time
// as given (it is not in a gap of a zone change).
std::optional<qint64> offsetAt(const QDate& date, const QTime& time, qint64 wallMs) {
    const QDateTime dt(date, time);
    if (!dt.isValid() || dt.time() != time || dt.date() != date) return std::nullopt;
    return wallMs - dt.toMSecsSinceEpoch();
}

}  // namespace

std::optional<Timestamp> StoredTimeReader::read(std::string_view s) {
    lastWall_ = false;
    const auto slow = [&] { return Timestamp::parse(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()))); };
    int year, month, day, hour = 0, minute = 0, second = 0, milli = 0, micro = 0;
    if (s.size() == 10) {
        if (s[4] != '-' || s[7] != '-') return slow();
        if (!digits(s, 0, 4, year) || !digits(s, 5, 2, month) || !digits(s, 8, 2, day)) return slow();
    } else {
        if (s.size() != 23 && s.size() != 26) return slow();
        if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[19] != '.') return slow();
        if (!digits(s, 0, 4, year) || !digits(s, 5, 2, month) || !digits(s, 8, 2, day) || !digits(s, 11, 2, hour) ||
            !digits(s, 14, 2, minute) || !digits(s, 17, 2, second) || !digits(s, 20, 3, milli) ||
            (s.size() == 26 && !digits(s, 23, 3, micro)))
            return slow();
    }
    if (hour > 23 || minute > 59 || second > 59) return slow();
    // A date QDate does not accept (year 0, the 30th of February) is
    // Timestamp::parse's to refuse.
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 ||
        day > kMonthDays[month - 1] + (month == 2 && leapYear(year) ? 1 : 0))
        return slow();

    const qint64 days = daysSinceEpoch(year, month, day);
    const qint64 dayWallMs = days * kDayMs;
    const qint64 wallMs = dayWallMs + ((hour * 60 + minute) * 60 + second) * 1000 + milli;
    Span* span = &days_[static_cast<size_t>(days & 63)];
    if (span->key != days) {
        span->key = days;
        const QDate date(year, month, day);
        const auto first = offsetAt(date, QTime(0, 0), dayWallMs);
        const auto last = offsetAt(date, QTime(23, 59, 59, 999), dayWallMs + kDayMs - 1);
        span->uniform = first && last && *first == *last;
        span->offsetMs = first.value_or(0);
    }
    if (!span->uniform) {
        // A day with a zone change: its hours one by one.
        const qint64 key = days * 24 + hour;
        span = &hours_[static_cast<size_t>(key & 31)];
        if (span->key != key) {
            span->key = key;
            const QDate date(year, month, day);
            const qint64 hourWallMs = dayWallMs + hour * kHourMs;
            const auto first = offsetAt(date, QTime(hour, 0), hourWallMs);
            const auto last = offsetAt(date, QTime(hour, 59, 59, 999), hourWallMs + kHourMs - 1);
            span->uniform = first && last && *first == *last;
            span->offsetMs = first.value_or(0);
        }
        if (!span->uniform) return slow();
    }
    lastWall_ = true;
    return Timestamp::fromMicros((wallMs - span->offsetMs) * 1000 + micro);
}

}  // namespace tijorix
