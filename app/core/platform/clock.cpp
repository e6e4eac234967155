/*
 * Reads the system's wall clock in microseconds; it can jump when the system time is changed.
 */
#include "platform/clock.h"

#include <chrono>

namespace tijorix {

Timestamp SystemClock::now() const {
    using namespace std::chrono;
    return Timestamp::fromMicros(
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace tijorix
