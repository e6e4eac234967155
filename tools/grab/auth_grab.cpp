/*
 * Saves pictures of the sign-in screen's tabs and of each intro slide, in two themes and two
 * sizes. The fixture first signs out and sets up biometrics and preferences, since the screens are
 * built after that. Every tab starts from a new AuthScreen, while one intro object is stepped
 * through all its slides.
 */
#include "grab_dir.h"
#include "app/animated_intro_screen.h"
#include "auth/auth_screen.h"
#include "auth/password_credential.h"
#include "platform/platform.h"
#include "screen_test.h"
#include "support/fakes.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace tijorix::ui::testing {
namespace {

// The sign-in screen's three tabs (the terms sheet over the third) and the
// intro's slides, in both themes, wide and narrow.
class AuthGrab : public ScreenTest {
protected:
    AuthGrab() {
        // A low count keeps password hashing quick, as nothing here depends on its strength.
        credential::setIterations(1000);
        state().signOut();
        Platform::setBiometrics(std::make_shared<tijorix::testing::FakeBiometricAuthenticator>());
        env.prefs().setBool(QString::fromLatin1(AuthScreen::kDevOfflineKey), true);
    }
    // Builds paths such as <dir>/auth_light_1280x720_tab0.png. Theme, size and part are all in the
    // name, so no picture of a run replaces another.
    static QString name(const char* what, bool dark, QSize size, const QString& part) {
        return QStringLiteral("%1/%2_%3_%4x%5_%6.png")
            .arg(grab::dir(), QString::fromLatin1(what), dark ? QStringLiteral("dark") : QStringLiteral("light"))
            .arg(size.width())
            .arg(size.height())
            .arg(part);
    }
};

TEST_F(AuthGrab, SignInTabsAndIntroSlides) {
    for (bool dark : {false, true}) {
        for (QSize size : {QSize(1280, 720), QSize(420, 860)}) {
            for (int tab : {0, 1, 2}) {
                AuthScreen s(ctx);
                AppTheme::applyTo(&s, dark);
                show(s, size.width(), size.height());
                s.setCurrentTab(tab);
                // Runs the sign-up although the test has filled in no field, so the picture shows
                // how the form responds to that.
                if (tab == 2) s.handleSignup();
                QCoreApplication::processEvents();
                const QString file = name("auth", dark, size, QStringLiteral("tab%1").arg(tab));
                EXPECT_TRUE(s.grab().save(file));
                if (tab == 2) {
                    // Emits the label's signal directly, which acts like a click on the link
                    // without needing its position. The label is found by object name, so renaming
                    // it in AuthScreen breaks this step.
                    Q_EMIT s.findChild<QLabel*>(QStringLiteral("AuthTermsLink"))->linkActivated({});
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(s.grab().save(name("auth", dark, size, QStringLiteral("tab2_terms"))));
                }
            }
            AnimatedIntroScreen intro(ctx);
            AppTheme::applyTo(&intro, dark);
            show(intro, size.width(), size.height());
            for (int i = 0; i < intro.slideCount(); ++i) {
                intro.setCurrentIndex(i);
                QCoreApplication::processEvents();
                EXPECT_TRUE(intro.grab().save(name("intro", dark, size, QStringLiteral("slide%1").arg(i))));
            }
        }
    }
}

}  // namespace
}  // namespace tijorix::ui::testing
