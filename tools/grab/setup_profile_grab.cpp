/*
 * Paints the business setup form and then the profile screen into PNG files, once for each pairing
 * of two themes and two window sizes, eight pictures in all. Both screens take turns in one
 * window: the filled form is saved first, then a business is stored in the app state, and only
 * then is the profile screen built from the same context. That order matters, because the business
 * must exist before the profile is made.
 */
#include "grab_dir.h"
#include "app/app_context.h"
#include "business/profile_screen.h"
#include "business/setup_business_screen.h"
#include "sectors/sector_service.h"
#include "auth/security_service.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

// Pictures of the setup and profile screens for a person to look at, in both
// themes and at a desktop and a phone-like size.
class SetupProfileGrab : public AppStateTest {};

TEST_F(SetupProfileGrab, LightAndDarkAtTwoSizes) {
    const QString dir = grab::dir();
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs uiPrefs;
    // Declared after the providers it is built from, so it is destroyed before them.
    ui::AppContext ctx{state(), locale, theme, uiPrefs, env.services().sectors(), env.services()};
    const QSize sizes[] = {{1280, 720}, {420, 860}};
    for (bool dark : {false, true}) {
        theme.toggleTheme(dark);
        for (const QSize& size : sizes) {
            // For the first round this gives "light_1280x720", so the files are
            // setup_light_1280x720.png and profile_light_1280x720.png.
            const QString tag = QStringLiteral("%1_%2x%3").arg(dark ? "dark" : "light").arg(size.width()).arg(size.height());
            // Each round ends with a business stored in the shared state, so the next must sign
            // out before it shows the setup form.
            state().signOut();
            QWidget window;  // as the application shows a screen: inside its themed window
            auto* host = new QVBoxLayout(&window);
            host->setContentsMargins(0, 0, 0, 0);
            auto* setup = new ui::SetupBusinessScreen(ctx);
            host->addWidget(setup);
            ui::AppTheme::apply(*qApp, dark);  // as the application does
            ui::AppTheme::applyTo(&window, dark);
            setup->nameEdit()->setText(QStringLiteral("शर्मा किराना 🛒"));
            setup->gstinEdit()->setText(QStringLiteral("29ABCDE1234F1Z5"));
            ui::testing::showAt(window, size.width(), size.height());
            window.grab().save(dir + QStringLiteral("/setup_") + tag + QStringLiteral(".png"));

            AppState::BusinessDetails d;
            d.name = QStringLiteral("Sharma Kirana & General Store");
            d.phone = QStringLiteral("9876543210");
            d.gstin = QStringLiteral("27ABCDE1234F1Z5");
            d.upiId = QStringLiteral("sharma@okaxis");
            state().ensureBusiness(d);
            // Deleting the widget also takes it out of the layout, which leaves the whole window
            // to the profile screen.
            delete setup;
            auto* profile = new ui::ProfileScreen(ctx);
            host->addWidget(profile);
            ui::testing::showAt(window, size.width(), size.height());
            window.grab().save(dir + QStringLiteral("/profile_") + tag + QStringLiteral(".png"));
        }
    }
    // The theme belongs to the application object and the last round was dark, so light is put
    // back for tests that run later in this process.
    ui::AppTheme::apply(*qApp, false);
}

}  // namespace
}  // namespace tijorix::testing
