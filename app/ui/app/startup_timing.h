#pragma once

#include <QtGlobal>

namespace tijorix::ui {

// How long a start took, for measuring it: milliseconds since the program
// was loaded, and, when the environment variable TIJORIX_STARTUP_TIMING is
// set, one line on standard error per moment reported ("startup: first
// paint 84 ms"). bench/startup_bench.sh reads those lines.
class StartupTiming {
public:
    static bool enabled();
    static qint64 elapsedMs();
    // Writes "startup: <what> <ms> ms" once per `what` (when enabled).
    static void report(const char* what);
};

}  // namespace tijorix::ui
