/*
 * Renders the dashboard screen to PNG files in the folder from grab::dir(), once over seeded demo
 * data and once over a shop built by hand. A scene prepares its data and builds a ui::AppContext
 * from the state, the services and its own locale, theme and preferences. For each theme and size
 * a new screen is then built from that context, themed, shown and grabbed. Nothing is asserted
 * here, so a scene's result is its pictures.
 */
#include "grab_dir.h"

#include "app/app_context.h"
#include "dashboard/dashboard_screen.h"
#include "demo/demo_data.h"
#include "sectors/sector_service.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "state/app_state.h"
#include "support/app_state_env.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"
#include "db/db_service.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

// Both layouts of the dashboard over the demo shop, light and dark, at four
// window sizes.
class DashboardGrab : public AppStateTest {};

// The order matters: seed the database, store the active business, restart, and only then build
// the context, so that it takes the state and services as they stand after the restart. Two themes
// at four sizes give eight pictures, such as dash_1280x720_light.png.
TEST_F(DashboardGrab, DemoShop) {
    const QString dir = grab::dir();
    DemoOptions opt;
    opt.entries = 400;
    opt.customers = 40;
    opt.items = 60;
    DemoData::seed(env.db(), opt);
    env.prefs().setString(QStringLiteral("active_business_id"), QStringLiteral("biz_local_user"));
    restart();
    LocaleProvider locale;
    locale.setLanguage(QStringLiteral("en"));
    ThemeProvider theme;
    UiPrefs prefs;
    ui::AppContext ctx{state(), locale, theme, prefs, services().sectors(), services()};
    for (bool dark : {false, true}) {
        for (QSize size : {QSize(1280, 720), QSize(1600, 900), QSize(800, 900), QSize(420, 860)}) {
            ui::DashboardScreen s(ctx, true);
            ui::AppTheme::applyTo(&s, dark);
            ui::testing::showAt(s, size.width(), size.height());
            QApplication::processEvents();
            // Shown again once the pending events have run, so the grab comes after whatever those
            // events changed.
            ui::testing::showAt(s, size.width(), size.height());
            s.grab().save(QStringLiteral("%1/dash_%2x%3_%4.png")
                              .arg(dir)
                              .arg(size.width())
                              .arg(size.height())
                              .arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }
    }
}

// A new shop (example figures, marked) and a shop with crore-sized figures,
// light and dark, at the two sizes the counter is checked at.
TEST_F(DashboardGrab, NewAndLargeShops) {
    const QString dir = grab::dir();
    LocaleProvider locale;
    locale.setLanguage(QStringLiteral("en"));
    ThemeProvider theme;
    UiPrefs prefs;
    AppState::BusinessDetails d;
    d.name = QStringLiteral("Shree Ganesh Kirana");
    state().ensureBusiness(d);
    ui::AppContext ctx{state(), locale, theme, prefs, services().sectors(), services()};
    // Captures by reference, so a call draws the shop as it is at that moment. The "new" call must
    // therefore stay ahead of the entries added below; the "large" call repeats the same four
    // pictures after them.
    auto grabAll = [&](const QString& name) {
        for (bool dark : {false, true}) {
            for (QSize size : {QSize(1280, 720), QSize(420, 860)}) {
                ui::DashboardScreen s(ctx, true);
                ui::AppTheme::applyTo(&s, dark);
                ui::testing::showAt(s, size.width(), size.height());
                QApplication::processEvents();
                ui::testing::showAt(s, size.width(), size.height());
                s.grab().save(QStringLiteral("%1/dash_%2_%3x%4_%5.png")
                                  .arg(dir, name)
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
            }
        }
    };
    grabAll(QStringLiteral("new"));
    const QDate today = Platform::clock().now().toDateTime().date();
    int n = 0;
    // n goes up on every call and keeps the ids unique: the 80 sales take e_grab_1 to e_grab_80,
    // the expense 81 and the purchase 82.
    auto entry = [&](EntryType type, double amount, const QDate& day, int hour) {
        LedgerEntry e;
        e.id = QStringLiteral("e_grab_%1").arg(++n);
        e.businessId = state().business()->id;
        e.type = type;
        e.amount = amount;
        e.description = type == EntryType::sale ? QStringLiteral("Wholesale order") : QStringLiteral("Godown rent");
        e.createdAt = Timestamp::fromDateTime(day.startOfDay().addSecs(3600 * hour));
        services().db().addEntry(e);
    };
    // Two sales a day for 40 days, today included. The remainder runs from 0 to 10, so amounts lie
    // between 345000 and 435000: day 0 at hour 8 gives 8 and 417000, day 1 at hour 8 gives 15 % 11
    // = 4 and 381000. Eighty such sales come to at least 27600000, which is over two crore.
    for (int day = 0; day < 40; ++day)
        for (int hour = 8; hour <= 9; ++hour) entry(EntryType::sale, 345000 + 9000 * ((day * 7 + hour) % 11), today.addDays(-day), hour);
    entry(EntryType::expense, 1180, today, 9);
    entry(EntryType::purchase, 2487983, today.addDays(-2), 11);
    addCustomer(QStringLiteral("Ramesh Traders"), 171931);
    // The entries were written straight to the database service, so the state is refreshed before
    // the screens are drawn from it.
    state().refresh();
    grabAll(QStringLiteral("large"));
}

}  // namespace
}  // namespace tijorix::testing
