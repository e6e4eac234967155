// The stock analytics' figures over 1,000, 10,000 and 100,000 items: one
// pass over the item list the application state already holds
// (InventoryValuation::of), against the floor of asking SQLite for the same
// figures (the two sums, the reorder list and the six most valuable
// positions) over an in-memory table of the same items.
//
// Registered here and run by the main of app_state_bench.cpp:
//   build/tijorix_app_bench --benchmark_filter=Valuation

#include "inventory/inventory_valuation.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

using namespace tijorix;

namespace {

// Every field is computed from the index alone, so both benchmarks value identical items on every
// run.
QList<Item> itemsOf(qint64 n) {
    QList<Item> items;
    items.reserve(n);
    for (qint64 i = 0; i < n; ++i) {
        Item it;
        it.id = QStringLiteral("item_%1").arg(i);
        // Padding to six digits makes text order match index order for the sizes used here.
        it.name = QStringLiteral("Item %1").arg(i, 6, 10, QLatin1Char('0'));
        // Rates run from 10 to 999; item 27 gets 10 + 999 % 990 = 19.
        it.rate = 10 + (i * 37) % 990;
        // Every fourth item has no purchase rate, which exercises the fallback cost in the SQL
        // below.
        it.purchaseRate = i % 4 == 0 ? 0 : it.rate * 0.8;
        it.stock = (i * 13) % 200;
        // Every third item has a threshold of 5. Item 0 with stock 0 is due for reorder, while
        // item 3 with stock 39 is not.
        it.reorderThreshold = i % 3 == 0 ? 5 : 0;
        items << it;
    }
    return items;
}

void BM_ValuationInMemory(benchmark::State& st) {
    // Built before the timed loop, so only the valuation is measured.
    const QList<Item> items = itemsOf(st.range(0));
    for (auto _ : st) {
        const InventoryValuation v = InventoryValuation::of(items);
        benchmark::DoNotOptimize(v.cost);
    }
}

// Closes the database when the benchmark returns, by which time its statements are finalized.
struct Sqlite {
    sqlite3* db = nullptr;
    ~Sqlite() { sqlite3_close(db); }
};

void readAll(sqlite3* db, const char* sql) {
    sqlite3_stmt* q = nullptr;
    // Each call prepares the query anew, so planning counts towards the floor.
    sqlite3_prepare_v2(db, sql, -1, &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_double(q, 0));
    sqlite3_finalize(q);
}

void BM_ValuationSqlFloor(benchmark::State& st) {
    Sqlite s;
    sqlite3_open(":memory:", &s.db);
    sqlite3_exec(s.db,
                 "CREATE TABLE items (id TEXT PRIMARY KEY, name TEXT, rate REAL, purchase_rate REAL, stock REAL, "
                 "reorder_threshold REAL)",
                 nullptr, nullptr, nullptr);
    // One transaction around all the inserts avoids a commit per row; this setup is not timed.
    sqlite3_exec(s.db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(s.db, "INSERT INTO items VALUES (?, ?, ?, ?, ?, ?)", -1, &ins, nullptr);
    for (const Item& i : itemsOf(st.range(0))) {
        const QByteArray id = i.id.toUtf8(), name = i.name.toUtf8();
        sqlite3_bind_text(ins, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(ins, 3, i.rate);
        sqlite3_bind_double(ins, 4, i.purchaseRate);
        sqlite3_bind_double(ins, 5, i.stock);
        sqlite3_bind_double(ins, 6, i.reorderThreshold);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
    for (auto _ : st) {
        // An item without a purchase rate is costed at 75% of its rate: item 4, at 158 with 52 in
        // stock, adds 118.5 * 52 = 6162.
        readAll(s.db, "SELECT SUM(CASE WHEN purchase_rate > 0 THEN purchase_rate ELSE rate * 0.75 END * stock), "
                      "SUM(rate * stock), COUNT(*) FROM items");
        readAll(s.db, "SELECT id FROM items WHERE reorder_threshold > 0 AND stock <= reorder_threshold "
                      "ORDER BY name");
        // The table has no index on this product, so SQLite computes it for every row to find the
        // top six.
        readAll(s.db, "SELECT id FROM items ORDER BY stock * rate DESC LIMIT 6");
    }
}

}  // namespace

// Both benchmarks need the same sizes and unit so their results can be compared line by line.
BENCHMARK(BM_ValuationInMemory)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValuationSqlFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
