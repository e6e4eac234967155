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
// Sale to a repainted list screen, each beside the same sale to the repainted
// dashboard (the shell alone on screen):
//   - a credit sale to a customer until the customers screen has been repainted;
//   - one saved invoice until the invoices screen (register tab) has been
//     repainted.
//
//   build/tijorix_ui_bench                    10,000 and 100,000 entries
//   TIJORIX_BENCH_SIZES=100000 build/...      only those sizes

#include "../bench_shop.h"
#include "app/app_context.h"
#include "db/db_service.h"
#include "db/sqlite_connection.h"
#include "platform/app_paths.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "demo/demo_data.h"
#include "sectors/sector_service.h"
#include "payments/upi_listener_service.h"
#include "shell/app_shell.h"
#include "billing/invoices_screen.h"
#include "parties/customers_screen.h"
#include "state/app_state.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        handle = shop.db->connection().handle();
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, onTrace, &statements);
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

// One screen alone on the window, over the session's shop: the shell (with
// its dashboard), the customers screen or the invoices screen.
enum Screen : int { kDashboard = 0, kCustomers = 1, kInvoices = 2 };

std::unique_ptr<QWidget> makeScreen(Session& s, int which) {
    std::unique_ptr<QWidget> w;
    if (which == kCustomers) w = std::make_unique<ui::CustomersScreen>(*s.ctx, false);
    else w = std::make_unique<ui::InvoicesScreen>(*s.ctx, false);
    w->resize(1280, 720);
    w->show();
    return w;
}

void settleOn(QWidget* w) {
    QApplication::processEvents();
    QApplication::processEvents();
    benchmark::DoNotOptimize(w->grab());
}

// The one customer every benchmarked sale goes to.
QString saleCustomer(Session& s) {
    const auto& all = s.state->customers();
    return all.isEmpty() ? QString() : all.at(all.size() / 2).id;
}

void BM_CustomerSaleTo(benchmark::State& st) {
    Session& s = session(st.range(0));
    const int which = static_cast<int>(st.range(1));
    const QString customer = saleCustomer(s);
    std::unique_ptr<QWidget> screen;
    if (which != kDashboard) {
        s.shell->hide();
        screen = makeScreen(s, which);
    }
    QWidget* shown = screen ? screen.get() : s.shell.get();
    settleOn(shown);
    for (auto _ : st) {
        s.state->addManual(EntryType::sale, QStringLiteral("Udhaar sale"), std::nullopt, 120, customer);
        settleOn(shown);
    }
    screen.reset();
    s.shell->show();
    s.settle();
}

void BM_InvoiceTo(benchmark::State& st) {
    Session& s = session(st.range(0));
    const int which = static_cast<int>(st.range(1));
    std::unique_ptr<QWidget> screen;
    if (which != kDashboard) {
        s.shell->hide();
        screen = makeScreen(s, which);
    }
    QWidget* shown = screen ? screen.get() : s.shell.get();
    settleOn(shown);
    static qint64 serial = 0;
    InvoiceLines lines;
    lines << InvoiceLine{.itemName = QStringLiteral("Basmati rice 5 kg"),
                         .hsn = QStringLiteral("1006"),
                         .qty = 1,
                         .rate = 500,
                         .gstRate = 5,
                         .amount = 500};
    for (auto _ : st) {
        Invoice inv;
        inv.id = QStringLiteral("inv_bench_%1").arg(++serial);
        inv.businessId = s.state->businessId();
        inv.invoiceNo = s.state->nextInvoiceNo();
        inv.customerName = QStringLiteral("Counter Sale");
        inv.invoiceDate = kNow;
        inv.subtotal = 500;
        inv.cgst = 12.5;
        inv.sgst = 12.5;
        inv.total = 525;
        inv.status = QStringLiteral("PAID");
        s.state->saveInvoice(inv, lines);
        settleOn(shown);
    }
    screen.reset();
    s.shell->show();
    s.settle();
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
        for (const auto& [name, which] : {std::pair{"dashboard", int(kDashboard)}, std::pair{"customers", int(kCustomers)}}) {
            benchmark::RegisterBenchmark((std::string("credit sale to repainted ") + name).c_str(), BM_CustomerSaleTo)
                ->Args({n, which})
                ->Unit(benchmark::kMillisecond);
        }
        for (const auto& [name, which] : {std::pair{"dashboard", int(kDashboard)}, std::pair{"invoices", int(kInvoices)}}) {
            benchmark::RegisterBenchmark((std::string("saved invoice to repainted ") + name).c_str(), BM_InvoiceTo)
                ->Args({n, which})
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark("refresh reads it depends on", BM_RefreshReads)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    sessions().clear();
    Platform::reset();
    return 0;
}
