#pragma once

#include "foundation/timestamp.h"

#include <array>
#include <optional>
#include <string_view>

namespace tijorix {

// Reads the time stamps a list of rows carries, with the same results as
// Timestamp::parse. The app stores "yyyy-MM-ddTHH:mm:ss.zzz" (and three more
// digits when there are microseconds) in local time; for that shape the
// offset from UTC is looked up once per local day when the whole day has one
// offset (its first and last millisecond agree), else once per local hour of
// that day, instead of building a local QDateTime per row. Anything else
// (other shapes, an hour with a zone change inside) goes to Timestamp::parse.
// A day alone ("yyyy-MM-dd", as invoice dates are kept) reads as its local
// midnight, the same way.
// One reader per list: it remembers the last days (and, on days with a zone
// change, the last hours) it looked up, so that rows spread over a few weeks,
// and the two columns of a row (a day and a time), share their look-ups.
class StoredTimeReader {
public:
    std::optional<Timestamp> read(std::string_view utf8);
    // Whether the last read took the stored wall time as it is (not through
    // Timestamp::parse): its local date is then the text's first ten
    // characters.
    bool lastReadWasWallTime() const { return lastWall_; }

private:
    struct Span {
        qint64 key = -1;       // local days since the epoch (hours: * 24 + hour), or -1
        qint64 offsetMs = 0;   // local wall time minus UTC within the span
        bool uniform = false;  // whether the span has one offset throughout
    };
    std::array<Span, 64> days_;   // by key modulo 64
    std::array<Span, 32> hours_;  // hours of days that are not uniform, by key modulo 32
    bool lastWall_ = false;
};

}  // namespace tijorix
