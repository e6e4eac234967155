/*
 * Saves pictures of the whole application shell: with an alert and an open drawer or side panel,
 * with a read-only login, and in Hindi with the lock shown. Each picture round builds a new shell,
 * installs the commands, applies the theme, shows the window and lets pending events run before it
 * grabs. The shell itself tells whether it is wide, and that answer picks the panel or the drawer.
 * The app state, locale and services come from the fixture and are shared by the rounds of a test.
 */
#include "grab_dir.h"

#include "auth/security_service.h"
#include "screen_test.h"
#include "services/app_services.h"
#include "shell/app_shell.h"
#include "shell/realtime_alert_banner.h"
#include "shell/shell_commands.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

// The shell at a desktop, tablet and phone size in both themes, with the
// alert banner showing, and the drawer (narrow) or the profile beside the
// dashboard (wide).
class ShellGrab : public ui::testing::ScreenTest {
protected:
    // GoogleTest builds a new fixture object for each test, so this runs before every one of them
    // and each starts with a business in place.
    ShellGrab() {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Sharma Kirana");
        d.gstin = QStringLiteral("27ABCDE1234F1Z5");
        state().ensureBusiness(d);
    }
};

TEST_F(ShellGrab, ThreeSizesLightAndDark) {
    const QString dir = grab::dir();
    for (bool dark : {false, true}) {
        for (QSize size : {QSize(1280, 720), QSize(800, 900), QSize(420, 860)}) {
            // A new shell per round keeps the banner, drawer or panel of the last picture out of
            // the next one.
            auto shell = std::make_unique<ui::AppShell>(ctx);
            ui::shellcommands::install(*shell);
            ui::AppTheme::applyTo(shell.get(), dark);
            show(*shell, size.width(), size.height());
            AppAlert a;
            a.title = QStringLiteral("UPI Payment Received");
            a.message = QStringLiteral("₹450 via PhonePe Business from Rahul Sharma");
            a.color = alertcolors::green();
            shell->banner()->showAlert(a);
            // Layout and paint work queued by the alert has to run before the grab, or the picture
            // could show the shell as it was before.
            QApplication::processEvents();
            // Holds no file ending, because two names are made from it: shell-1280x720-light.png
            // and, for a wide shell, shell-1280x720-light-panel.png.
            const QString base = QStringLiteral("%1/shell-%2x%3-%4")
                                     .arg(dir)
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
            EXPECT_TRUE(shell->grab().save(base + QStringLiteral(".png")));
            // Each round saves one more picture here, whichever branch is taken, so two themes and
            // three sizes give twelve files.
            if (!shell->isWide()) {
                shell->openDrawer();
                QApplication::processEvents();
                EXPECT_TRUE(shell->grab().save(base + QStringLiteral("-drawer.png")));
            } else {
                shell->navigateTo(QStringLiteral("ProfileScreen"));
                QApplication::processEvents();
                EXPECT_TRUE(shell->grab().save(base + QStringLiteral("-panel.png")));
            }
        }
    }
}

// A read-only login: the note under the top bar, the test payment disabled.
TEST_F(ShellGrab, ReadOnlyLogin) {
    const QString dir = grab::dir();
    // The fixture's constructor has already stored a business, so the state is signed out before
    // the first shell is built.
    state().signOut();
    for (bool dark : {false, true}) {
        auto shell = std::make_unique<ui::AppShell>(ctx);
        ui::shellcommands::install(*shell);
        ui::AppTheme::applyTo(shell.get(), dark);
        show(*shell, 1280, 720);
        QApplication::processEvents();
        // This form of arg() fills both markers in one pass, so text like "%2" inside the
        // directory name would stay as it is.
        EXPECT_TRUE(shell->grab().save(QStringLiteral("%1/shell-read-only-%2.png")
                                           .arg(dir, dark ? QStringLiteral("dark") : QStringLiteral("light"))));
    }
}

// Hindi chosen: the sidebar, drawer and both dashboard layouts in one
// language; and the lock over the whole shell.
TEST_F(ShellGrab, HindiAndTheLock) {
    const QString dir = grab::dir();
    locale.setLanguage(QStringLiteral("hi"));
    // Stops the test before any shell is built if the PIN could not be stored, since the locked
    // pictures below rely on it.
    ASSERT_TRUE(services().security().savePin(QStringLiteral("2580")));
    for (QSize size : {QSize(1280, 720), QSize(420, 860)}) {
        auto shell = std::make_unique<ui::AppShell>(ctx);
        ui::shellcommands::install(*shell);
        ui::AppTheme::applyTo(shell.get(), false);
        show(*shell, size.width(), size.height());
        QApplication::processEvents();
        const QString base = QStringLiteral("%1/shell-hi-%2x%3").arg(dir).arg(size.width()).arg(size.height());
        EXPECT_TRUE(shell->grab().save(base + QStringLiteral(".png")));
        if (shell->isWide()) {
            shell->navigateTo(QStringLiteral("ProfileScreen"));
            QApplication::processEvents();
            EXPECT_TRUE(shell->grab().save(base + QStringLiteral("-panel.png")));
            // Closed again, as the drawer is in the other branch, so that the locked picture
            // starts from the plain shell at both sizes.
            shell->closeSidePanel();
        } else {
            shell->openDrawer();
            QApplication::processEvents();
            EXPECT_TRUE(shell->grab().save(base + QStringLiteral("-drawer.png")));
            shell->closeDrawer();
        }
        // The lock comes last because nothing here opens it again; the next size gets its own
        // shell.
        shell->lockApp();
        QApplication::processEvents();
        EXPECT_TRUE(shell->grab().save(base + QStringLiteral("-locked.png")));
    }
}

}  // namespace
}  // namespace tijorix::testing
