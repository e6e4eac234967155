/*
 * Converts between microseconds since the Unix epoch and local date-time text. QDateTime does the
 * calendar and zone work but holds only milliseconds, so toString() and parse() carry the finer
 * digits beside it and join them at the end. parse() walks the text once with a moving position,
 * and each optional part must leave that position where the next one starts.
 */
#include "foundation/timestamp.h"

#include <QTimeZone>

namespace tijorix {

namespace {

// Rounds down, where C++ division rounds towards zero. For -1 microsecond, -1 / 1000 is 0, but the
// floor is -1; millis() is then -1 and the rest is -1 + 1000 = 999, so the rest is never negative
// before 1970.
qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool readDigits(const QString& s, int pos, int count, int& out) {
    // Checks the length itself, so callers may pass a position near or past the end. `out` changes
    // only on success.
    if (pos + count > s.size()) return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = s.at(pos + i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        v = v * 10 + (c.unicode() - '0');
    }
    out = v;
    return true;
}

}  // namespace

Timestamp Timestamp::fromDateTime(const QDateTime& dt) {
    return fromMicros(dt.toMSecsSinceEpoch() * 1000);
}

Timestamp Timestamp::fromDate(const QDate& d) {
    return fromDateTime(QDateTime(d, QTime(0, 0)));
}

qint64 Timestamp::millis() const { return floorDiv(us_, 1000); }

QDateTime Timestamp::toDateTime() const {
    return QDateTime::fromMSecsSinceEpoch(millis());
}

QString Timestamp::toString() const {
    const QDateTime dt = toDateTime();
    const qint64 subMicros = us_ - millis() * 1000;  // 0..999
    const QDate d = dt.date();
    if (dt.isValid() && d.year() >= 1000 && d.year() <= 9999) {
        // Four-digit years: the fields written straight into the text
        // instead of through QDateTime's format interpreter.
        const QTime t = dt.time();
        // 23 characters up to the milliseconds plus 3 for microseconds. There is no terminating
        // zero, so the length is passed on below.
        char text[26];
        const auto put = [&text](int at, int value, int width) {
            // Fills from the right and pads with zeros: value 7 in width 2 gives "07".
            for (int i = at + width - 1; i >= at; --i, value /= 10) text[i] = static_cast<char>('0' + value % 10);
        };
        put(0, d.year(), 4);
        text[4] = '-';
        put(5, d.month(), 2);
        text[7] = '-';
        put(8, d.day(), 2);
        text[10] = 'T';
        put(11, t.hour(), 2);
        text[13] = ':';
        put(14, t.minute(), 2);
        text[16] = ':';
        put(17, t.second(), 2);
        text[19] = '.';
        put(20, t.msec(), 3);
        if (subMicros != 0) put(23, static_cast<int>(subMicros), 3);
        return QString::fromLatin1(text, subMicros != 0 ? 26 : 23);
    }
    QString s = dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (subMicros != 0) s += QStringLiteral("%1").arg(subMicros, 3, 10, QLatin1Char('0'));
    return s;
}

std::optional<Timestamp> Timestamp::parse(const QString& raw) {
    const QString s = raw;
    int year = 0, month = 0, day = 0;
    // The length test stands before the first at(), which must not be called past the end.
    if (!readDigits(s, 0, 4, year) || s.size() < 10 || s.at(4) != QLatin1Char('-') ||
        !readDigits(s, 5, 2, month) || s.at(7) != QLatin1Char('-') || !readDigits(s, 8, 2, day))
        return std::nullopt;
    const QDate date(year, month, day);
    // Refuses days the calendar lacks, such as 30 February.
    if (!date.isValid()) return std::nullopt;

    int pos = 10;
    int hour = 0, minute = 0, second = 0;
    qint64 fracMicros = 0;
    if (pos < s.size() && (s.at(pos) == QLatin1Char('T') || s.at(pos) == QLatin1Char(' '))) {
        ++pos;
        if (!readDigits(s, pos, 2, hour) || pos + 2 >= s.size() || s.at(pos + 2) != QLatin1Char(':') ||
            !readDigits(s, pos + 3, 2, minute))
            return std::nullopt;
        pos += 5;
        if (pos < s.size() && s.at(pos) == QLatin1Char(':')) {
            if (!readDigits(s, pos + 1, 2, second)) return std::nullopt;
            pos += 3;
            if (pos < s.size() && (s.at(pos) == QLatin1Char('.') || s.at(pos) == QLatin1Char(','))) {
                ++pos;
                int digits = 0;
                qint64 v = 0;
                while (pos < s.size() && s.at(pos).isDigit() && s.at(pos).unicode() < 128) {
                    // A seventh digit is refused, not rounded away.
                    if (digits >= 6) return std::nullopt;
                    v = v * 10 + (s.at(pos).unicode() - '0');
                    ++digits;
                    ++pos;
                }
                if (digits == 0) return std::nullopt;
                // Scales the fraction to microseconds: ".5" reads as 5 and five more zeros make it
                // 500000.
                for (int i = digits; i < 6; ++i) v *= 10;
                fracMicros = v;
            }
        }
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    } else if (pos != s.size()) {
        // After a bare date nothing may follow, so a zone is accepted only behind a time.
        return std::nullopt;
    }

    // Optional zone designator: convert to local time.
    std::optional<int> offsetSeconds;
    if (pos < s.size()) {
        const QChar c = s.at(pos);
        if (c == QLatin1Char('Z') && pos + 1 == s.size()) {
            offsetSeconds = 0;
            pos += 1;
        } else if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            int oh = 0, om = 0;
            if (!readDigits(s, pos + 1, 2, oh)) return std::nullopt;
            int next = pos + 3;
            // The colon is optional: "+05:30" and "+0530" both read as 19800 seconds.
            if (next < s.size() && s.at(next) == QLatin1Char(':')) ++next;
            if (!readDigits(s, next, 2, om)) return std::nullopt;
            if (next + 2 != s.size() || oh > 23 || om > 59) return std::nullopt;
            offsetSeconds = (oh * 3600 + om * 60) * (c == QLatin1Char('-') ? -1 : 1);
            pos = s.size();
        } else {
            return std::nullopt;
        }
    }
    if (pos != s.size()) return std::nullopt;

    const QTime time(hour, minute, second);
    QDateTime dt = offsetSeconds
        ? QDateTime(date, time, QTimeZone(*offsetSeconds))
        : QDateTime(date, time);
    // Also catches an offset that passed the field checks but lies beyond what QTimeZone accepts.
    if (!dt.isValid()) return std::nullopt;
    // A zone offset can carry a time across the year 9999 or before year 1 in
    // local time, where the stored four-digit text form cannot follow.
    const int localYear = dt.toLocalTime().date().year();
    if (localYear < 1 || localYear > 9999) return std::nullopt;
    // The QTime was built from whole seconds, so the full fraction, milliseconds included, is
    // added here once.
    return fromMicros(dt.toMSecsSinceEpoch() * 1000 + fracMicros);
}

}  // namespace tijorix
