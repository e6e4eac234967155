/*
 * Checks the lock screen against the environment's security service, with a fake biometric
 * authenticator and a clock that the test moves by hand. A test stores the PIN and chooses the
 * biometric answer before it builds the screen, since the first frame may already prompt. Digits
 * from the mouse or the keyboard fill one entry, and the fourth starts a check whose result
 * returns through the event loop, so the tests wait for it before they read the outcome. The
 * outcome shows in the unlocked signal, the message, the number of dots, the mode and the
 * service's own state.
 */
#include "auth/security_lock_screen.h"

#include "platform/platform.h"
#include "auth/password_credential.h"
#include "auth/security_service.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QAbstractButton>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tijorix::ui {
namespace {

using tijorix::testing::FakeBiometricAuthenticator;

class LockScreenTest : public tijorix::testing::EnvTest {
protected:
    // The zero cooldown lets one prompt follow another at once, which the fingerprint key needs
    // right after a failed prompt. The member bio is already built when this body runs.
    LockScreenTest() {
        credential::setIterations(1000);
        Platform::setBiometrics(bio);
        env.services().security().setPromptCooldownMs(0);
    }
    // The round count outlives the fixture, so it is put back for whatever runs next in the
    // process.
    ~LockScreenTest() override {
        credential::setIterations(210000);
    }

    SecurityService& security() { return env.services().security(); }

    // Builds and shows the screen, letting the first-frame prompt run.
    std::unique_ptr<SecurityLockScreen> makeScreen() {
        auto s = std::make_unique<SecurityLockScreen>(security());
        // The spy is attached before the screen is shown, so an unlock by the first-frame prompt
        // is counted. A second call replaces the spy, which from then on follows only the newest
        // screen.
        spy = std::make_unique<QSignalSpy>(s.get(), &SecurityLockScreen::unlocked);
        testing::showAt(*s, 420, 860);
        return s;
    }
    // Taps the keys; a fourth digit starts a check on a worker thread, which
    // is waited for before the next key.
    void tap(SecurityLockScreen& s, const QString& digits) {
        for (QChar d : digits) {
            QTest::mouseClick(s.key(QString(d)), Qt::LeftButton);
            EXPECT_TRUE(settled(s));
        }
    }
    // Returns at once when no check is running, so it can be called after each key. False means
    // that a check lasted over ten seconds.
    static bool settled(SecurityLockScreen& s) {
        return QTest::qWaitFor([&] { return !s.isChecking(); }, 10000);
    }

    // Unavailable by default, so that no prompt unlocks the screen during the tests that are about
    // the PIN. Tests that need a fingerprint switch it on before they build the screen.
    std::shared_ptr<FakeBiometricAuthenticator> bio = [] {
        auto b = std::make_shared<FakeBiometricAuthenticator>();
        b->available = false;
        return b;
    }();
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(LockScreenTest, DigitsFillDotsAndTheRightPinUnlocks) {
    security().savePin(QStringLiteral("2468"));
    auto s = makeScreen();
    EXPECT_EQ(s->subtitleText(), QStringLiteral("Apna 4-digit security PIN daalein"));
    tap(*s, QStringLiteral("24"));
    EXPECT_EQ(s->enteredCount(), 2);
    // The entry goes from 24 to 2, and the keys 4, 6 and 8 then complete 2468. A backspace that
    // cleared the whole entry would leave only three digits and no unlock.
    QTest::mouseClick(s->key(QStringLiteral("back")), Qt::LeftButton);
    EXPECT_EQ(s->enteredCount(), 1);
    tap(*s, QStringLiteral("468"));
    EXPECT_EQ(spy->count(), 1);
    EXPECT_TRUE(security().lastUnlockAt());
    tap(*s, QStringLiteral("1"));
    EXPECT_EQ(s->enteredCount(), 0) << "keys do nothing once unlocked";
    EXPECT_EQ(spy->count(), 1);
}

TEST_F(LockScreenTest, KeyboardDigitsWork) {
    security().savePin(QStringLiteral("1357"));
    auto s = makeScreen();
    // All four keys are sent without a pause, and only the last one starts a check, so a single
    // wait is enough. The right PIN that follows works only if the wrong one has been cleared.
    QTest::keyClicks(s.get(), QStringLiteral("1358"));
    ASSERT_TRUE(settled(*s));
    EXPECT_EQ(s->messageText(), SecurityLockScreen::wrongPinText());
    QTest::keyClicks(s.get(), QStringLiteral("1357"));
    ASSERT_TRUE(settled(*s));
    EXPECT_EQ(spy->count(), 1);
}

TEST_F(LockScreenTest, WrongPinShowsMessageClearsDotsAndTypingClearsMessage) {
    security().savePin(QStringLiteral("2468"));
    auto s = makeScreen();
    tap(*s, QStringLiteral("1111"));
    EXPECT_EQ(s->messageText(), QStringLiteral("Galat PIN! Dubara koshish karein."));
    EXPECT_EQ(s->enteredCount(), 0);
    EXPECT_EQ(spy->count(), 0);
    tap(*s, QStringLiteral("2"));
    EXPECT_TRUE(s->messageText().isEmpty());
}

TEST_F(LockScreenTest, WhileThePinIsCheckedTheKeypadRestsAndTheSpinnerTurns) {
    // The result comes back through the event loop, so the check is still
    // running right after the fourth key.
    security().savePin(QStringLiteral("2468"));
    auto s = makeScreen();
    // tap() would wait for the check to end, so the keys are clicked directly here to catch the
    // screen in the middle of it.
    for (QChar d : QStringLiteral("2468")) QTest::mouseClick(s->key(QString(d)), Qt::LeftButton);
    ASSERT_TRUE(s->isChecking());
    EXPECT_EQ(s->enteredCount(), 4) << "the dots stay filled while the PIN is checked";
    auto* spinner = s->findChild<QWidget*>(QStringLiteral("pinSpinner"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_FALSE(s->key(QStringLiteral("5"))->isEnabled());
    // Direct calls pass by the disabled keys, so the handlers themselves must ignore input during
    // a check.
    s->pressDigit(5);  // a fifth key changes nothing
    s->pressBackspace();
    EXPECT_EQ(s->enteredCount(), 4);
    EXPECT_EQ(spy->count(), 0);

    ASSERT_TRUE(settled(*s));
    EXPECT_EQ(spy->count(), 1);
    EXPECT_FALSE(spinner->isVisible());
}

TEST_F(LockScreenTest, FiveWrongPinsDisableTheKeypadAndShowTheWait) {
    security().savePin(QStringLiteral("2468"));
    auto s = makeScreen();
    // The shared spy moves to the second screen built below, so this one keeps watching the first.
    QSignalSpy unlocked(s.get(), &SecurityLockScreen::unlocked);
    for (int i = 0; i < 5; ++i) tap(*s, QStringLiteral("0000"));
    EXPECT_TRUE(s->isWaiting());
    EXPECT_EQ(s->messageText(), SecurityLockScreen::waitText(30'000));
    EXPECT_TRUE(s->messageText().contains(QStringLiteral("0:30")));
    EXPECT_FALSE(s->key(QStringLiteral("5"))->isEnabled());
    s->pressDigit(2);
    EXPECT_EQ(s->enteredCount(), 0);

    // 12 of the 30 seconds have passed, which leaves 0:18. refresh() is called by hand so that the
    // new time is read without waiting for real seconds.
    env.clock().advanceMillis(12'000);
    s->refresh();
    EXPECT_TRUE(s->messageText().contains(QStringLiteral("0:18")));

    // A restart keeps the wait.
    auto again = makeScreen();
    // The new screen uses the same service and shows the wait at once, so the wait must be kept
    // outside the widget.
    EXPECT_TRUE(again->isWaiting());

    // 12 and 18 seconds make up the full 30, and at exactly that point the keypad must open again.
    env.clock().advanceMillis(18'000);
    s->refresh();
    EXPECT_FALSE(s->isWaiting());
    EXPECT_TRUE(s->key(QStringLiteral("5"))->isEnabled());
    EXPECT_TRUE(s->messageText().isEmpty());
    tap(*s, QStringLiteral("2468"));
    EXPECT_EQ(unlocked.count(), 1);
}

TEST_F(LockScreenTest, NoSavedPinNeverOpensFromTheKeypad) {
    // The failing fingerprint keeps the first-frame prompt from getting in the way, so only the
    // keypad is tested. Without a stored PIN, four digits must neither unlock nor be taken as a
    // new PIN.
    bio->available = true;
    bio->succeed = false;
    security().setLockEnabled(true);
    auto s = makeScreen();
    tap(*s, QStringLiteral("1234"));
    EXPECT_EQ(spy->count(), 0);
    EXPECT_EQ(s->messageText(), SecurityLockScreen::noPinText());
    EXPECT_FALSE(security().hasPin());
}

TEST_F(LockScreenTest, BiometricPromptRunsAtStartWhenEnabledAndUnlocks) {
    bio->available = true;
    security().savePin(QStringLiteral("2468"));
    auto s = makeScreen();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bio->prompts == 1; })) << "biometrics never set counts as on";
    EXPECT_EQ(spy->count(), 1);
}

TEST_F(LockScreenTest, FingerprintKeyRetriesAfterAFailedPromptAndIsOffWithoutBiometrics) {
    bio->available = true;
    bio->succeed = false;
    security().savePin(QStringLiteral("2468"));
    auto s = makeScreen();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bio->prompts == 1; }));
    EXPECT_EQ(spy->count(), 0);
    EXPECT_TRUE(s->messageText().isEmpty()) << "a cancelled prompt shows nothing";

    bio->succeed = true;
    // The fake now agrees, and both the prompt and the unlock are expected as soon as the click
    // returns.
    QTest::mouseClick(s->key(QStringLiteral("bio")), Qt::LeftButton);
    EXPECT_EQ(bio->prompts, 2);
    EXPECT_EQ(spy->count(), 1);

    bio->available = false;
    auto desktop = makeScreen();
    EXPECT_FALSE(desktop->key(QStringLiteral("bio"))->isEnabled());
}

TEST_F(LockScreenTest, BiometricUnlockWithoutPinOffersToSetOne) {
    bio->available = true;
    security().setBiometricsEnabled(true);
    auto s = makeScreen();
    // With no PIN stored, a successful fingerprint leads to the offer of one first; the unlocked
    // signal must wait until that is settled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->mode() == SecurityLockScreen::Mode::CreatePin; }));
    EXPECT_EQ(spy->count(), 0);
    EXPECT_TRUE(s->skipButton()->isVisible());

    tap(*s, QStringLiteral("1234"));
    EXPECT_EQ(s->mode(), SecurityLockScreen::Mode::ConfirmPin);
    // 1243 does not match 1234, so the screen returns to the first step and stores nothing. The
    // PIN then has to be entered twice again, and only the matching pair saves it and unlocks.
    tap(*s, QStringLiteral("1243"));
    EXPECT_EQ(s->mode(), SecurityLockScreen::Mode::CreatePin);
    EXPECT_EQ(s->messageText(), SecurityLockScreen::mismatchText());
    EXPECT_FALSE(security().hasPin());

    tap(*s, QStringLiteral("1234"));
    tap(*s, QStringLiteral("1234"));
    EXPECT_EQ(spy->count(), 1);
    EXPECT_TRUE(security().verifyPin(QStringLiteral("1234")));
}

TEST_F(LockScreenTest, SetPinOfferCanBeSkipped) {
    bio->available = true;
    security().setBiometricsEnabled(true);
    auto s = makeScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->skipButton()->isVisible(); }));
    QTest::mouseClick(s->skipButton(), Qt::LeftButton);
    // The fingerprint has already been accepted, so skipping the offer unlocks and leaves no PIN
    // stored.
    EXPECT_EQ(spy->count(), 1);
    EXPECT_FALSE(security().hasPin());
}

// Writes the screen in both themes and two sizes under the temporary folder.
TEST_F(LockScreenTest, GrabsForLooking) {
    security().savePin(QStringLiteral("2468"));
    const QString dir = QDir::temp().filePath(QStringLiteral("tijorix-lock-grabs"));
    QDir().mkpath(dir);
    // Only the two narrow screens complete an entry, 1111, so the shared service sees two wrong
    // PINs, fewer than the five that would disable the keypad and spoil the later pictures.
    for (bool dark : {false, true}) {
        for (QSize size : {QSize(1280, 720), QSize(420, 860)}) {
            SecurityLockScreen s(security());
            AppTheme::applyTo(&s, dark);
            testing::showAt(s, size.width(), size.height());
            // Wide: two digits entered; narrow: the wrong-PIN message.
            tap(s, QStringLiteral("11"));
            if (size.width() < 500) tap(s, QStringLiteral("11"));
            const QString name = QStringLiteral("lock-%1-%2x%3.png")
                                     .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                     .arg(size.width())
                                     .arg(size.height());
            // Names such as lock-dark-420x860.png are the same on each run, so new pictures
            // replace the old ones.
            EXPECT_TRUE(s.grab().save(QDir(dir).filePath(name)));
        }
    }
}

}  // namespace
}  // namespace tijorix::ui
