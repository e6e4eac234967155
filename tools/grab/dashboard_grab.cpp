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

#include <QApplication>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

// Both layouts of the dashboard over the demo shop, light and dark, at four
// window sizes.
class DashboardGrab : public AppStateTest {};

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
            ui::testing::showAt(s, size.width(), size.height());
            s.grab().save(QStringLiteral("%1/dash_%2x%3_%4.png")
                              .arg(dir)
                              .arg(size.width())
                              .arg(size.height())
                              .arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }
    }
}

}  // namespace
}  // namespace tijorix::testing
