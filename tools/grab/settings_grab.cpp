/*
 * Renders the setup screen, the release dialog, the settings screen and the update banner to PNG
 * files, in both themes. Release details are filled in by hand and passed straight to the dialog
 * and the banner, so no update check is started here. Screens are built from the fixture's context
 * and placed in a local window, which owns them and takes them down before the next widget is
 * shown.
 */
#include "grab_dir.h"
#include "screen_test.h"

#include "settings/config_screen.h"
#include "settings/settings_screen.h"
#include "shell/update_banner.h"
#include "settings/app_update.h"

#include <QApplication>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

// "Cloud & AI Setup" and the release dialog of a mandatory update, in both
// themes.
class SettingsGrab : public ui::testing::ScreenTest {};

TEST_F(SettingsGrab, ConfigScreenAndReleaseDialog) {
    const QString dir = grab::dir();
    // Declared ahead of the loop so that one service serves both themes and outlives the dialogs
    // that are given it.
    UpdateService updates;
    for (bool dark : {false, true}) {
        ui::AppTheme::apply(*qApp, dark);
        const QString suffix = dark ? QStringLiteral("dark") : QStringLiteral("light");
        {
            QWidget window;
            auto* host = new QVBoxLayout(&window);
            host->setContentsMargins(0, 0, 0, 0);
            host->addWidget(new ui::ConfigScreen(ctx));
            ui::AppTheme::applyTo(&window, dark);
            ui::testing::showAt(window, 900, 1300);
            window.grab().save(dir + QStringLiteral("/config_screen_%1.png").arg(suffix));
        }
        ReleaseInfo release;
        release.version = QStringLiteral("1.1.0");
        release.notes = QStringLiteral("GSTR-1 JSON export, sector counters in the books.");
        release.publishedAt = QStringLiteral("1 Dec 2026");
        release.url = QStringLiteral("https://updates.example.com/tijorix-setup-1.1.0.exe");
        // Set in both themes, so both dialog pictures show the mandatory form.
        release.mandatory = true;
        ui::ReleaseDialog dialog(release, updates);
        ui::AppTheme::applyTo(&dialog, dark);
        ui::testing::showAt(dialog, 420, 360);
        dialog.grab().save(dir + QStringLiteral("/release_dialog_%1.png").arg(suffix));
    }
}

// "Settings & Security" with a low-stock item and power-user mode on, and the
// update banner of a mandatory release, in both themes.
TEST_F(SettingsGrab, SettingsScreenAndUpdateBanner) {
    const QString dir = grab::dir();
    // Preferences, business and item are all in place before the first screen is built, so both
    // themes show the same content.
    prefs.setPowerUser(true);
    ensureBusiness(QStringLiteral("Sharma Kirana Store"), QStringLiteral("sharmakirana@okaxis"));
    Item maggi;
    maggi.id = QStringLiteral("item_grab_1");
    maggi.businessId = state().businessId();
    maggi.name = QStringLiteral("Maggi Noodles 70g");
    // Two in stock against a reorder threshold of 5 makes the item a low-stock one.
    maggi.stock = 2;
    maggi.reorderThreshold = 5;
    state().saveItem(maggi);
    UpdateService updates;
    for (bool dark : {false, true}) {
        ui::AppTheme::apply(*qApp, dark);
        const QString suffix = dark ? QStringLiteral("dark") : QStringLiteral("light");
        {
            QWidget window;
            auto* host = new QVBoxLayout(&window);
            host->setContentsMargins(0, 0, 0, 0);
            host->addWidget(new ui::SettingsScreen(ctx, updates));
            ui::AppTheme::applyTo(&window, dark);
            ui::testing::showAt(window, 1280, 1500);
            window.grab().save(dir + QStringLiteral("/settings_screen_%1.png").arg(suffix));
            // The same window is shown again at a narrow width, not rebuilt, so the second picture
            // shows how the screen adapts to a resize. The extra height makes room for content
            // that wraps.
            ui::testing::showAt(window, 420, 2600);
            window.grab().save(dir + QStringLiteral("/settings_screen_narrow_%1.png").arg(suffix));
        }
        ReleaseInfo release;
        release.version = QStringLiteral("1.1.0");
        // Follows the theme, so the two pictures cover both kinds of release: the light banner is
        // for an optional one and the dark banner for a mandatory one.
        release.mandatory = dark;
        ui::UpdateBanner banner;
        // The banner gets its release before it is themed, shown and grabbed, so the picture has
        // the release text in it.
        banner.showRelease(release);
        ui::AppTheme::applyTo(&banner, dark);
        ui::testing::showAt(banner, 900, 56);
        banner.grab().save(dir + QStringLiteral("/update_banner_%1.png").arg(suffix));
    }
}

}  // namespace
}  // namespace tijorix::testing
