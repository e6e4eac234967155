// The spoken stock count on shops of 1,000 and 10,000 items (run by the main
// of app_state_bench.cpp):
//   - parseStockCount of a 20-line count: the parser and the matching of each
//     line to an item (the names are folded once per load, not per line);
//   - applyStockCount of 20 updates: one transaction and one announcement;
//   - the parser alone on transcripts of a megabyte, ordinary and made to
//     defeat backtracking patterns.
//
//   build/tijorix_app_bench --benchmark_filter=StockCount

#include "../bench_shop.h"
#include "demo/demo_data.h"
#include "inventory/stock_voice_parser.h"
#include "state/app_state.h"

#include <QStringList>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace tijorix;

namespace {

QString stockShop(int items) {
    DemoOptions opt = DemoOptions::bench(2000);
    opt.items = items;
    opt.customers = 200;
    opt.now = *Timestamp::parse(QStringLiteral("2026-03-15T18:00:00"));
    return bench::generatedShop(QStringLiteral("/tmp/tijorix_app_bench/stock_items%1").arg(items), opt);
}

struct StockShop {
    bench::OpenShop shop;
    QString count;  // 20 lines: 16 stored names spread over the list, 4 unknown ones

    explicit StockShop(int items) : shop(stockShop(items)) {
        const QList<Item>& all = shop.state->items();
        QStringList lines;
        for (int i = 0; i < 16; ++i) {
            const Item& item = all.at((i * 7919) % all.size());
            lines << item.name.toLower() + QStringLiteral(" %1 kilo").arg(i + 3);
        }
        for (int i = 0; i < 4; ++i) lines << QStringLiteral("naya saman%1 das packet").arg(QChar(u'a' + i));
        count = QStringLiteral("arre bhai ") + lines.join(QStringLiteral(", ")) + QStringLiteral(" dalo");
    }
};

StockShop& stockShopOf(int items) {
    static std::map<int, std::unique_ptr<StockShop>> shops;
    auto& s = shops[items];
    if (!s) s = std::make_unique<StockShop>(items);
    return *s;
}

void BM_ParseStockCount(benchmark::State& st) {
    StockShop& s = stockShopOf(static_cast<int>(st.range(0)));
    qint64 matched = 0;
    for (auto _ : st) {
        const QList<StockUpdate> u = s.shop.state->parseStockCount(s.count);
        matched = 0;
        for (const StockUpdate& x : u) matched += x.matchedItem ? 1 : 0;
        benchmark::DoNotOptimize(matched);
    }
    st.counters["lines_matched"] = static_cast<double>(matched);
}

void BM_ApplyStockCount(benchmark::State& st) {
    StockShop& s = stockShopOf(static_cast<int>(st.range(0)));
    // The unknown names are made at the first apply; after it every line
    // matches a stored item.
    s.shop.state->applyStockCount(s.shop.state->parseStockCount(s.count));
    const QList<StockUpdate> updates = s.shop.state->parseStockCount(s.count);
    int notices = 0;
    auto c = QObject::connect(s.shop.state.get(), &AppState::changed, [&](Changes) { ++notices; });
    for (auto _ : st) benchmark::DoNotOptimize(s.shop.state->applyStockCount(updates).size());
    QObject::disconnect(c);
    st.counters["notices_per_apply"] =
        benchmark::Counter(notices, benchmark::Counter::kAvgIterations);
}

void BM_ParseMegabyte(benchmark::State& st, QString text) {
    for (auto _ : st) benchmark::DoNotOptimize(StockVoiceParser::parseParts(text).size());
    st.SetBytesProcessed(st.iterations() * text.size() * 2);
}

const bool kRegistered = [] {
    for (int items : {1000, 10000}) {
        benchmark::RegisterBenchmark("StockCount parseStockCount (20 lines)", BM_ParseStockCount)
            ->Arg(items)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("StockCount applyStockCount (20 updates)", BM_ApplyStockCount)
            ->Arg(items)
            ->Unit(benchmark::kMillisecond);
    }
    const int mb = 1 << 20;
    benchmark::RegisterBenchmark("StockCount parser, 1 MB spoken count", BM_ParseMegabyte,
                                 QStringLiteral("arre bhai atta do bori, ").repeated(mb / 24))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StockCount parser, 1 MB one word", BM_ParseMegabyte, QString(mb, QLatin1Char('a')))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StockCount parser, 1 MB 'x a 1'", BM_ParseMegabyte,
                                 QStringLiteral("x a 1").repeated(mb / 5))
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
