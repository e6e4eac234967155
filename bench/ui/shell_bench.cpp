// The shell on a large shop (100,000 entries, 5,000 customers, 10,000 items),
// offscreen at 1280 × 720:
//   - a committed sale until the dashboard has been repainted;
//   - one full rebuild of the shell and its dashboard for one change, without
//     the database reads (the state's changed() alone);
//   - the refresh reads that rebuild depends on (AppState::refresh on a state
//     no screen listens to).
// Each run also counts the SQL statements and changed() notices one
// committed sale causes.
//
//   build/tijorix_ui_bench                    10,000 and 100,000 entries
//   TIJORIX_BENCH_SIZES=100000 build/...      only those sizes

#include "../bench_shop.h"
#include "app/app_context.h"
#include "db/db_service.h"
#include "platform/app_paths.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "demo/demo_data.h"
#include "sectors/sector_service.h"
#include "payments/upi_listener_service.h"
#include "shell/app_shell.h"
#include "state/app_state.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace tijorix;

namespace {

const Timestamp kNow = *Timestamp::parse(QStringLiteral("2026-03-15T18:00:00"));

QString shopFile(qint64 n) {
    DemoOptions opt = DemoOptions::bench(n);
    opt.now = kNow;
    return bench::generatedShop(QStringLiteral("/tmp/tijorix_ui_bench/n%1").arg(n), opt);
}

// Counts the statements SQLite runs on the app's connection.
int onTrace(unsigned type, void* counter, void*, void*) {
    if (type == SQLITE_TRACE_STMT) ++*static_cast<int*>(counter);
    return 0;
}

struct Session {
    bench::OpenShop shop;
    AppState* state;                  // the one the shell shows
    std::unique_ptr<AppState> quiet;  // same shop, nobody listening
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs prefs;
    std::unique_ptr<ui::AppContext> ctx;
    std::unique_ptr<ui::AppShell> shell;
    sqlite3* handle = nullptr;
    int statements = 0;
    int notices = 0;

    explicit Session(qint64 n) : shop(shopFile(n)), state(shop.state.get()), quiet(shop.newState()) {
        locale.setLanguage(QStringLiteral("en"));
        ctx = std::make_unique<ui::AppContext>(ui::AppContext{*state, locale, theme, prefs, shop.services->sectors(), *shop.services});
        shell = std::make_unique<ui::AppShell>(*ctx);
        shell->resize(1280, 720);
        shell->show();
        settle();
        QObject::connect(state, &AppState::changed, [this] { ++notices; });
        const QVariant h = shop.db->database().driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) {
            handle = *static_cast<sqlite3* const*>(h.constData());
            sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, onTrace, &statements);
        }
    }
    ~Session() {
        if (handle) sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        shell.reset();
        quiet.reset();
    }
    // Deferred layout and paint work, then a full paint of the window.
    void settle() {
        QApplication::processEvents();
        QApplication::processEvents();
        benchmark::DoNotOptimize(shell->grab());
    }
};

std::map<qint64, std::unique_ptr<Session>>& sessions() {
    static std::map<qint64, std::unique_ptr<Session>> s;
    return s;
}

Session& session(qint64 n) {
    auto& s = sessions()[n];
    if (!s) s = std::make_unique<Session>(n);
    return *s;
}

void BM_SaleToRepaintedDashboard(benchmark::State& st) {
    Session& s = session(st.range(0));
    s.statements = 0;
    s.notices = 0;
    qint64 sales = 0;
    for (auto _ : st) {
        s.state->addManual(EntryType::sale, QStringLiteral("Counter sale"), std::nullopt, 120);
        s.settle();
        ++sales;
    }
    st.counters["SQL per sale"] = sales ? double(s.statements) / double(sales) : 0;
    st.counters["changed() per sale"] = sales ? double(s.notices) / double(sales) : 0;
}

void BM_ShellRebuild(benchmark::State& st) {
    Session& s = session(st.range(0));
    s.statements = 0;
    for (auto _ : st) {
        Q_EMIT s.state->changed(Change::All);
        s.settle();
    }
    st.counters["SQL per rebuild"] = double(s.statements) / double(std::max<qint64>(1, st.iterations()));
}

void BM_RefreshReads(benchmark::State& st) {
    Session& s = session(st.range(0));
    for (auto _ : st) s.quiet->refresh();
}

}  // namespace

int main(int argc, char** argv) {
    Platform::prepareProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::useBenchPlatform(kNow, QStringLiteral("/tmp/tijorix_ui_bench/data"));

    std::vector<qint64> sizes{10000, 100000};
    if (const QByteArray env = qgetenv("TIJORIX_BENCH_SIZES"); !env.isEmpty()) {
        sizes.clear();
        for (const QByteArray& part : env.split(',')) sizes.push_back(part.toLongLong());
    }
    for (qint64 n : sizes) {
        benchmark::RegisterBenchmark("sale to repainted dashboard", BM_SaleToRepaintedDashboard)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("shell rebuild for one change (no reads)", BM_ShellRebuild)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("refresh reads it depends on", BM_RefreshReads)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    sessions().clear();
    Platform::reset();
    return 0;
}
