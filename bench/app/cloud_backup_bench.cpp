// The cloud backup of a shop with 100,000 entries and 10,000 items to the
// local document store (a server on 127.0.0.1 that keeps connections open):
// the first, full backup and a second one after 10 new entries. The second
// must send only what changed: the counters give the requests and the times
// of both runs (run by the main of app_state_bench.cpp).
//
//   build/tijorix_app_bench --benchmark_filter=CloudBackup

#include "../bench_shop.h"
#include "support/fake_doc_store.h"
#include "ai/draft_entry.h"
#include "cloud/firebase_sync_service.h"
#include "settings/api_config.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <optional>

using namespace tijorix;

namespace {

QString cloudShop() {
    DemoOptions opt = DemoOptions::bench(100000);
    opt.items = 10000;
    opt.now = *Timestamp::parse(QStringLiteral("2026-03-15T18:00:00"));
    return bench::generatedShop(QStringLiteral("/tmp/tijorix_app_bench/cloud_100k"), opt);
}

// One sync through the state, to its end; returns the milliseconds it took.
double timedSync(AppState& state) {
    std::optional<bool> done;
    QElapsedTimer t;
    t.start();
    state.syncWithCloud(false, [&](bool ok) { done = ok; });
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!*done) std::fprintf(stderr, "backup did not complete\n");
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

void CloudBackup_FullThenTenNewEntries(benchmark::State& st) {
    for (auto _ : st) {
        bench::OpenShop shop(cloudShop(), QStringLiteral("cloud_work.db"));
        testing::FakeDocStore store;
        store.setRecordBodies(false);
        ApiConfig& cfg = shop.services->apiConfig();
        cfg.setFirebaseConfig(QStringLiteral("bench-shop"), {});
        cfg.setCloudUrls(store.baseUrl(), store.baseUrl());

        const double firstMs = timedSync(*shop.state);
        const auto firstRequests = store.requests().size();
        store.clearRequests();
        for (int i = 0; i < 10; ++i) {
            DraftEntry d;
            d.type = EntryType::expense;
            d.amount = 10 + i;
            d.item = QStringLiteral("Chai");
            shop.state->commitEntry(d);
        }
        const double secondMs = timedSync(*shop.state);
        const auto secondRequests = store.requests().size();
        st.counters["first_ms"] = firstMs;
        st.counters["first_requests"] = static_cast<double>(firstRequests);
        st.counters["second_ms"] = secondMs;
        st.counters["second_requests"] = static_cast<double>(secondRequests);
        st.counters["second_pct_of_first"] = 100.0 * secondMs / firstMs;
    }
}
BENCHMARK(CloudBackup_FullThenTenNewEntries)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
