/*
 * Registers a shop owner, adds customers, a sale and two team logins, then saves the team screen
 * in two themes at two widths, four pictures in all. The data is made once through the auth
 * service and the app state, and each picture gets a new window and screen over it. The
 * registration has to succeed first, as the rest of the data is added to the state it leaves
 * behind.
 */
#include "grab_dir.h"

#include "app/app_context.h"
#include "auth/local_auth_service.h"
#include "auth/password_credential.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "team/team_screen.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QApplication>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

// "Team & CA Access" with two team logins, wide and narrow, in both themes.
class TeamGrab : public AppStateTest {};

TEST_F(TeamGrab, TeamScreen) {
    const QString dir = grab::dir();
    // Fewer hashing rounds make the three passwords below quick to set. The setting outlives this
    // test, so the last line raises it again.
    credential::setIterations(1000);
    state().signOut();
    LocalAuthService::Registration r;
    r.name = QStringLiteral("Ram");
    r.shopName = QStringLiteral("Sharma Kirana");
    r.email = QStringLiteral("ram@shop.in");
    r.password = QStringLiteral("owner-pass");
    r.sector = BusinessSector::retail;
    r.termsAccepted = true;
    // A failed registration ends the test here, before data is added or a picture taken.
    ASSERT_TRUE(LocalAuthService(state(), env.services()).registerAccount(r).ok);
    addCustomer(QStringLiteral("Ravi"), 125000);
    addCustomer(QStringLiteral("Sunil"), -2000);
    state().addManual(EntryType::sale, QStringLiteral("Chai"), std::nullopt, 245600);
    state().addTeamLogin(QStringLiteral("sita@shop.in"), QStringLiteral("staff-pass"), Role::staff);
    state().addTeamLogin(QStringLiteral("mehta.ca@firm.in"), QStringLiteral("ca-pass-1"), Role::ca);
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs uiPrefs;
    ui::AppContext ctx{state(), locale, theme, uiPrefs, env.services().sectors(), env.services()};
    for (bool dark : {false, true}) {
        ui::AppTheme::apply(*qApp, dark);
        const QString suffix = dark ? QStringLiteral("dark") : QStringLiteral("light");
        // Only the width varies, with the height kept at 1000, so names carry the width and theme
        // alone: team_screen_900_light.png.
        for (int width : {900, 420}) {
            QWidget window;
            auto* host = new QVBoxLayout(&window);
            host->setContentsMargins(0, 0, 0, 0);
            // Made without a parent; the layout hands it to the window, which deletes it when the
            // round ends.
            host->addWidget(new ui::TeamScreen(ctx));
            ui::AppTheme::applyTo(&window, dark);
            ui::testing::showAt(window, width, 1000);
            window.grab().save(dir + QStringLiteral("/team_screen_%1_%2.png").arg(width).arg(suffix));
        }
    }
    credential::setIterations(210000);
}

}  // namespace
}  // namespace tijorix::testing
