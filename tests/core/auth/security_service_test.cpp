/*
 * Checks the PIN lock from storage to unlocking: which PINs are accepted and in what form they are
 * kept, how wrong tries build up a wait, when the app counts as locked, and how biometric prompts
 * are guarded. The fixture's service and the assertions share one preference store and one test
 * clock, so a test can plant stored values, move time and read back what the service wrote. Wrong
 * PINs raise a stored count that sets the wait, and a right PIN or a biometric success clears
 * both. Prompts go to whichever authenticator Platform holds, so a test can swap it before asking.
 */
#include "auth/security_service.h"

#include "platform/platform.h"
#include "auth/password_credential.h"
#include "support/test_env.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

using testing::FakeBiometricAuthenticator;
using Result = SecurityService::PinResult;

constexpr const char* kPin = SecurityService::kPinKey;

// Holds the prompt open until the test answers it.
class PendingBiometricAuthenticator final : public BiometricAuthenticator {
public:
    int prompts = 0;
    // The test calls this with the outcome to close the prompt; until then the service has had no
    // answer.
    Callback pending;
    bool isAvailable() const override { return true; }
    void authenticate(const QString&, Callback done) override {
        ++prompts;
        pending = std::move(done);
    }
};

// Members are built before the constructor body runs, so the service already exists when the fake
// is installed. The tests therefore rely on the service fetching the authenticator when it
// prompts, not when it is constructed.
class SecurityServiceTest : public testing::EnvTest {
protected:
    SecurityServiceTest() {
        credential::setIterations(1000);
        Platform::setBiometrics(bio);
    }
    // The iteration count is set through a free function and outlives the fixture, so it is put
    // back for tests that run later in the same process.
    ~SecurityServiceTest() override { credential::setIterations(210000); }

    QString stored() { return env.prefs().getString(kPin).value_or(QString()); }
    // Needs a saved PIN other than 0000 and no running wait, because LockedOut or NoPin would fail
    // the assertion. ASSERT leaves only this helper, so the calling test goes on after a failure
    // here.
    void failTimes(int n) {
        for (int i = 0; i < n; ++i) ASSERT_EQ(service.checkPin(QStringLiteral("0000")), Result::Wrong) << i;
    }

    std::shared_ptr<FakeBiometricAuthenticator> bio = std::make_shared<FakeBiometricAuthenticator>();
    SecurityService service;
};

// ---- PIN storage and verification ---------------------------------------------------

TEST_F(SecurityServiceTest, SavedPinIsStoredAsSlowHashAndVerifies) {
    ASSERT_TRUE(service.savePin(QStringLiteral("1234")));
    EXPECT_TRUE(stored().startsWith(QLatin1String("pbkdf2-sha256$"))) << stored().toStdString();
    EXPECT_NE(stored(), QStringLiteral("1234"));
    EXPECT_EQ(service.getSavedPin(), stored());
    EXPECT_TRUE(env.prefs().boolOr(SecurityService::kLockEnabledKey, false));
    EXPECT_TRUE(service.isLockEnabled());

    EXPECT_EQ(service.checkPin(QStringLiteral("4321")), Result::Wrong);
    EXPECT_FALSE(service.lastUnlockAt());
    EXPECT_EQ(service.checkPin(QStringLiteral("1234")), Result::Unlocked);
    // Exact equality relies on the test clock standing still between the unlock and this line.
    EXPECT_EQ(service.lastUnlockAt(), env.clock().now());
}

TEST_F(SecurityServiceTest, OlderPinFormsVerifyAndAreReStoredHashed) {
    const QString legacy = credential::legacySha256(QStringLiteral("2580"), QByteArray(16, '\x5a'));
    for (const QString& old : {QStringLiteral("2580"), legacy}) {
        SCOPED_TRACE(old.toStdString());
        env.prefs().setString(kPin, old);
        // The wrong PIN comes first, while the old form is still stored, so a rewrite on failure
        // would show. Each pass has one wrong try followed by a success, so no wait builds up
        // between the two forms.
        EXPECT_EQ(service.checkPin(QStringLiteral("2581")), Result::Wrong);
        EXPECT_EQ(stored(), old) << "a wrong PIN must not rewrite the credential";
        EXPECT_EQ(service.checkPin(QStringLiteral("2580")), Result::Unlocked);
        EXPECT_TRUE(stored().startsWith(QLatin1String("pbkdf2-sha256$")));
        EXPECT_EQ(service.checkPin(QStringLiteral("2580")), Result::Unlocked) << "upgraded form still opens";
    }
}

TEST_F(SecurityServiceTest, OnlyFourDigitPinsAreSavedOrChecked) {
    // The last value is four Devanagari digits: a Unicode-aware digit test would accept them, so
    // only ASCII 0 to 9 may count.
    for (const QString& bad : {QString(), QStringLiteral("123"), QStringLiteral("12345"), QStringLiteral("12a4"),
                               QStringLiteral("12 4"), QStringLiteral("१२३४")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(service.savePin(bad));
        EXPECT_FALSE(env.prefs().contains(kPin));
    }
    ASSERT_TRUE(service.savePin(QStringLiteral("0007")));
    // Leading zeros matter: 0007 and 007 are equal as numbers but not as PINs. A malformed PIN is
    // Invalid rather than Wrong, so it does not move the caller closer to a wait.
    EXPECT_EQ(service.checkPin(QStringLiteral("007")), Result::Invalid);
    EXPECT_EQ(service.failedAttempts(), 0);
}

TEST_F(SecurityServiceTest, NoSavedPinNeverUnlocksAndStoresNothing) {
    service.setLockEnabled(true);
    // With the switch on but no PIN stored, the first PIN typed must not be adopted as the new
    // one.
    EXPECT_EQ(service.checkPin(QStringLiteral("1234")), Result::NoPin);
    EXPECT_FALSE(service.verifyPin(QStringLiteral("1234")));
    EXPECT_FALSE(env.prefs().contains(kPin));
    EXPECT_FALSE(service.lastUnlockAt());
}

TEST_F(SecurityServiceTest, SwitchingLockOffClearsPinBiometricsAndWait) {
    service.savePin(QStringLiteral("1234"));
    service.setBiometricsEnabled(true);
    // Five failures start a 30 s wait, so the last two expectations have something to clear.
    failTimes(5);
    service.setLockEnabled(false);
    EXPECT_FALSE(service.isLockEnabled());
    EXPECT_FALSE(service.hasPin());
    EXPECT_FALSE(service.isBiometricsEnabled());
    EXPECT_EQ(service.failedAttempts(), 0);
    EXPECT_EQ(service.lockoutRemainingMs(), 0);
}

// ---- wrong-PIN back-off ----------------------------------------------------------------

TEST(SecurityServiceWait, GrowsByDoublingAfterFiveFailures) {
    // The wait is 30 s doubled for each failure past the fifth: 11 failures give 30'000 x 64 =
    // 1'920'000. From 12 on the cap applies, and 1000 shows that the doubling does not overflow on
    // a huge count.
    const struct { int failures; qint64 ms; } cases[] = {
        {0, 0}, {4, 0}, {5, 30'000}, {6, 60'000}, {7, 120'000}, {11, 1'920'000},
        {12, SecurityService::kMaxWaitMs}, {1000, SecurityService::kMaxWaitMs},
    };
    for (const auto& c : cases) EXPECT_EQ(SecurityService::waitAfterFailures(c.failures), c.ms) << c.failures;
}

TEST_F(SecurityServiceTest, WrongPinsMakeTheKeypadWaitLongerEachTime) {
    service.savePin(QStringLiteral("1234"));
    failTimes(4);
    EXPECT_EQ(service.lockoutRemainingMs(), 0);
    failTimes(1);
    EXPECT_EQ(service.lockoutRemainingMs(), 30'000);

    // While waiting nothing is checked, not even the right PIN, and nothing is counted.
    EXPECT_EQ(service.checkPin(QStringLiteral("1234")), Result::LockedOut);
    EXPECT_EQ(service.failedAttempts(), 5);
    env.clock().advanceMillis(29'000);
    EXPECT_EQ(service.lockoutRemainingMs(), 1'000);
    EXPECT_EQ(service.checkPin(QStringLiteral("1234")), Result::LockedOut);

    // 29 s and 1 s add up to exactly the 30 s wait, so the keypad must open at the end instant
    // itself. The next wrong PIN is the sixth failure, hence 60 s.
    env.clock().advanceMillis(1'000);
    failTimes(1);
    EXPECT_EQ(service.lockoutRemainingMs(), 60'000);
    env.clock().advanceMillis(60'000);
    failTimes(1);
    EXPECT_EQ(service.lockoutRemainingMs(), 120'000);

    env.clock().advanceMillis(120'000);
    EXPECT_EQ(service.checkPin(QStringLiteral("1234")), Result::Unlocked);
    EXPECT_EQ(service.failedAttempts(), 0);
    failTimes(4);
    EXPECT_EQ(service.lockoutRemainingMs(), 0) << "a success starts the count again";
}

TEST_F(SecurityServiceTest, WaitSurvivesRestartAndIsNeverLongerThanItself) {
    service.savePin(QStringLiteral("1234"));
    failTimes(5);
    EXPECT_EQ(env.prefs().getInt(SecurityService::kFailedAttemptsKey), 5);
    EXPECT_TRUE(env.prefs().contains(SecurityService::kLockedUntilKey));

    // A second service over the same preferences stands in for the restarted app; it can know of
    // the wait only from the two stored keys.
    SecurityService restarted;
    env.clock().advanceMillis(10'000);
    EXPECT_EQ(restarted.lockoutRemainingMs(), 20'000);
    EXPECT_EQ(restarted.checkPin(QStringLiteral("1234")), Result::LockedOut);

    // The clock set back a day must not turn 20 s into a day.
    env.clock().advanceMillis(-24LL * 3600 * 1000);
    // The stored end is now a day and 20 s ahead, and is cut to the full wait for five failures.
    EXPECT_EQ(restarted.lockoutRemainingMs(), 30'000);
    // Cutting the remainder afresh on each call would still leave 30 s here. The wait has to run
    // from the moment the set-back clock was noticed for the PIN to open now.
    env.clock().advanceMillis(30'000);
    EXPECT_EQ(restarted.checkPin(QStringLiteral("1234")), Result::Unlocked);
}

// ---- when the app is locked --------------------------------------------------------------

TEST_F(SecurityServiceTest, LockIsOnOnlyWhenSomethingCanOpenIt) {
    // An empty optional means the key is absent, which differs from a stored false. A stored PIN
    // locks even with the switch off, while a switch or flag without a PIN locks only if
    // biometrics are usable.
    const struct {
        const char* name;
        std::optional<bool> lockFlag, bioFlag;
        bool pin, bioAvailable, expected;
    } cases[] = {
        {"nothing stored", {}, {}, false, true, false},
        {"PIN only", {}, {}, true, false, true},
        {"PIN, switch off", false, false, true, false, true},
        {"switch, biometrics usable", true, {}, false, true, true},
        {"biometric flag only, usable", {}, true, false, true, true},
        {"switch, no PIN, no biometrics", true, {}, false, false, false},
        {"biometric flag, no PIN, no biometrics", {}, true, false, false, false},
        {"both off", false, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.prefs().remove(SecurityService::kLockEnabledKey);
        env.prefs().remove(SecurityService::kBiometricEnabledKey);
        env.prefs().remove(kPin);
        if (c.lockFlag) env.prefs().setBool(SecurityService::kLockEnabledKey, *c.lockFlag);
        if (c.bioFlag) env.prefs().setBool(SecurityService::kBiometricEnabledKey, *c.bioFlag);
        // Written straight to the preferences because savePin would also set the lock switch and
        // spoil the rows that leave it unset.
        if (c.pin) env.prefs().setString(kPin, credential::hash(QStringLiteral("1234")));
        bio->available = c.bioAvailable;
        EXPECT_EQ(service.isLockEnabled(), c.expected);
    }
}

TEST_F(SecurityServiceTest, SwitchDefaultsAndBiometricSwitchTurnsLockOn) {
    EXPECT_TRUE(service.isBiometricsEnabled()) << "never set counts as on";
    EXPECT_FALSE(service.isPrivacyMode());
    env.prefs().setBool(SecurityService::kPrivacyModeKey, true);
    EXPECT_TRUE(service.isPrivacyMode());

    service.setBiometricsEnabled(false);
    EXPECT_FALSE(service.isBiometricsEnabled());
    EXPECT_FALSE(service.isLockEnabled());
    service.setBiometricsEnabled(true);
    EXPECT_TRUE(env.prefs().boolOr(SecurityService::kLockEnabledKey, false));
    EXPECT_TRUE(service.isLockEnabled());
}

// ---- biometric prompt ------------------------------------------------------------------------

TEST_F(SecurityServiceTest, BiometricSuccessUnlocksAndClearsTheWait) {
    service.savePin(QStringLiteral("1234"));
    failTimes(5);
    std::optional<bool> result;
    // The fake answers before this call returns, so the result can be checked on the next line.
    // The running wait holds back the keypad, not the biometric prompt.
    service.authenticateBiometric([&](bool ok) { result = ok; });
    EXPECT_EQ(result, true);
    EXPECT_EQ(bio->lastReason, SecurityService::defaultBiometricReason());
    EXPECT_EQ(service.lastUnlockAt(), env.clock().now());
    EXPECT_EQ(service.lockoutRemainingMs(), 0);
}

TEST_F(SecurityServiceTest, FailedBiometricReportsFalseWithoutUnlocking) {
    bio->succeed = false;
    std::optional<bool> result;
    service.authenticateBiometric([&](bool ok) { result = ok; }, QStringLiteral("why"));
    // An optional tells a reported false from a callback that never ran.
    EXPECT_EQ(result, false);
    EXPECT_EQ(bio->lastReason, QStringLiteral("why"));
    EXPECT_FALSE(service.lastUnlockAt());
}

TEST_F(SecurityServiceTest, OnlyOnePromptWhileOpenAndShortlyAfter) {
    auto pending = std::make_shared<PendingBiometricAuthenticator>();
    Platform::setBiometrics(pending);
    service.setPromptCooldownMs(50);

    std::optional<bool> first, second;
    service.authenticateBiometric([&](bool ok) { first = ok; });
    EXPECT_TRUE(service.isBiometricInProgress());
    service.authenticateBiometric([&](bool ok) { second = ok; });
    // The refused caller still gets its answer, false, at once and without a second prompt.
    EXPECT_EQ(second, false);
    EXPECT_EQ(pending->prompts, 1);

    pending->pending(true, {});
    EXPECT_EQ(first, true);
    EXPECT_TRUE(service.isBiometricInProgress()) << "still guarded right after the prompt closed";
    // Cleared so that the false left from the earlier refusal cannot pass for a new answer.
    second.reset();
    service.authenticateBiometric([&](bool ok) { second = ok; });
    EXPECT_EQ(second, false);
    EXPECT_EQ(pending->prompts, 1);

    // The cooldown runs in real time, not on the test clock; qWaitFor keeps the event loop turning
    // so that it can end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service.isBiometricInProgress(); }, 2000));
    service.authenticateBiometric([](bool) {});
    EXPECT_EQ(pending->prompts, 2);
}

}  // namespace
}  // namespace tijorix
