/*
 * Drives the sign-in screen through its widgets, found by object name, and checks what it shows,
 * what it signals and what reaches the application state and the local user table. The fixture
 * signs the state out and lowers the cost of key derivation before a test builds a screen on the
 * shared context. A test then fills in a form, clicks, and waits for the busy flag to drop,
 * because a sign-in finishes through the event loop and not inside the click. Once that wait is
 * over, the signal spies, the error line and the stored rows can be read.
 */
#include "auth/auth_screen.h"
#include "billing/state_picker.h"
#include "components/spinner_ring.h"

#include "app/app_context.h"
#include "components/inline_alert.h"
#include "platform/platform.h"
#include "app/animated_intro_screen.h"
#include "legal/legal_screen.h"
#include "legal/legal_service.h"
#include "auth/local_auth_service.h"
#include "auth/password_credential.h"
#include "sectors/sector_service.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "support/fakes.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTest>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

using ui::AuthScreen;

// The shared objects of the application around a signed-out AppState.
class AuthScreenTest : public AppStateTest {
protected:
    // With 1000 rounds a key is made quickly, which matters because some tests register or log in
    // several times. The round count and the authenticator are set through static calls and not on
    // a fixture member, so a test that changes them relies on this constructor to reset them for
    // the next one.
    AuthScreenTest() {
        credential::setIterations(1000);
        state().signOut();
        Platform::setBiometrics(std::make_shared<UnavailableBiometricAuthenticator>());
    }

    // The screen works on the fixture's ctx, so it must be destroyed before the fixture, as a
    // local unique_ptr is. It is shown and not merely built because isVisible() is false for a
    // child of a hidden window. The default width of 1280 lies on the showcase side of the 900
    // pixel limit.
    std::unique_ptr<AuthScreen> makeScreen(int width = 1280, int height = 720) {
        auto s = std::make_unique<AuthScreen>(ctx);
        ui::testing::showAt(*s, width, height);
        return s;
    }

    // A missing widget is reported with its object name, but the null pointer is still returned.
    // Callers that use the result at once therefore depend on the name and the type T both
    // matching.
    template <typename T = QWidget>
    static T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Handles queued events once before it looks at the flag, then keeps the event loop running
    // until the screen is idle. A form refused without background work returns almost at once;
    // false means that ten seconds passed while the screen was still busy.
    static bool waitIdle(AuthScreen& s) {
        QCoreApplication::processEvents();
        return QTest::qWaitFor([&] { return !s.isBusy(); }, 10000);
    }

    // The fatal assertion leaves only this helper, so the calling test goes on after a null
    // widget.
    static void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
    }

    // What the user sees in the card's error line.
    static QString shownError(AuthScreen& s) {
        auto* box = s.findChild<ui::InlineAlert*>(QStringLiteral("AuthError"));
        // A hidden box counts as no error, whatever text it may still hold.
        return box && box->isVisible() ? box->text() : QString();
    }

    // Sets the text directly, without key events, and returns only once the attempt has succeeded
    // or been refused, so the caller can read the result on the next line.
    void login(AuthScreen& s, const QString& email, const QString& password) {
        s.setCurrentTab(AuthScreen::Login);
        child<QLineEdit>(s, "AuthLoginEmail")->setText(email);
        child<QLineEdit>(s, "AuthLoginPassword")->setText(password);
        click(child(s, "AuthLoginButton"));
        ASSERT_TRUE(waitIdle(s));
    }

    struct Form {
        QString name, shop, email, password;
        int sector = -1;  // index in the drop-down; -1 keeps the default
        bool terms = true;
        QString state = QStringLiteral("27");  // GST state code; empty leaves it unchosen
    };
    // Writes the other fields on each call, empty ones included, so an attempt inherits nothing
    // from the one before on the same screen. The sector is the exception: with -1 the present
    // choice stays.
    void registerWith(AuthScreen& s, const Form& f) {
        s.setCurrentTab(AuthScreen::Register);
        child<QLineEdit>(s, "AuthRegName")->setText(f.name);
        child<QLineEdit>(s, "AuthRegShop")->setText(f.shop);
        child<QLineEdit>(s, "AuthRegEmail")->setText(f.email);
        child<QLineEdit>(s, "AuthRegPassword")->setText(f.password);
        if (f.sector >= 0) child<QComboBox>(s, "AuthRegSector")->setCurrentIndex(f.sector);
        child<ui::StatePicker>(s, "AuthRegState")->setCode(f.state);
        child<QCheckBox>(s, "AuthRegTerms")->setChecked(f.terms);
        click(child(s, "AuthRegisterButton"));
        ASSERT_TRUE(waitIdle(s));
    }

    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs uiPrefs;
    // Built from the members above it, and members are initialised in the order of declaration, so
    // it has to stay below them.
    ui::AppContext ctx{state(), locale, theme, uiPrefs, env.services().sectors(), env.services()};
};

TEST_F(AuthScreenTest, WideWindowsShowTheShowcaseAndNarrowOnesTheCompactHeader) {
    auto s = makeScreen(1280, 720);
    EXPECT_TRUE(s->isShowcaseVisible());
    EXPECT_FALSE(child(*s, "AuthCompactHeader")->isVisible());
    QStringList texts;
    for (QLabel* l : child(*s, "AuthShowcase")->findChildren<QLabel*>()) texts << l->text();
    // contains() compares whole strings, so one label must hold exactly this text, with its emoji
    // and line breaks; a label that merely includes it does not count.
    for (const QString t : {"Tijorix", "Enterprise POS & Multi-Sector OS for Windows",
                            "★ ONE SOFTWARE FOR RESTAURANT, HOSPITAL, PHARMACY, RETAIL & WORKSHOP",
                            "High-Speed Billing,\nInstant UPI Soundbox & ITR Tax", "🏥 Hospital",
                            "ITR 44AD & 44ADA", "⌨️ Desktop Shortcuts:", "Ctrl+P: Print"})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();

    // Pins both sides of the limit: 899 pixels gives the compact header and 900 gives the
    // showcase. The same screen is resized, so the layout must follow a change of size and not
    // only the first showing.
    ui::testing::showAt(*s, 899, 720);
    EXPECT_FALSE(s->isShowcaseVisible());
    EXPECT_TRUE(child(*s, "AuthCompactHeader")->isVisible());
    ui::testing::showAt(*s, 900, 720);
    EXPECT_TRUE(s->isShowcaseVisible());
}

TEST_F(AuthScreenTest, WhileTheKeyIsMadeTheSpinnerTurnsAndTheButtonsRest) {
    auto s = makeScreen();
    QSignalSpy signedIn(s.get(), &AuthScreen::signedIn);
    s->setCurrentTab(AuthScreen::Login);
    child<QLineEdit>(*s, "AuthLoginEmail")->setText(QStringLiteral("ravi@shop.in"));
    child<QLineEdit>(*s, "AuthLoginPassword")->setText(QStringLiteral("pass1"));
    click(child(*s, "AuthLoginButton"));
    // The sign-in starts from the event loop and its key derivation runs on a
    // worker thread, so right after the click the screen shows it running.
    ASSERT_TRUE(s->isBusy());
    auto* spinner = child(*s, "AuthLoginButton")->findChild<ui::SpinnerRing*>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(spinner->isSpinning());
    // The register button and the role button belong to other tabs, yet they must rest too, or a
    // second sign-in could start while the first is running.
    for (const char* name : {"AuthLoginButton", "AuthRegisterButton", "AuthRole0"})
        EXPECT_FALSE(child(*s, name)->isEnabled()) << name;
    EXPECT_EQ(signedIn.count(), 0);

    ASSERT_TRUE(waitIdle(*s));
    // The password "pass1" has five characters. The login form takes it for a first account, while
    // registration below refuses the five characters of "12345".
    EXPECT_EQ(signedIn.count(), 1) << shownError(*s).toStdString();
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_TRUE(child(*s, "AuthLoginButton")->isEnabled());
    EXPECT_TRUE(state().isLoggedIn());
}

TEST_F(AuthScreenTest, AScreenClosedWhileTheKeyIsMadeSignsNobodyIn) {
    // Makes the derivation long enough that the worker should still be running when the screen is
    // destroyed below.
    credential::setIterations(500000);  // the full-strength key takes a while
    auto s = makeScreen();
    s->setCurrentTab(AuthScreen::Login);
    child<QLineEdit>(*s, "AuthLoginEmail")->setText(QStringLiteral("ravi@shop.in"));
    child<QLineEdit>(*s, "AuthLoginPassword")->setText(QStringLiteral("pass1"));
    click(child(*s, "AuthLoginButton"));
    QCoreApplication::processEvents();  // the worker starts
    ASSERT_TRUE(s->isBusy());
    // The order of these three steps carries the test. The screen goes first, then the worker is
    // left to finish, and only then are events handled, so that a result posted at the very end is
    // delivered before the state is checked. Handling events before the wait could miss it.
    s.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(state().isLoggedIn());
}

TEST_F(AuthScreenTest, TabsSwitchHeadingAndClearTheError) {
    auto s = makeScreen();
    EXPECT_EQ(s->currentTab(), AuthScreen::QuickRoles);
    EXPECT_EQ(child<QLabel>(*s, "AuthHeading")->text(), QStringLiteral("Counter par kaun hai?"));
    click(child(*s, "AuthTab1"));
    EXPECT_EQ(s->currentTab(), AuthScreen::Login);
    EXPECT_EQ(child<QLabel>(*s, "AuthHeading")->text(), QStringLiteral("Welcome Back / लॉगिन करें"));

    // An empty address is refused within the click itself, which is why the error is read without
    // waitIdle().
    child<QLineEdit>(*s, "AuthLoginEmail")->clear();
    click(child(*s, "AuthLoginButton"));
    EXPECT_EQ(shownError(*s), QStringLiteral("Kripya email aur password enter karein."));
    click(child(*s, "AuthToRegister"));
    EXPECT_EQ(s->currentTab(), AuthScreen::Register);
    EXPECT_EQ(child<QLabel>(*s, "AuthHeading")->text(), QStringLiteral("Nayi dukaan shuru karein"));
    EXPECT_TRUE(shownError(*s).isEmpty());
    // A fresh register form starts on the restaurant sector with the terms unticked, so the user
    // has to agree by an act of their own.
    EXPECT_EQ(child<QComboBox>(*s, "AuthRegSector")->currentData().toString(), QStringLiteral("restaurant"));
    EXPECT_FALSE(child<QCheckBox>(*s, "AuthRegTerms")->isChecked());
}

TEST_F(AuthScreenTest, LoginSignsInAndWrongPasswordOrUnknownAddressIsRefused) {
    auto s = makeScreen();
    QSignalSpy signedIn(s.get(), &AuthScreen::signedIn);
    auto* password = child<QLineEdit>(*s, "AuthLoginPassword");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // The eye is an action that belongs to the password field, so it is looked up there and
    // triggered directly.
    auto* eye = password->findChild<QAction*>(QStringLiteral("AuthTogglePassword"));
    ASSERT_NE(eye, nullptr);
    eye->trigger();
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);

    // The first account of the machine is made from the login form.
    login(*s, QStringLiteral(" Meena@Shop.in "), QStringLiteral("chai123"));
    ASSERT_EQ(signedIn.count(), 1) << shownError(*s).toStdString();
    EXPECT_TRUE(state().isLoggedIn());
    // The login form asks for no shop name, so the new business gets this fixed one. Signing in
    // this way also records acceptance of the current legal texts, as the next check shows.
    EXPECT_EQ(state().business()->name, QStringLiteral("Dukaan Counter"));
    EXPECT_TRUE(env.services().legal().hasAcceptedCurrent());
    state().signOut();

    auto again = makeScreen();
    QSignalSpy again_signed(again.get(), &AuthScreen::signedIn);
    login(*again, QStringLiteral("meena@shop.in"), QStringLiteral("chai124"));
    EXPECT_EQ(shownError(*again), QStringLiteral("Password galat hai. Kripya sahi password dalein."));
    login(*again, QStringLiteral("stranger@shop.in"), QStringLiteral("chai123"));
    EXPECT_EQ(shownError(*again), LocalAuthService::msgUnknownAccount());
    EXPECT_TRUE(shownError(*again).contains(QStringLiteral("Register tab")));
    // With one account on the machine, an unknown address no longer creates another: the count
    // stays at 1 and the message points to the Register tab.
    EXPECT_EQ(env.db().countLocalUsers(), 1);
    EXPECT_FALSE(state().isLoggedIn());
    EXPECT_EQ(again_signed.count(), 0);

    login(*again, QStringLiteral("MEENA@SHOP.IN"), QStringLiteral("chai123"));
    EXPECT_EQ(again_signed.count(), 1);
    EXPECT_TRUE(state().isLoggedIn());
}

TEST_F(AuthScreenTest, RegistrationShowsEachMessageInOrderThenCreatesTheBusiness) {
    auto s = makeScreen(420, 860);
    QSignalSpy signedIn(s.get(), &AuthScreen::signedIn);
    // 10002 characters in all, refused with the same message as the short "asha@clinic".
    const QString longEmail = QString(10000, QLatin1Char('a')) + QStringLiteral("@x");
    // Each step mends what the last one was refused for and leaves the later faults in place, so
    // the expected text also proves the order of the checks: required fields, address, password
    // length, terms, state. The fourth form, for instance, has a five-character password and
    // unticked terms, and it must be told about the password. The shop name stays empty
    // throughout, so it is not a required field.
    const struct {
        Form form;
        QString expected;
    } steps[] = {
        {{"", "", "", "", -1, false}, "Kripya sabhi zaroori fields bharein."},
        {{"Asha", "", "asha@clinic", "12", -1, false}, LocalAuthService::msgBadEmail()},
        {{"Asha", "", longEmail, "12", -1, false}, LocalAuthService::msgBadEmail()},
        {{"Asha", "", "asha@clinic.in", "12345", -1, false}, "Password kam se kam 6 characters ka hona chahiye."},
        {{"Asha", "", "asha@clinic.in", "123456", -1, false},
         "Kripya aage badhne ke liye Terms of Service aur Privacy Policy agree karein."},
        // The shop's state is asked, never assumed to be Maharashtra.
        {{"Asha", "", "asha@clinic.in", "123456", -1, true, ""}, AuthScreen::msgChooseState()},
    };
    for (const auto& step : steps) {
        registerWith(*s, step.form);
        // The address is cut to 40 characters so that the very long one does not flood a failure
        // message.
        EXPECT_EQ(shownError(*s), step.expected) << step.form.email.left(40).toStdString();
        // No refused attempt may leave a user row behind.
        EXPECT_EQ(env.db().countLocalUsers(), 0);
    }
    EXPECT_TRUE(LocalAuthService::msgBadEmail().startsWith(QStringLiteral("Kripya sahi format ka email dalein (")));

    // Hospital sector, no shop name: the sector's title names the counter.
    registerWith(*s, {"आशा 🩺", "", " Asha@Clinic.in ", "123456", 2, true, "33"});
    ASSERT_EQ(signedIn.count(), 1) << shownError(*s).toStdString();
    EXPECT_EQ(state().business()->stateCode, QStringLiteral("33"));  // Tamil Nadu, as chosen
    EXPECT_EQ(state().business()->name, QStringLiteral("Hospital & Clinic Counter"));
    EXPECT_EQ(state().business()->sector, BusinessSector::hospital);
    EXPECT_EQ(env.db().getLocalUser(QStringLiteral("asha@clinic.in"))->name, QStringLiteral("आशा 🩺"));
    state().signOut();

    auto next = makeScreen(420, 860);
    // The remaining fields are valid, with state 27 by default, so only the address can stop this
    // attempt. It differs from the stored one in case alone.
    registerWith(*next, {"Other", "Other Shop", "ASHA@clinic.in", "abcdef", -1, true});
    EXPECT_EQ(shownError(*next),
              QStringLiteral("Is email par pehle se account bana hua hai! Kripya Login tab me jakar login karein."));
    EXPECT_EQ(env.db().countLocalUsers(), 1);
    EXPECT_FALSE(state().isLoggedIn());
}

TEST_F(AuthScreenTest, QuickRolesSignInWithoutTakingOverARegisteredShop) {
    auto s = makeScreen();
    registerWith(*s, {"Ravi", "Ravi Kirana", "ravi@shop.in", "secret", 0, true});
    ASSERT_TRUE(state().isLoggedIn()) << shownError(*s).toStdString();
    // Kept so that the row can be read again after another business has become the current one.
    const QString ravisShop = state().business()->id;
    state().signOut();
    restart();  // the stored shop is loaded again while nobody is signed in
    // A new context is made after the restart, because ctx was put together from the objects that
    // existed before it.
    ui::AppContext fresh{state(), locale, theme, uiPrefs, env.services().sectors(), env.services()};

    AuthScreen roles(fresh);
    ui::testing::showAt(roles, 1280, 720);
    QSignalSpy signedIn(&roles, &AuthScreen::signedIn);
    QSignalSpy busy(&roles, &AuthScreen::busyChanged);
    auto* cashier = child<QAbstractButton>(roles, "AuthRole1");
    EXPECT_EQ(cashier->text(), QStringLiteral("Restaurant Cashier & KOT"));
    cashier->click();
    // While the sign-in runs the roles cannot be tapped again.
    EXPECT_TRUE(roles.isBusy());
    EXPECT_FALSE(child(roles, "AuthRole0")->isEnabled());
    ASSERT_TRUE(waitIdle(roles));
    ASSERT_EQ(signedIn.count(), 1) << shownError(roles).toStdString();
    // One change to busy and one back to idle; a third would mean that the flag flickered.
    EXPECT_EQ(busy.count(), 2);
    EXPECT_TRUE(child(roles, "AuthRole0")->isEnabled());

    EXPECT_EQ(state().business()->name, QStringLiteral("Taj Grand Restaurant & Cafe"));
    EXPECT_EQ(env.services().sectors().sector(), BusinessSector::restaurant);
    // The role opened a business of its own, so Ravi's row, read by its id, must still carry his
    // shop's name and his user as owner.
    const auto ravi = env.db().getBusiness(ravisShop);
    ASSERT_TRUE(ravi);
    EXPECT_EQ(ravi->name, QStringLiteral("Ravi Kirana"));
    EXPECT_EQ(ravi->ownerId, env.db().getLocalUser(QStringLiteral("ravi@shop.in"))->id);
}

TEST_F(AuthScreenTest, DirectOfflineModeIsOfferedOnlyToDevelopers) {
#ifdef TIJORIX_DEV_BUILD
    GTEST_SKIP() << "developer builds always offer the offline mode";
#endif
    {
        // The inner scope closes this screen before the preference is set, so the two halves use
        // separate screens.
        auto s = makeScreen();
        EXPECT_FALSE(s->isOfflineModeOffered());
        EXPECT_FALSE(child(*s, "AuthOffline")->isVisible());
        // Calling the slot directly passes by the hidden button, so the slot itself has to make
        // the check.
        s->openOfflineMode();  // not even through the slot
        EXPECT_FALSE(s->isBusy());
        EXPECT_FALSE(state().isLoggedIn());
    }
    env.prefs().setBool(QString::fromLatin1(AuthScreen::kDevOfflineKey), true);
    auto s = makeScreen();
    EXPECT_TRUE(child(*s, "AuthOffline")->isVisible());
    click(child(*s, "AuthOffline"));
    ASSERT_TRUE(waitIdle(*s));
    EXPECT_TRUE(state().isLoggedIn());
    // Unlike a login with a password, the offline mode signs in without recording acceptance of
    // the legal texts.
    EXPECT_FALSE(env.services().legal().hasAcceptedCurrent());
}

TEST_F(AuthScreenTest, BiometricButtonFollowsTheMachine) {
    auto without = makeScreen();
    without->setCurrentTab(AuthScreen::Login);
    EXPECT_FALSE(without->biometricsAvailable());
    EXPECT_FALSE(child(*without, "AuthBiometric")->isVisible());

    // The fake is installed before the second screen is built, since the machine's abilities may
    // be read at construction.
    auto fake = std::make_shared<FakeBiometricAuthenticator>();
    Platform::setBiometrics(fake);
    auto with = makeScreen();
    with->setCurrentTab(AuthScreen::Login);
    ASSERT_TRUE(child(*with, "AuthBiometric")->isVisible());
    click(child(*with, "AuthBiometric"));
    ASSERT_TRUE(waitIdle(*with));
    EXPECT_EQ(fake->prompts, 1);
    // The prompt ran once, but no account exists on this machine, so the biometric check alone
    // must sign nobody in.
    EXPECT_EQ(shownError(*with), LocalAuthService::msgNoAccount());
    EXPECT_FALSE(state().isLoggedIn());
}

TEST_F(AuthScreenTest, TourLinkOpensTheIntroAndFinishingReturnsToSignIn) {
    auto s = makeScreen();
    click(child(*s, "AuthTour"));
    ASSERT_NE(s->introOverlay(), nullptr);
    EXPECT_TRUE(s->introOverlay()->isVisible());
    // The intro has to cover the whole screen, so that nothing of the sign-in form shows beside
    // it.
    EXPECT_EQ(s->introOverlay()->geometry(), s->rect());
    click(child(*s->introOverlay(), "IntroSkip"));
    // The overlay may be taken down through the event loop, so one pass is run before the pointer
    // is checked. Skipping also counts as completing the intro, as the stored preference shows.
    QCoreApplication::processEvents();
    EXPECT_EQ(s->introOverlay(), nullptr);
    EXPECT_TRUE(env.prefs().boolOr(QStringLiteral("onboarding_completed"), false));
    EXPECT_FALSE(state().isLoggedIn());
}

TEST_F(AuthScreenTest, TermsLinkOpensTheLegalPackReadOnlyAndKeepsTheForm) {
    auto s = makeScreen(420, 860);
    s->setCurrentTab(AuthScreen::Register);
    child<QLineEdit>(*s, "AuthRegName")->setText(QStringLiteral("Ravi"));
    // Emits the label's signal itself, which avoids having to find the link's position inside the
    // rich text.
    Q_EMIT child<QLabel>(*s, "AuthTermsLink")->linkActivated(QStringLiteral("terms"));
    auto* legal = qobject_cast<ui::LegalScreen*>(s->legalOverlay());
    ASSERT_NE(legal, nullptr);
    EXPECT_TRUE(legal->isVisible());
    EXPECT_FALSE(legal->requiresAcceptance());
    // The overlay is gone after the next event pass, so legal must not be used beyond this point.
    // Going back must neither tick the box nor record acceptance: reading the texts is not
    // agreeing to them.
    Q_EMIT legal->backRequested();
    QCoreApplication::processEvents();
    EXPECT_EQ(s->legalOverlay(), nullptr);
    EXPECT_EQ(child<QLineEdit>(*s, "AuthRegName")->text(), QStringLiteral("Ravi"));
    EXPECT_FALSE(child<QCheckBox>(*s, "AuthRegTerms")->isChecked());
    EXPECT_FALSE(env.services().legal().hasAcceptedCurrent());
}

}  // namespace
}  // namespace tijorix::testing
