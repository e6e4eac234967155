#include "db/stored_time.h"

#include <QDateTime>

namespace tijorix {

namespace {

constexpr qint64 kUnixEpochJulianDay = 2440588;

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
    const QDate date(year, month, day);
    if (!date.isValid()) return slow();

    const qint64 days = date.toJulianDay() - kUnixEpochJulianDay;
    const qint64 key = days * 24 + hour;
    const qint64 hourWallMs = key * 3600 * 1000;
    Hour& h = hours_[static_cast<size_t>(key & 63)];
    if (h.key != key) {
        h.key = key;
        const auto first = offsetAt(date, QTime(hour, 0, 0), hourWallMs);
        const auto last = offsetAt(date, QTime(hour, 59, 59, 999), hourWallMs + 3599999);
        h.uniform = first && last && *first == *last;
        h.offsetMs = first.value_or(0);
    }
    if (!h.uniform) return slow();
    const qint64 wallMs = hourWallMs + (minute * 60 + second) * 1000 + milli;
    lastWall_ = true;
    return Timestamp::fromMicros((wallMs - h.offsetMs) * 1000 + micro);
}

}  // namespace tijorix
