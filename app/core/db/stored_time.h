#pragma once

#include "foundation/timestamp.h"

#include <array>
#include <optional>
#include <string_view>

namespace tijorix {

// Reads the time stamps a list of rows carries, with the same results as
// Timestamp::parse. The app stores "yyyy-MM-ddTHH:mm:ss.zzz" (and three more
// digits when there are microseconds) in local time; for that shape the
// offset from UTC is looked up once per local hour, when the whole hour has
// one offset, instead of building a local QDateTime per row. Anything else
// (other shapes, an hour with a zone change inside) goes to Timestamp::parse.
// A day alone ("yyyy-MM-dd", as invoice dates are kept) reads as its local
// midnight, the same way.
// One reader per list: it remembers the last hours it looked up (a few dozen,
// so that two columns of a row, a day and a time, do not push each other out).
class StoredTimeReader {
public:
    std::optional<Timestamp> read(std::string_view utf8);
    // Whether the last read took the stored wall time as it is (not through
    // Timestamp::parse): its local date is then the text's first ten
    // characters.
    bool lastReadWasWallTime() const { return lastWall_; }

private:
    struct Hour {
        qint64 key = -1;       // local days since the epoch * 24 + hour, or -1
        qint64 offsetMs = 0;   // local wall time minus UTC within that hour
        bool uniform = false;  // whether the hour has one offset throughout
    };
    std::array<Hour, 64> hours_;  // by key modulo 64
    bool lastWall_ = false;
};

}  // namespace tijorix
