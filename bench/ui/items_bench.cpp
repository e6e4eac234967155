// One stock step until the items screen has been repainted, on shops of
// 1,000 and 10,000 items (2,000 entries each), offscreen: at 1280 × 720 (the
// table) and at 420 × 860 (the cards). The step is one UPDATE of the stock
// column; the screen's row is updated in place, the tiles recomputed.
//
//   build/tijorix_ui_bench --benchmark_filter='stock step'

#include "../bench_shop.h"
#include "app/app_context.h"
#include "inventory/items_screen.h"
#include "sectors/sector_service.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "state/app_state.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace tijorix;

namespace {

struct ItemsShop {
    bench::OpenShop shop;
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs prefs;
    std::unique_ptr<ui::AppContext> ctx;

    explicit ItemsShop(int items) : shop(file(items)) {
        locale.setLanguage(QStringLiteral("en"));
        ctx = std::make_unique<ui::AppContext>(
            ui::AppContext{*shop.state, locale, theme, prefs, shop.services->sectors(), *shop.services});
    }
    static QString file(int items) {
        DemoOptions opt = DemoOptions::bench(2000);
        opt.items = items;
        opt.customers = 200;
        opt.now = *Timestamp::parse(QStringLiteral("2026-03-15T18:00:00"));
        return bench::generatedShop(QStringLiteral("/tmp/tijorix_ui_bench/items%1").arg(items), opt);
    }
};

ItemsShop& shopOf(int items) {
    static std::map<int, std::unique_ptr<ItemsShop>> shops;
    auto& s = shops[items];
    if (!s) s = std::make_unique<ItemsShop>(items);
    return *s;
}

void settle(QWidget& w) {
    QApplication::processEvents();
    QApplication::processEvents();
    benchmark::DoNotOptimize(w.grab());
}

void BM_StockStepToRepaintedItems(benchmark::State& st) {
    ItemsShop& s = shopOf(static_cast<int>(st.range(0)));
    const int width = static_cast<int>(st.range(1));
    ui::ItemsScreen screen(*s.ctx);
    screen.resize(width, width > 900 ? 720 : 860);
    screen.show();
    settle(screen);
    const auto& items = s.shop.state->items();
    const QString id = items.at(items.size() / 2).id;
    double delta = 1;
    for (auto _ : st) {
        s.shop.state->stepItemStock(id, delta);
        delta = -delta;
        settle(screen);
    }
    st.counters["items"] = static_cast<double>(items.size());
}

BENCHMARK(BM_StockStepToRepaintedItems)
    ->Name("stock step to repainted items screen")
    ->ArgNames({"items", "width"})
    ->Args({1000, 1280})
    ->Args({10000, 1280})
    ->Args({1000, 420})
    ->Args({10000, 420})
    ->Unit(benchmark::kMillisecond);

}  // namespace
