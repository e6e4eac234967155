#pragma once

#include "foundation/timestamp.h"

namespace tijorix {

// The one source of "now" for the books. Tests and demos fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Timestamp now() const = 0;
    // True for a clock that does not follow real time (--now, tests).
    virtual bool isFixed() const { return false; }
};

class SystemClock final : public Clock {
public:
    Timestamp now() const override;
};

// Always answers the same moment (set by TIJORIX_NOW / --now, or by tests).
class FixedClock final : public Clock {
public:
    explicit FixedClock(Timestamp t) : t_(t) {}
    Timestamp now() const override { return t_; }
    bool isFixed() const override { return true; }
    void set(Timestamp t) { t_ = t; }
    void advanceMillis(qint64 ms) { t_ = Timestamp::fromMicros(t_.micros() + ms * 1000); }

private:
    Timestamp t_;
};

}  // namespace tijorix
