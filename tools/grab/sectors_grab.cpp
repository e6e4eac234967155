/*
 * Renders the restaurant, pharmacy, clinic and workshop counters to PNG files over seeded demo
 * data. A table of scenes gives each counter a name, a number of tabs and a function that builds
 * it ready for one tab. The loops at the end go through scene, tab and size, and put each new
 * screen into a window of its own. Nine tabs at two sizes make 18 pictures, all in the light
 * theme.
 */
#include "grab_dir.h"

#include "app/app_context.h"
#include "demo/demo_data.h"
#include "sectors/hospital_management_screen.h"
#include "sectors/pharmacy_pos_screen.h"
#include "sectors/restaurant_pos_screen.h"
#include "sectors/sector_service.h"
#include "sectors/services_workshop_screen.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QApplication>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

// The four sector counters on the demo shop (its example rows), each tab,
// wide and narrow, in the light theme.
class SectorsGrab : public AppStateTest {};

TEST_F(SectorsGrab, CountersOfTheDemoShop) {
    const QString dir = grab::dir();
    // Seed, restart, then build the context: the context has to take the state and services as
    // they are after the restart.
    DemoData::seed(env.db(), DemoOptions::demo(40));
    restart();
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs uiPrefs;
    ui::AppContext ctx{state(), locale, theme, uiPrefs, env.services().sectors(), env.services()};

    struct Scene {
        const char* name;
        int tabs;
        // Returns a new widget without a parent. The caller must hand it to a layout, as the loop
        // below does, so that the window deletes it.
        std::function<QWidget*(int tab)> make;
    };
    // The functions capture by reference and use ctx and the state when called, so they must not
    // outlive this test.
    const Scene scenes[] = {
        {"restaurant", 2,
         [&](int tab) {
             auto* s = new ui::RestaurantPosScreen(ctx, true);
             s->addDish(QStringLiteral("Paneer Butter Masala"));
             s->addDish(QStringLiteral("Butter Naan"));
             // Added a second time on purpose, to show how the order deals with a repeated dish.
             s->addDish(QStringLiteral("Butter Naan"));
             // The tab is chosen after the dishes are in, so the order is already filled when
             // either tab is shown.
             s->setCurrentTab(tab);
             return s;
         }},
        {"pharmacy", 3,
         [&](int tab) {
             auto* s = new ui::PharmacyPosScreen(ctx, true);
             if (!state().sectorRecords().batches.isEmpty()) {
                 s->addStrip(state().sectorRecords().batches.first().id);
                 s->addLooseTablets(state().sectorRecords().batches.at(3).id, 3);
             }
             s->setCurrentTab(tab);
             return s;
         }},
        {"clinic", 3,
         [&](int tab) {
             auto* s = new ui::HospitalManagementScreen(ctx, true);
             s->setCurrentTab(tab);
             return s;
         }},
        {"workshop", 1, [&](int) { return new ui::ServicesWorkshopScreen(ctx, true); }},
    };
    ui::AppTheme::apply(*qApp, false);
    for (const Scene& scene : scenes)
        for (int tab = 0; tab < scene.tabs; ++tab)
            for (const QSize& size : {QSize(1280, 800), QSize(420, 860)}) {
                QWidget window;
                auto* host = new QVBoxLayout(&window);
                host->setContentsMargins(0, 0, 0, 0);
                // Built anew for each size as well as each tab, so nothing carries over from one
                // screen object to the next.
                host->addWidget(scene.make(tab));
                ui::AppTheme::applyTo(&window, false);
                ui::testing::showAt(window, size.width(), size.height());
                QApplication::processEvents();
                // Tabs are numbered from 0 in the file names: the last pharmacy tab at the narrow
                // size is sector_pharmacy_tab2_420.png.
                window.grab().save(dir + QStringLiteral("/sector_%1_tab%2_%3.png")
                                             .arg(QLatin1String(scene.name))
                                             .arg(tab)
                                             .arg(size.width()));
            }
}

}  // namespace
}  // namespace tijorix::testing
