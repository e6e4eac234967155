// The way from a first start to the shop, through the real screens.

#include "app/app_context.h"
#include "app/auth_or_app.h"
#include "app/root_gate.h"
#include "app/tijorix_app.h"
#include "app/animated_intro_screen.h"
#include "auth/auth_screen.h"
#include "billing/state_picker.h"
#include "auth/security_lock_screen.h"
#include "business/setup_business_screen.h"
#include "cloud/cloud_sync.h"
#include "legal/legal_service.h"
#include "auth/password_credential.h"
#include "auth/security_service.h"
#include "sectors/sector_service.h"
#include "payments/upi_listener_service.h"
#include "state/app_state.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tijorix::testing {
namespace {

using ui::AuthOrApp;
using ui::RootGate;

// Runs the whole TijorixApp on a test data folder. Each call of start() is a new launch, so what a
// later launch shows must come from stored data and not from objects left in memory.
class FirstStartFlow : public EnvTest {
protected:
    FirstStartFlow() {
        credential::setIterations(1000);
    }
    ~FirstStartFlow() override {
        // The app was built on the services of the environment, so it goes first, while they still
        // exist.
        app_.reset();
    }

    // A new start of the application on the same data folder.
    ui::TijorixApp& start() {
        // The old app must be gone before the services it refers to are restarted under it.
        app_.reset();
        env.restartServices();
        app_ = std::make_unique<ui::TijorixApp>(env.services());
        app_->resize(1280, 720);
        app_->show();
        // Past the splash of the gate and, when the shop is shown, past the
        // splash it keeps while the shop is read in the background.
        waitFor([&] {
            return gate().screen() != RootGate::Screen::splash &&
                   (!gate().authOrApp() || inner() != AuthOrApp::Screen::splash);
        });
        return *app_;
    }
    RootGate& gate() { return *app_->gate(); }
    // Gives none while the gate shows another screen, such as the intro or the lock, so it can be
    // polled at any time after start().
    AuthOrApp::Screen inner() {
        return gate().authOrApp() ? gate().authOrApp()->screen() : AuthOrApp::Screen::none;
    }
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }
    // Searches the whole widget tree by type, and by object name if one is given. A missing widget
    // is reported with that name, and the null pointer is still returned.
    template <typename T>
    T* find(const char* name = nullptr) {
        T* w = name ? app_->findChild<T*>(QString::fromLatin1(name)) : app_->findChild<T*>();
        EXPECT_NE(w, nullptr) << (name ? name : "widget");
        return w;
    }

    std::unique_ptr<ui::TijorixApp> app_;
};

TEST_F(FirstStartFlow, IntroThenRegistrationThenTheShop) {
    start();
    ASSERT_EQ(gate().screen(), RootGate::Screen::intro);
    // Ends the intro through its method; the clicks on its buttons have their own tests.
    find<ui::AnimatedIntroScreen>()->completeIntro();
    ASSERT_TRUE(waitFor([&] { return inner() == AuthOrApp::Screen::auth; }));
    EXPECT_FALSE(env.services().legal().hasAcceptedCurrent());  // no legal screen on the first run

    auto* auth = find<ui::AuthScreen>();
    auth->setCurrentTab(ui::AuthScreen::Register);
    find<QLineEdit>("AuthRegName")->setText(QStringLiteral("Asha Patil"));
    find<QLineEdit>("AuthRegShop")->setText(QStringLiteral("आशा किराना 🛒"));
    find<QLineEdit>("AuthRegEmail")->setText(QStringLiteral("asha@shop.in"));
    find<QLineEdit>("AuthRegPassword")->setText(QStringLiteral("secret1"));
    // Picks a state other than the default, so the check of the stored code fails if the picker's
    // choice is lost on the way to the business.
    find<ui::StatePicker>("AuthRegState")->setCode(QStringLiteral("29"));  // a shop in Karnataka
    find<QCheckBox>("AuthRegTerms")->setChecked(true);
    QTest::mouseClick(find<QPushButton>("AuthRegisterButton"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return inner() == AuthOrApp::Screen::shell; }));
    EXPECT_EQ(app_->context().state.business()->name, QStringLiteral("आशा किराना 🛒"));
    EXPECT_EQ(app_->context().state.business()->stateCode, QStringLiteral("29"));  // not Maharashtra's 27
    EXPECT_TRUE(env.services().legal().hasAcceptedCurrent());  // sign-in recorded it

    // The next start goes straight back to the shop.
    start();
    EXPECT_EQ(gate().screen(), RootGate::Screen::authOrApp);
    EXPECT_EQ(inner(), AuthOrApp::Screen::shell);

    // With a PIN saved, the lock screen comes first.
    ASSERT_TRUE(env.services().security().savePin(QStringLiteral("4321")));
    start();
    EXPECT_EQ(gate().screen(), RootGate::Screen::lock);
    auto* lock = find<ui::SecurityLockScreen>();
    // The digits are entered one by one with no confirming press: the fourth one is what lets the
    // lock screen finish.
    for (QChar c : QStringLiteral("4321")) lock->pressDigit(c.digitValue());
    ASSERT_TRUE(waitFor([&] { return gate().screen() == RootGate::Screen::authOrApp; }));
    EXPECT_TRUE(waitFor([&] { return inner() == AuthOrApp::Screen::shell; }));
}

TEST_F(FirstStartFlow, SignedInWithoutAShopSetsItUp) {
    // The three settings made before the launch pass the intro, the legal screen and the sign-in.
    // With no business stored, the shop setup is what remains.
    env.prefs().setBool(QStringLiteral("onboarding_completed"), true);
    env.services().legal().acceptCurrent();
    env.prefs().setBool(QStringLiteral("local_session"), true);
    start();
    ASSERT_EQ(inner(), AuthOrApp::Screen::setup);
    auto* setup = find<ui::SetupBusinessScreen>();
    setup->nameEdit()->setText(QStringLiteral("Ravi General Store"));
    // The first two digits of a GSTIN are the state code, so 29 must end up as the shop's state
    // without a state being picked.
    setup->gstinEdit()->setText(QStringLiteral("29ABCDE1234F1Z5"));
    setup->submit();
    ASSERT_TRUE(waitFor([&] { return inner() == AuthOrApp::Screen::shell; }));
    EXPECT_EQ(app_->context().state.business()->stateCode, QStringLiteral("29"));
}

}  // namespace
}  // namespace tijorix::testing
