/*
 * Checks which screen RootGate and AuthOrApp show for each mix of lock, onboarding, legal consent,
 * session and state of the shop's file. The gate gets lambdas that read and write the fixture's
 * flags, and a factory that makes labels and keeps each screen's finishing callback, so a test
 * ends a screen by calling its entry in finish. Flags for the first check must be set before
 * startGate(), which runs that check from the event queue. Tests of AuthOrApp build their own
 * AppState with loading switched off and move it on by hand. The damaged-file screen is the real
 * one, not a label.
 */
#include "app/app_context.h"
#include "app/auth_or_app.h"
#include "app/damaged_file_screen.h"
#include "app/root_gate.h"
#include "sectors/sector_service.h"
#include "payments/upi_listener_service.h"
#include "state/app_state.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "support/fakes.h"
#include "support/raw_sql.h"
#include "platform/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace tijorix::testing {
namespace {

using ui::AuthOrApp;
using ui::RootGate;

// Screens are plain labels; each records the callback that finishes it.
class RootGateTest : public AppStateTest {
protected:
    RootGateTest()
        : ctx{state(), locale, theme, prefs, env.services().sectors(), env.services()} {
        // The lambdas read the flags at each call, so a test can change a flag after the gate is
        // built and the next check sees it.
        services.isLockEnabled = [this] { return lockEnabled; };
        services.hasAcceptedLegal = [this] { return legalAccepted; };
        services.acceptLegal = [this] { legalAccepted = true; };
        services.lastUnlock = [this] { return lastUnlock; };
        services.setLastUnlock = [this](Timestamp t) { lastUnlock = t; };
        services.biometricInProgress = [this] { return biometricPrompt; };
        // Makes one factory function per screen name. The name is kept as a pointer, which is fine
        // for the string literals passed below.
        auto make = [this](const char* name) {
            return [this, name](ui::AppContext&, std::function<void()> done) -> QWidget* {
                // If a screen is built again, its new callback replaces the old one, so finish
                // holds the callback of the latest instance.
                finish[QString::fromLatin1(name)] = std::move(done);
                auto* l = new QLabel(QString::fromLatin1(name));
                // The object name is what inner() reads back to tell which screen is shown.
                l->setObjectName(QString::fromLatin1(name));
                return l;
            };
        };
        factory.splash = make("splash");
        factory.lock = make("lock");
        factory.intro = make("intro");
        factory.legal = make("legal");
        factory.auth = make("auth");
        factory.setup = make("setup");
        factory.shell = make("shell");
    }

    std::unique_ptr<RootGate> startGate() {
        auto gate = std::make_unique<RootGate>(ctx, services, factory);
        EXPECT_EQ(gate->screen(), RootGate::Screen::splash);
        QCoreApplication::processEvents();  // the initial check runs queued
        return gate;
    }
    // Gives "-" while the gate has no AuthOrApp, so a comparison with a screen name fails instead
    // of following a null pointer.
    QString inner(RootGate& gate) {
        if (!gate.authOrApp()) return QStringLiteral("-");
        return gate.authOrApp()->currentWidget()->objectName();
    }
    void setPrefs(bool onboarded) { env.prefs().setBool(QStringLiteral("onboarding_completed"), onboarded); }

    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs prefs;
    // Comes after locale, theme and prefs, which the constructor passes into it; members are built
    // in declaration order.
    ui::AppContext ctx;
    ui::GateServices services;
    ui::ScreenFactory factory;
    QHash<QString, std::function<void()>> finish;
    bool lockEnabled = false;
    bool legalAccepted = false;
    bool biometricPrompt = false;
    // Empty means no unlock has been recorded.
    std::optional<Timestamp> lastUnlock;
};

TEST_F(RootGateTest, FirstStartGoesFromIntroStraightToSignIn) {
    auto gate = startGate();
    EXPECT_EQ(gate->screen(), RootGate::Screen::intro);
    finish["intro"]();
    EXPECT_EQ(gate->screen(), RootGate::Screen::authOrApp);
    EXPECT_EQ(inner(*gate), QStringLiteral("auth"));
    EXPECT_FALSE(legalAccepted);  // sign-in records it, not the gate
}

TEST_F(RootGateTest, LegalScreenWhenOnboardedButNotAccepted) {
    setPrefs(true);
    auto gate = startGate();
    EXPECT_EQ(gate->screen(), RootGate::Screen::legal);
    // The label just reports that it is finished; it is the gate that then calls acceptLegal and
    // sets the flag.
    finish["legal"]();
    EXPECT_TRUE(legalAccepted);
    EXPECT_EQ(gate->screen(), RootGate::Screen::authOrApp);
}

TEST_F(RootGateTest, LockComesBeforeEverythingElse) {
    setPrefs(true);
    lockEnabled = true;
    auto gate = startGate();
    EXPECT_EQ(gate->screen(), RootGate::Screen::lock);
    finish["lock"]();
    // The test clock moves only when told to, so the recorded time can be compared exactly.
    EXPECT_EQ(lastUnlock, env.clock().now());
    // Consent is still missing, so the legal screen follows the lock: the unlock leads on to the
    // remaining checks and not straight to the shop.
    EXPECT_EQ(gate->screen(), RootGate::Screen::legal);
}

// One return to the app: how long it was away, how long before leaving it was last unlocked (empty
// for no record), whether a biometric prompt was open, and whether the lock is on.
struct ResumeCase {
    const char* name;
    int awaySeconds;
    std::optional<int> unlockedSecondsAgo;
    bool biometric;
    bool lock;
    bool expectLocked;
};

class RelockTest : public RootGateTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(RelockTest, OnReturn) {
    const ResumeCase& c = GetParam();
    setPrefs(true);
    legalAccepted = true;
    auto gate = startGate();
    ASSERT_EQ(gate->screen(), RootGate::Screen::authOrApp);
    // Switched on after the start, so that the gate opens unlocked and the return alone decides
    // about locking.
    lockEnabled = c.lock;
    env.setNow(QStringLiteral("2026-03-15T11:00:00"));
    // The unlock is counted back from the moment of leaving. For justUnlocked it lies 2 + 5 = 7
    // seconds before the return and no lock follows; for unlockedLongAgo it is 60 + 5 = 65 seconds
    // and the app locks.
    if (c.unlockedSecondsAgo)
        lastUnlock = Timestamp::fromMicros(env.clock().now().micros() - *c.unlockedSecondsAgo * 1'000'000LL);
    // The gate notes the time on leaving, so the clock may advance only after this call.
    gate->onApplicationStateChanged(Qt::ApplicationHidden);
    env.clock().advanceMillis(c.awaySeconds * 1000LL);
    biometricPrompt = c.biometric;
    gate->onApplicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(gate->isLocked(), c.expectLocked);
    EXPECT_EQ(gate->screen() == RootGate::Screen::lock, c.expectLocked);
}

// With no recorded unlock, 3 seconds away stays open and 5 seconds locks. The other cases keep the
// absence at 5 seconds or more, so that the lock setting, the recent unlock or the biometric
// prompt decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelockTest,
    ::testing::Values(ResumeCase{"briefSwitch", 3, std::nullopt, false, true, false},
                      ResumeCase{"longerAway", 5, std::nullopt, false, true, true},
                      ResumeCase{"awayButLockOff", 60, std::nullopt, false, false, false},
                      ResumeCase{"justUnlocked", 5, 2, false, true, false},
                      ResumeCase{"unlockedLongAgo", 5, 60, false, true, true},
                      ResumeCase{"biometricPromptOpen", 30, std::nullopt, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RootGateTest, NoSecondLockWhileLocked) {
    setPrefs(true);
    lockEnabled = true;
    auto gate = startGate();
    QWidget* lockScreen = gate->currentWidget();
    gate->onApplicationStateChanged(Qt::ApplicationHidden);
    env.clock().advanceMillis(60000);
    gate->onApplicationStateChanged(Qt::ApplicationActive);
    // Compares the widget itself: after 60 seconds away a lock would be due, but a second lock
    // screen would be a different object and lose digits already entered.
    EXPECT_EQ(gate->currentWidget(), lockScreen);
}

TEST_F(RootGateTest, AuthOrAppFollowsTheState) {
    AppState::Options o;
    // Without this the first load could be under way before the splash is checked; here
    // _loadInitialState() runs when the test calls it.
    o.loadOnStart = false;
    o.autoSync = false;
    AppState fresh(env.services(), o);
    ui::AppContext freshCtx{fresh, locale, theme, prefs, env.services().sectors(), env.services()};
    AuthOrApp aoa(freshCtx, factory);
    EXPECT_EQ(aoa.screen(), AuthOrApp::Screen::splash);  // first load not finished
    env.prefs().setBool(QStringLiteral("local_session"), true);
    fresh._loadInitialState();
    // Checked right after the call with no event loop between, so AuthOrApp has to follow the
    // state's changes directly.
    EXPECT_EQ(aoa.screen(), AuthOrApp::Screen::setup);  // signed in, no shop yet
    AppState::BusinessDetails d;
    d.name = QStringLiteral("Ram Kirana");
    fresh.ensureBusiness(d);
    EXPECT_EQ(aoa.screen(), AuthOrApp::Screen::shell);
    fresh.signOut();
    EXPECT_EQ(aoa.screen(), AuthOrApp::Screen::auth);
}

// A shop whose file is then damaged: the owner sees the damaged-file screen
// naming the file and its backups, never the setup form.
TEST_F(RootGateTest, AnUnreadableShopShowsTheDamagedFileScreenNotTheSetupForm) {
    env.prefs().setBool(QStringLiteral("local_session"), true);
    AppState::BusinessDetails d;
    d.name = QStringLiteral("Ram Kirana");
    state().ensureBusiness(d);
    for (int i = 0; i < 20; ++i) state().addManual(EntryType::sale, QStringLiteral("Sale"), {}, 10);
    // Closed before the copy, so the backup is a complete file and the damage is not done under an
    // open connection.
    env.db().close();
    const QString good = env.dbPath() + QStringLiteral(".before-v5");
    ASSERT_TRUE(QFile::copy(env.dbPath(), good));
    damageTable(env.dbPath(), QStringLiteral("entries"));

    AppState::Options o;
    o.loadOnStart = false;
    o.autoSync = false;
    AppState fresh(env.services(), o);
    ui::AppContext freshCtx{fresh, locale, theme, prefs, env.services().sectors(), env.services()};
    // Records the addresses the screen asks to open, so no file manager starts during the test.
    auto launcher = std::make_shared<RecordingUrlLauncher>();
    Platform::setUrlLauncher(launcher);
    // Built before the load, so it has to move to the damaged-file screen by following the state.
    AuthOrApp aoa(freshCtx, factory);
    fresh._loadInitialState();
    ASSERT_EQ(aoa.screen(), AuthOrApp::Screen::unreadable);
    auto* screen = qobject_cast<ui::DamagedFileScreen*>(aoa.currentWidget());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->fileLabel()->text().contains(QDir::toNativeSeparators(env.dbPath())));
    ASSERT_EQ(screen->backupList()->count(), 1);
    EXPECT_TRUE(screen->backupList()->item(0)->text().startsWith(QStringLiteral("tijorix_offline.db.before-v5")));
    EXPECT_FALSE(screen->continueButton());  // nothing to go on with: the shop cannot be read
    screen->openFolderButton()->click();
    ASSERT_EQ(launcher->opened.size(), 1);
    EXPECT_EQ(launcher->opened.first().toLocalFile(), QFileInfo(env.dbPath()).absolutePath());

    // The owner puts the copy back and tries again: the shop opens.
    env.db().close();
    // QFile::copy() does not overwrite, so the damaged file must be removed before the copy can
    // take its place.
    QFile::remove(env.dbPath());
    ASSERT_TRUE(QFile::copy(good, env.dbPath()));
    screen->retryButton()->click();
    EXPECT_EQ(aoa.screen(), AuthOrApp::Screen::shell);
}

TEST_F(RootGateTest, AFailedCheckShowsTheDamagedFileScreenUntilTheOwnerGoesOn) {
    AppState::Options o;
    o.loadOnStart = false;
    o.autoSync = false;
    AppState fresh(env.services(), o);
    ui::AppContext freshCtx{fresh, locale, theme, prefs, env.services().sectors(), env.services()};
    env.prefs().setBool(QStringLiteral("local_session"), true);
    fresh._loadInitialState();
    AppState::BusinessDetails d;
    d.name = QStringLiteral("Ram Kirana");
    fresh.ensureBusiness(d);
    AuthOrApp aoa(freshCtx, factory);
    ASSERT_EQ(aoa.screen(), AuthOrApp::Screen::shell);
    // The finding is handed in by the test and the file itself is sound, which is why writing
    // works again after the owner goes on.
    fresh._integrityChecked({QStringLiteral("Page 7: btreeInitPage() returns error code 11")});
    ASSERT_EQ(aoa.screen(), AuthOrApp::Screen::damaged);
    auto* screen = qobject_cast<ui::DamagedFileScreen*>(aoa.currentWidget());
    // Here the shop was read and can be used, so there is a button to continue, unlike for the
    // unreadable file.
    ASSERT_TRUE(screen && screen->continueButton());
    // Writes are refused from the failed check until the owner chooses to go on.
    EXPECT_THROW(fresh.addManual(EntryType::sale, QStringLiteral("Sale"), {}, 10), DbError);
    screen->continueButton()->click();
    EXPECT_EQ(aoa.screen(), AuthOrApp::Screen::shell);
    // The same call as the refused one above; an exception here would fail the test.
    fresh.addManual(EntryType::sale, QStringLiteral("Sale"), {}, 10);
}

}  // namespace
}  // namespace tijorix::testing
