// The accountant's statements on shops of 10,000 and 100,000 entries (and
// 1,000,000 with TIJORIX_BENCH_FULL=1), each against its floor: the very
// statements it ran, as SQLite traced them with their values bound, prepared
// once on a plain C-API connection to the same file and stepped through
// every row. Run by the main of app_state_bench.cpp:
//
//   build/tijorix_app_bench --benchmark_filter=Statement
//
// Instructions instead of times (a ratio that holds on a busy machine):
//
//   TIJORIX_BENCH_ITERATIONS=20 valgrind --tool=callgrind --toggle-collect='*runStatement(*'
//       --toggle-collect='*stepStatements(*' build/tijorix_app_bench --benchmark_filter='Statement daybook.*/10000$'
//   callgrind_annotate --inclusive=yes callgrind.out.PID | grep -E 'runStatement|stepStatements'
//
// The ratios (statement ÷ floor, and the month's GSTR-1 at each size ÷ at
// 10,000) are printed after the table.

#include "../bench_shop.h"
#include "accounting/ca_accounting_service.h"
#include "accounting/report_period.h"
#include "db/sqlite_connection.h"
#include "demo/demo_data.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tijorix;

namespace {

const Timestamp kNow = *Timestamp::parse(QStringLiteral("2026-03-15T18:00:00"));

// The same shops as the application-state benchmarks (same folder and seed).
QString statementsShop(qint64 n) {
    DemoOptions opt = DemoOptions::bench(n);
    opt.now = kNow;
    return bench::generatedShop(QStringLiteral("/tmp/tijorix_app_bench/n%1").arg(n), opt);
}

// A shop as busy every day as the 10,000-entry one (40 entries a day), whose
// history grows with its size instead: 10,000 entries span 250 days,
// 1,000,000 entries 68 years. Its month holds the same invoices at every
// size, so the month's GSTR-1 shows what the rest of the history costs.
QString steadyShop(qint64 n) {
    DemoOptions opt = DemoOptions::bench(n);
    opt.now = kNow;
    opt.entriesPerDay = 40;
    opt.maxDays = static_cast<int>(n / 40 + 1);
    return bench::generatedShop(QStringLiteral("/tmp/tijorix_app_bench/steady%1").arg(n), opt);
}

enum class StatementKind { Daybook, ProfitAndLoss, BalanceSheet, Gstr1, Gstr3b, Gstr1SteadyShop };

const char* nameOf(StatementKind s) {
    switch (s) {
    case StatementKind::Daybook: return "daybook (one day)";
    case StatementKind::ProfitAndLoss: return "profit and loss (FY to date)";
    case StatementKind::BalanceSheet: return "balance sheet";
    case StatementKind::Gstr1: return "GSTR-1 (month)";
    case StatementKind::Gstr3b: return "GSTR-3B (month)";
    case StatementKind::Gstr1SteadyShop: return "GSTR-1 (month), 40 a day";
    }
    return "";
}

struct StatementShop {
    bench::OpenShop shop;
    QString businessId;
    CaAccountingService service;

    // A copy of its own: the application-state benchmarks of the same run
    // keep theirs open.
    StatementShop(qint64 n, bool steady)
        : shop(steady ? steadyShop(n) : statementsShop(n),
               steady ? QStringLiteral("steady.db") : QStringLiteral("statements.db")),
          service(*shop.db) {
        businessId = shop.state->business()->id;
    }

    void run(StatementKind s) {
        const QDate today = kNow.date();
        switch (s) {
        case StatementKind::Daybook:
            benchmark::DoNotOptimize(service.generateDaybook(businessId, today).size());
            break;
        case StatementKind::ProfitAndLoss:
            benchmark::DoNotOptimize(
                service.generateProfitAndLoss(businessId, CaAccountingService::defaultPnlPeriod(today)).netProfit);
            break;
        case StatementKind::BalanceSheet:
            benchmark::DoNotOptimize(service.generateBalanceSheet(businessId).totalAssets);
            break;
        case StatementKind::Gstr1:
        case StatementKind::Gstr1SteadyShop:
            benchmark::DoNotOptimize(
                service.generateGstr1Return(businessId, CaAccountingService::defaultGstPeriod(today)).invoiceCount);
            break;
        case StatementKind::Gstr3b:
            benchmark::DoNotOptimize(
                service.generateGstr3bReturn(businessId, CaAccountingService::defaultGstPeriod(today)).totalNetPayable);
            break;
        }
    }

    // The statements one run issues, with their values in place.
    std::vector<std::string> traced(StatementKind s) {
        std::vector<std::string> sql;
        sqlite3* db = shop.db->connection().handle();
        sqlite3_trace_v2(
            db, SQLITE_TRACE_STMT,
            [](unsigned, void* ctx, void* stmt, void* text) -> int {
                // Statements run by triggers come as "-- ..." comments.
                if (static_cast<const char*>(text)[0] == '-' && static_cast<const char*>(text)[1] == '-') return 0;
                char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
                if (expanded) static_cast<std::vector<std::string>*>(ctx)->emplace_back(expanded);
                sqlite3_free(expanded);
                return 0;
            },
            &sql);
        run(s);
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        return sql;
    }
};

std::map<std::pair<qint64, bool>, std::unique_ptr<StatementShop>>& shops() {
    static std::map<std::pair<qint64, bool>, std::unique_ptr<StatementShop>> s;
    return s;
}

StatementShop& shopOf(qint64 n, StatementKind s) {
    const bool steady = s == StatementKind::Gstr1SteadyShop;
    auto& slot = shops()[{n, steady}];
    if (!slot) slot = std::make_unique<StatementShop>(n, steady);
    return *slot;
}

std::map<std::pair<int, qint64>, double>& timings(bool floor) {
    static std::map<std::pair<int, qint64>, double> service, sql;
    return floor ? sql : service;
}

// The last run's milliseconds per iteration (the final, measured run comes
// last), for the ratios printed after the table.
void record(bool floor, StatementKind s, qint64 n, const QElapsedTimer& t, benchmark::IterationCount iterations) {
    if (iterations > 0) timings(floor)[{static_cast<int>(s), n}] = t.nsecsElapsed() / 1e6 / static_cast<double>(iterations);
}

// One run of a statement through the service, and one run of its floor:
// functions of their own, so that callgrind can count each side's
// instructions alone (--toggle-collect=*runStatement* and *stepStatements*).
Q_NEVER_INLINE void runStatement(StatementShop& shop, StatementKind s) { shop.run(s); }

Q_NEVER_INLINE void stepStatements(const std::vector<sqlite3_stmt*>& statements) {
    for (sqlite3_stmt* q : statements) {
        while (sqlite3_step(q) == SQLITE_ROW)
            for (int c = 0, n = sqlite3_column_count(q); c < n; ++c) {
                if (sqlite3_column_type(q, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(q, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(q, c));
            }
        sqlite3_reset(q);
    }
}

void BM_Statement(benchmark::State& st, StatementKind s) {
    StatementShop& shop = shopOf(st.range(0), s);
    QElapsedTimer t;
    t.start();
    for (auto _ : st) runStatement(shop, s);
    record(false, s, st.range(0), t, st.iterations());
}

void BM_StatementFloor(benchmark::State& st, StatementKind s) {
    StatementShop& shop = shopOf(st.range(0), s);
    const std::vector<std::string> sql = shop.traced(s);
    sqlite3* raw = nullptr;
    sqlite3_open_v2(shop.shop.work.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::vector<sqlite3_stmt*> statements;
    for (const std::string& text : sql) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(raw, text.c_str(), -1, &q, nullptr) == SQLITE_OK && q) statements.push_back(q);
    }
    QElapsedTimer t;
    t.start();
    for (auto _ : st) stepStatements(statements);
    record(true, s, st.range(0), t, st.iterations());
    st.counters["statements"] = static_cast<double>(statements.size());
    for (sqlite3_stmt* q : statements) sqlite3_finalize(q);
    sqlite3_close(raw);
}

const bool kRegistered = [] {
    std::vector<qint64> sizes{10000, 100000};
    if (qgetenv("TIJORIX_BENCH_FULL") == "1") sizes.push_back(1000000);
    const int iterations = qEnvironmentVariableIntValue("TIJORIX_BENCH_ITERATIONS");
    for (qint64 n : sizes)
        for (StatementKind s : {StatementKind::Daybook, StatementKind::ProfitAndLoss, StatementKind::BalanceSheet, StatementKind::Gstr1,
                            StatementKind::Gstr3b, StatementKind::Gstr1SteadyShop}) {
            const std::string name = std::string("Statement ") + nameOf(s);
            auto* service = benchmark::RegisterBenchmark(name.c_str(), BM_Statement, s)->Arg(n)->Unit(benchmark::kMillisecond);
            auto* floor = benchmark::RegisterBenchmark((name + ", SQLite C API").c_str(), BM_StatementFloor, s)
                              ->Arg(n)
                              ->Unit(benchmark::kMillisecond);
            // A fixed number of iterations (one run, no estimate runs before
            // it), for counting instructions.
            if (iterations > 0) {
                service->Iterations(iterations);
                floor->Iterations(iterations);
            }
        }
    return true;
}();

}  // namespace

namespace tijorix::bench {

// The statement ÷ floor table, and the month's GSTR-1 at each size against
// its time at 10,000 entries.
void printStatementRatios() {
    if (timings(false).empty()) return;
    std::printf("\nstatement (entries)                      service ms   SQL ms   ratio\n");
    for (const auto& [key, ms] : timings(false)) {
        const auto floor = timings(true).find(key);
        if (floor == timings(true).end()) continue;
        std::printf("%-32s %8lld %10.2f %8.2f %7.2fx\n", nameOf(static_cast<StatementKind>(key.first)),
                    static_cast<long long>(key.second), ms, floor->second, ms / floor->second);
    }
    for (StatementKind kind : {StatementKind::Gstr1, StatementKind::Gstr1SteadyShop}) {
        const auto base = timings(false).find({static_cast<int>(kind), 10000});
        if (base == timings(false).end()) continue;
        for (const auto& [key, ms] : timings(false))
            if (key.first == static_cast<int>(kind) && key.second != 10000)
                std::printf("%s at %lld entries / at 10,000: %.2fx\n", nameOf(kind), static_cast<long long>(key.second),
                            ms / base->second);
    }
    shops().clear();
}

}  // namespace tijorix::bench
