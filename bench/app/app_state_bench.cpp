// Application-state costs on generated shops: refresh() against its six
// reads issued straight through the SQLite C API and against what it does
// when nothing changed; commitEntry() for a spoken sale with a customer
// against the same statements through the C API; and the offline sentence
// parser.
//
//   build/tijorix_app_bench            10,000 and 100,000 entries
//   TIJORIX_BENCH_FULL=1 build/...     also 1,000,000 (generation takes a minute)

#include "../bench_shop.h"
#include "db/db_service.h"
#include "platform/app_paths.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "ai/ai_service.h"
#include "demo/demo_data.h"
#include "ai/draft_entry.h"
#include "sectors/sector_service.h"
#include "payments/upi_listener_service.h"
#include "state/app_state.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace tijorix;

namespace tijorix::bench {
void printStatementRatios();  // statements_bench.cpp
}

namespace {

// One fixed moment feeds both the generated books and the clock main installs, and the floor
// statements below spell out the same date, so changing it here means changing their literals too.
const Timestamp kNow = *Timestamp::parse(QStringLiteral("2026-03-15T18:00:00"));

QString shopFile(qint64 n) {
    // The path carries only the entry count, so shops of different sizes get separate paths, while
    // a change to the other options leaves the path the same.
    DemoOptions opt = DemoOptions::bench(n);
    opt.now = kNow;
    return bench::generatedShop(QStringLiteral("/tmp/tijorix_app_bench/n%1").arg(n), opt);
}

// One shop opened the way the app opens it.
struct Session {
    bench::OpenShop shop;
    // Borrowed from shop, which must stay declared above it because the constructor initialises
    // this pointer from shop.state.
    AppState* state;
    QString businessId;
    QString customerId;
    sqlite3* raw = nullptr;

    explicit Session(qint64 n) : shop(shopFile(n)), state(shop.state.get()) {
        businessId = state->business()->id;
        // Takes the customer in the middle of the list, index 3 of 7 for example. The shop must
        // have at least one customer, or there is no element to take.
        customerId = state->customers().at(state->customers().size() / 2).id;
        // A second connection to the working file that the state uses, so the floors run against
        // the same tables and indexes as the application code.
        sqlite3_open_v2(shop.work.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        // The journal mode is stored in the database file, but synchronous belongs to the
        // connection and has to be set here. With FULL, each commit on this connection that writes
        // waits for the log to reach the disk, a cost the commit floor must include.
        sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    }
    // The close succeeds only when no prepared statement is left, which is why each benchmark
    // finalizes its own. The body runs before shop is destroyed, so the raw connection goes first.
    ~Session() { sqlite3_close(raw); }
};

std::map<qint64, std::unique_ptr<Session>>& sessions() {
    static std::map<qint64, std::unique_ptr<Session>> s;
    return s;
}

Session& session(qint64 n) {
    // The lookup inserts an empty pointer for a new size, and only then is a Session built. Later
    // calls for that size get the same shop, including the rows earlier benchmarks wrote to it.
    auto& s = sessions()[n];
    if (!s) s = std::make_unique<Session>(n);
    return *s;
}

// Steps through every row and column, copying text out as a reader would.
void readAll(sqlite3* db, const char* sql, const std::string& biz, int limit = -1) {
    sqlite3_stmt* st = nullptr;
    // Preparing happens on every call, so the times of the callers include parsing and planning
    // the SQL.
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, biz.c_str(), -1, SQLITE_TRANSIENT);
    // A negative limit means the SQL has no second parameter; otherwise the value is bound to the
    // LIMIT placeholder.
    if (limit >= 0) sqlite3_bind_int(st, 2, limit);
    std::string sink;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int cols = sqlite3_column_count(st);
        for (int i = 0; i < cols; ++i) {
            // Numbers are read as doubles and NULL comes back as 0.0, so only text columns pay for
            // a copy.
            if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                sink.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            else
                benchmark::DoNotOptimize(sqlite3_column_double(st, i));
        }
    }
    // Finalizing also ends the read that the statement held open, so outside an explicit
    // transaction no old snapshot stays pinned.
    sqlite3_finalize(st);
}

void BM_Refresh(benchmark::State& st) {
    Session& s = session(st.range(0));
    // Nothing is written between iterations, so this times the unchanged case, and the ratio table
    // pairs it with the unchanged floor rather than with the full reads.
    for (auto _ : st) s.state->refresh();
}

// Runs all the reads in full on every iteration. Its time shows in the console listing but has no
// row in the ratio table.
void BM_RefreshDirectReads(benchmark::State& st) {
    Session& s = session(st.range(0));
    const std::string biz = s.businessId.toStdString();
    for (auto _ : st) {
        // A CASE without ELSE gives NULL for the other types, which SUM skips; the outer COALESCE
        // turns a type with no entries into 0.
        readAll(s.raw,
                "SELECT COALESCE(SUM(CASE WHEN type = 'sale' THEN amount END), 0), "
                "COALESCE(SUM(CASE WHEN type = 'expense' THEN amount END), 0), "
                "COALESCE(SUM(CASE WHEN type = 'purchase' THEN amount END), 0) FROM entries WHERE business_id = ?",
                biz);
        readAll(s.raw,
                "SELECT COALESCE(SUM(COALESCE(cgst, 0) + COALESCE(sgst, 0) + COALESCE(igst, 0)), 0) "
                "FROM invoices WHERE business_id = ?",
                biz);
        readAll(s.raw, "SELECT * FROM entries WHERE business_id = ? ORDER BY created_at DESC LIMIT ?", biz, 100);
        readAll(s.raw, "SELECT * FROM customers WHERE business_id = ? ORDER BY name ASC", biz);
        readAll(s.raw, "SELECT * FROM suppliers WHERE business_id = ? ORDER BY name ASC", biz);
        readAll(s.raw, "SELECT * FROM items WHERE business_id = ? ORDER BY name ASC", biz);
        readAll(s.raw, "SELECT * FROM invoices WHERE business_id = ? ORDER BY created_at DESC LIMIT ?", biz, 100);
    }
}

// What refresh() does when nothing was written: the orphan adoption and one
// look at the write counters.
void BM_RefreshUnchangedFloor(benchmark::State& st) {
    Session& s = session(st.range(0));
    const std::string biz = s.businessId.toStdString();
    sqlite3_stmt* adopt = nullptr;
    // Prepared once outside the loop, so the iterations pay for running the update but not for
    // planning it.
    sqlite3_prepare_v2(s.raw, "UPDATE entries SET business_id = ? WHERE business_id = 'active_business'", -1, &adopt,
                       nullptr);
    for (auto _ : st) {
        sqlite3_bind_text(adopt, 1, biz.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(adopt);
        // The reset ends the update, which lets it be bound again on the next pass.
        sqlite3_reset(adopt);
        // The condition holds for every row, since the bound id is not NULL; it is there to give
        // readAll the first parameter it binds.
        readAll(s.raw, "SELECT name, version FROM list_versions WHERE ? IS NOT NULL", biz);
    }
    sqlite3_finalize(adopt);
}

// The statements of a spoken sale to a customer naming a stocked item: one
// transaction with the entry, the stock and the balance (the write counters
// read around them), then the customer and item rows read back, the figures
// row and the sales trend.
void BM_CommitSpokenSaleFloor(benchmark::State& st) {
    Session& s = session(st.range(0));
    const std::string biz = s.businessId.toStdString();
    const std::string cust = s.customerId.toStdString();
    std::string item;
    // Picks the first item in list order whose name contains the word in any letter case.
    for (const Item& i : s.state->items())
        if (i.name.toLower().contains(QStringLiteral("tel"))) {
            item = i.id.toStdString();
            break;
        }
    sqlite3_stmt* insert = nullptr;
    // The counter behind the ids restarts whenever the library calls this function again with
    // another iteration count. OR REPLACE lets a repeated id overwrite its earlier row instead of
    // failing on a unique key.
    sqlite3_prepare_v2(s.raw,
                       "INSERT OR REPLACE INTO entries (id, business_id, type, amount, description, customer_id, "
                       "source, category, payment_mode, voucher_no, created_at) VALUES (?, ?, 'sale', 240, 'tel', ?, "
                       "'voice', 'sales', 'CASH', 'V-1', '2026-03-15T18:00:00.000')",
                       -1, &insert, nullptr);
    sqlite3_stmt* stock = nullptr;
    // MAX with two arguments is the scalar form and keeps stock from going below zero: 1 in stock
    // less 2 sold stores 0.
    sqlite3_prepare_v2(s.raw, "UPDATE items SET stock = MAX(0.0, stock + ?), updated_at = ? WHERE id = ?", -1, &stock,
                       nullptr);
    sqlite3_stmt* balance = nullptr;
    sqlite3_prepare_v2(s.raw, "UPDATE customers SET balance = balance + ?, updated_at = ? WHERE id = ?", -1,
                       &balance, nullptr);
    long n = 0;
    for (auto _ : st) {
        const std::string id = "e_floor_" + std::to_string(++n);
        // IMMEDIATE takes the write lock at the start, so no other connection can change the
        // counters between the first read and this transaction's own writes.
        sqlite3_exec(s.raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        readAll(s.raw, "SELECT name, version FROM list_versions WHERE ? IS NOT NULL", biz);
        sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, biz.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, cust.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        // Two units leave the stock and 240 goes on the balance, matching the quantity of 2 at a
        // rate of 120 in BM_CommitSpokenSale. Keep both in step or the ratio compares different
        // sales.
        sqlite3_bind_double(stock, 1, -2);
        // The literal outlives the statement, so SQLite may keep the pointer; the std::string
        // values are bound as copies.
        sqlite3_bind_text(stock, 2, "2026-03-15T18:00:00.000", -1, SQLITE_STATIC);
        sqlite3_bind_text(stock, 3, item.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(stock);
        sqlite3_reset(stock);
        sqlite3_bind_double(balance, 1, 240);
        sqlite3_bind_text(balance, 2, "2026-03-15T18:00:00.000", -1, SQLITE_STATIC);
        sqlite3_bind_text(balance, 3, cust.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(balance);
        sqlite3_reset(balance);
        readAll(s.raw, "SELECT name, version FROM list_versions WHERE ? IS NOT NULL", biz);
        // The disk sync falls here, and the reads after it run outside the transaction.
        sqlite3_exec(s.raw, "COMMIT", nullptr, nullptr, nullptr);
        readAll(s.raw, "SELECT * FROM customers WHERE id = ? LIMIT 1", cust);
        readAll(s.raw, "SELECT * FROM items WHERE id = ? LIMIT 1", item);
        readAll(s.raw, "SELECT name, version FROM list_versions WHERE ? IS NOT NULL", biz);
        readAll(s.raw, "SELECT sales, expenses, purchases, gst FROM business_totals WHERE business_id = ?", biz);
        // The first ten characters of the hour key are its day. The upper bound is exclusive, so
        // the range covers 30 days, 15 in February and 15 in March.
        readAll(s.raw,
                "SELECT substr(hour, 1, 10), SUM(total), SUM(count) FROM sales_by_hour WHERE business_id = ? "
                "AND hour >= '2026-02-14' AND hour < '2026-03-16' GROUP BY 1",
                biz);
        // The same table for the single day of the sale, where characters 12 and 13 of the key
        // give the hour.
        readAll(s.raw,
                "SELECT substr(hour, 12, 2), total, count FROM sales_by_hour WHERE business_id = ? "
                "AND hour >= '2026-03-15' AND hour < '2026-03-16'",
                biz);
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(stock);
    sqlite3_finalize(balance);
}

void BM_CommitSpokenSale(benchmark::State& st) {
    Session& s = session(st.range(0));
    DraftEntry d;
    d.type = EntryType::sale;
    d.amount = 240;
    d.item = QStringLiteral("tel");
    d.quantity = 2;
    d.rate = 120;
    // Every iteration commits another sale to the shared shop, so the books grow while this runs.
    for (auto _ : st) s.state->commitEntry(d, s.customerId);
}

void BM_OfflineParser10k(benchmark::State& st) {
    const QStringList sentences{
        QStringLiteral("Ramesh ko 2 packet tel 240 cash diya"),
        QStringLiteral("bijli ka bill 1200 diya"),
        QStringLiteral("Sita se 500 rupaye mile"),
        QStringLiteral("5 kilo chawal 300 mein kharida"),
        QStringLiteral("chai 50"),
        QStringLiteral("राम को 3 साबुन 90 रुपये में बेचा"),
        QStringLiteral("added 10 box maggi at 12 each"),
        QStringLiteral("sold 2 ltr doodh for 120"),
    };
    for (auto _ : st)
        for (int i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(AiService::_parseOfflineRuleEngine(sentences.at(i % sentences.size())));
}

// Keeps each benchmark's real time per iteration (milliseconds) for the
// ratio table printed after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // With repetitions the single runs are reported before their aggregates and share the
            // same key, so the median overwrites them. Mean and deviation rows are left out.
            if (r.error_occurred || (!r.aggregate_name.empty() && r.aggregate_name != "median")) continue;
            double ms = r.GetAdjustedRealTime();
            // The time arrives in the unit the benchmark was registered with; 250 microseconds
            // become 0.25, and milliseconds pass through unchanged.
            if (r.time_unit == benchmark::kMicrosecond) ms /= 1000.0;
            else if (r.time_unit == benchmark::kNanosecond) ms /= 1e6;
            else if (r.time_unit == benchmark::kSecond) ms *= 1000.0;
            // Yields keys such as "AppState.refresh/10000", the form printRatios rebuilds for its
            // lookups.
            times[r.run_name.function_name + "/" + r.run_name.args] = ms;
        }
    }
    std::map<std::string, double> times;
};

void printRatios(const RatioReporter& r, const std::vector<qint64>& sizes) {
    // These names must equal the ones registered in main letter for letter, since a pair that is
    // not found is dropped from the table without a message.
    const std::pair<const char*, const char*> pairs[] = {
        {"AppState.refresh", "refresh, nothing changed, SQLite C API"},
        {"AppState.commitEntry (spoken sale, customer)", "commitEntry statements, SQLite C API"},
    };
    std::printf("\n%-46s %8s %10s %10s %7s\n", "operation (against its floor)", "N", "app ms", "floor ms", "ratio");
    for (const auto& [op, floor] : pairs)
        for (qint64 n : sizes) {
            const auto a = r.times.find(std::string(op) + "/" + std::to_string(n));
            const auto b = r.times.find(std::string(floor) + "/" + std::to_string(n));
            // A benchmark left out by a filter or ended by an error has no time, so its row is
            // skipped; the last test prevents a division by zero.
            if (a == r.times.end() || b == r.times.end() || b->second <= 0) continue;
            std::printf("%-46s %8lld %10.4f %10.4f %6.2fx\n", op, static_cast<long long>(n), a->second, b->second,
                        a->second / b->second);
        }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Platform::prepareProcess();
    // The invoice benchmark (invoice_bench.cpp) draws PDFs, which needs a GUI
    // application; nothing opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Shops are opened lazily inside the benchmarks, so the fixed clock is in place before the
    // first one opens.
    bench::useBenchPlatform(kNow, QStringLiteral("/tmp/tijorix_app_bench/data"));

    std::vector<qint64> sizes{10000, 100000};
    // Only the exact value 1 adds the largest size.
    if (qgetenv("TIJORIX_BENCH_FULL") == "1") sizes.push_back(1000000);
    for (qint64 n : sizes) {
        benchmark::RegisterBenchmark("AppState.refresh", BM_Refresh)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("refresh reads, SQLite C API", BM_RefreshDirectReads)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("refresh, nothing changed, SQLite C API", BM_RefreshUnchangedFloor)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("AppState.commitEntry (spoken sale, customer)", BM_CommitSpokenSale)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("commitEntry statements, SQLite C API", BM_CommitSpokenSaleFloor)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("offline parser, 10,000 sentences", BM_OfflineParser10k)->Unit(benchmark::kMillisecond);

    // Reads the library's own flags, such as the filter, so it has to come before the run.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter, sizes);
    bench::printStatementRatios();
    // Closes the shops while the application object and platform still exist; left to the static
    // map, that would happen after main returns.
    sessions().clear();
    Platform::reset();
    return 0;
}
