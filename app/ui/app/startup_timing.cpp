/*
 * Measures time from program load with one static timer and prints each named moment once, if
 * enabled.
 */
#include "app/startup_timing.h"

#include <QElapsedTimer>
#include <QSet>
#include <QByteArray>
#include <cstdio>

namespace tijorix::ui {

namespace {

// Started while the program is being loaded, before main() runs.
const QElapsedTimer& sinceLoad() {
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
// Initialising this constant calls sinceLoad() early. Without it the timer would start at the
// first measurement instead.
[[maybe_unused]] const bool kStarted = (sinceLoad(), true);

}  // namespace

bool StartupTiming::enabled() {
    static const bool on = !qEnvironmentVariableIsEmpty("TIJORIX_STARTUP_TIMING");
    return on;
}

qint64 StartupTiming::elapsedMs() { return sinceLoad().elapsed(); }

void StartupTiming::report(const char* what) {
    static QSet<QByteArray> reported;
    if (!enabled() || reported.contains(what)) return;
    // Stored as a QByteArray, so equal texts match even from different pointers.
    reported.insert(what);
    std::fprintf(stderr, "startup: %s %lld ms\n", what, static_cast<long long>(elapsedMs()));
    std::fflush(stderr);
}

}  // namespace tijorix::ui
