// The start-up load of the application state on generated shops (run by the
// main of app_state_bench.cpp, same shops):
//   - all of it on the GUI thread (_loadInitialState), which is what kept the
//     window from painting before the shop was read;
//   - the background load (loadInBackground): the time the GUI thread is
//     held by the call ("gui_blocked_ms") and the time until the state is
//     initialized with the shop handed over (the iteration's time).
//
//   build/tijorix_app_bench --benchmark_filter=StartupLoad
//   TIJORIX_BENCH_FULL=1 build/tijorix_app_bench ...          also 1,000,000 entries
//
// A shop seeded by bench/startup/startup_bench.sh is used when it is there
// (and then 1,000,000 entries are measured too).
//
// The window's own figures (launch to first paint, launch to the painted
// dashboard) come from bench/startup/startup_bench.sh.

#include "../bench_shop.h"
#include "demo/demo_data.h"
#include "state/app_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <benchmark/benchmark.h>

using namespace tijorix;

namespace {

// The shop of bench/startup/startup_bench.sh (tijorix-cli seed-demo) when it
// has been made, else a generated one.
QString startupShop(qint64 n) {
    const QString seeded = QStringLiteral("/tmp/tijorix_startup_bench/n%1").arg(n);
    if (QFileInfo::exists(seeded + QStringLiteral("/complete"))) return seeded + QStringLiteral("/tijorix_offline.db");
    DemoOptions opt = DemoOptions::bench(n);
    opt.now = *Timestamp::parse(QStringLiteral("2026-03-15T18:00:00"));
    return bench::generatedShop(QStringLiteral("/tmp/tijorix_app_bench/n%1").arg(n), opt);
}

std::unique_ptr<AppState> freshState(bench::OpenShop& shop) {
    AppState::Options o;
    o.loadOnStart = false;
    o.autoSync = false;
    return std::make_unique<AppState>(*shop.services, o);
}

void BM_StartupLoadOnGuiThread(benchmark::State& st) {
    bench::OpenShop shop(startupShop(st.range(0)));
    for (auto _ : st) {
        auto state = freshState(shop);
        state->_loadInitialState();
        benchmark::DoNotOptimize(state->customers().size());
    }
}

void BM_StartupLoadInBackground(benchmark::State& st) {
    bench::OpenShop shop(startupShop(st.range(0)));
    qint64 blockedNs = 0;
    for (auto _ : st) {
        auto state = freshState(shop);
        QElapsedTimer t;
        t.start();
        state->loadInBackground();
        blockedNs += t.nsecsElapsed();
        while (!state->initialized()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(state->customers().size());
    }
    st.counters["gui_blocked_ms"] =
        benchmark::Counter(static_cast<double>(blockedNs) / 1e6, benchmark::Counter::kAvgIterations);
}

const bool kRegistered = [] {
    std::vector<qint64> sizes{10000, 100000};
    if (qgetenv("TIJORIX_BENCH_FULL") == "1" ||
        QFileInfo::exists(QStringLiteral("/tmp/tijorix_startup_bench/n1000000/complete")))
        sizes.push_back(1000000);
    for (qint64 n : sizes) {
        benchmark::RegisterBenchmark("StartupLoad on the GUI thread", BM_StartupLoadOnGuiThread)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("StartupLoad in the background", BM_StartupLoadInBackground)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
