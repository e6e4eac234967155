#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <compare>
#include <optional>

namespace tijorix {

// A local wall-clock moment with microsecond precision, as the books store it:
// "YYYY-MM-DDTHH:MM:SS.mmm", followed by three more digits when the
// microseconds are not zero. No zone suffix is ever written.
class Timestamp {
public:
    Timestamp() = default;
    // Microseconds since the Unix epoch.
    static Timestamp fromMicros(qint64 us) { Timestamp t; t.us_ = us; return t; }
    static Timestamp fromMillis(qint64 ms) { return fromMicros(ms * 1000); }
    static Timestamp fromDateTime(const QDateTime& dt);
    // Midnight local time of a date.
    static Timestamp fromDate(const QDate& d);

    qint64 micros() const { return us_; }
    qint64 millis() const;
    QDateTime toDateTime() const;  // local time, millisecond precision
    QDate date() const { return toDateTime().date(); }

    // The stored text form described above.
    QString toString() const;
    // The first ten characters of the text form.
    QString dateString() const { return toString().left(10); }

    // Strict parse. Accepts "YYYY-MM-DD", optionally followed by 'T' or ' ' and
    // "HH:MM", ":SS", and a fraction of 1 to 6 digits, optionally followed by
    // 'Z' or "+HH:MM"/"-HH:MM" (converted to local time). Anything else,
    // including out-of-range fields, gives no value.
    static std::optional<Timestamp> parse(const QString& text);

    auto operator<=>(const Timestamp&) const = default;

private:
    qint64 us_ = 0;
};

}  // namespace tijorix
