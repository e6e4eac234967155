/*
 * Runs the app lock: PIN checks, the wait after wrong PINs, and the biometric prompt. Switches,
 * PIN hash, failure count and end of wait are read from the preferences on each call, while prompt
 * state and last unlock time are plain members. Both ways of unlocking end in clearFailures() and
 * markUnlockedNow(), so a biometric success also ends a PIN wait. A wrong PIN goes through
 * recordFailure(), whose stored values lockoutRemainingMs() reads before the next check.
 */
#include "auth/security_service.h"

#include "platform/biometric_authenticator.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "auth/password_credential.h"
#include "foundation/log.h"

#include <QPointer>
#include <QTimer>

namespace tijorix {

namespace {

// Built on first use, so instance() and setInstance() work in any order, even during static
// initialisation.
std::shared_ptr<SecurityService>& sharedSlot() {
    static std::shared_ptr<SecurityService> slot;
    return slot;
}

qint64 nowMs() { return Platform::clock().now().millis(); }

}  // namespace

SecurityService::SecurityService(QObject* parent) : QObject(parent), cooldownTimer_(new QTimer(this)) {
    cooldownTimer_->setSingleShot(true);
    // The single-shot timer is the one place that ends the cool-down begun when a prompt reports.
    connect(cooldownTimer_, &QTimer::timeout, this, [this] { cooldown_ = false; });
}

SecurityService::~SecurityService() = default;

// The reference holds only until setInstance() swaps the slot. After setInstance(nullptr) the next
// call builds a fresh service.
SecurityService& SecurityService::instance() {
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<SecurityService>();
    return *slot;
}

void SecurityService::setInstance(std::shared_ptr<SecurityService> service) { sharedSlot() = std::move(service); }

bool SecurityService::isValidPin(const QString& pin) {
    if (pin.size() != kPinLength) return false;
    // Compares with '0' and '9' directly because QChar::isDigit() would also accept digits of
    // other scripts.
    for (QChar ch : pin)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

// ---- settings ------------------------------------------------------------------

bool SecurityService::isLockEnabled() const {
    // A saved PIN locks the app by itself, whatever the switches say.
    if (hasPin()) return true;
    const auto& prefs = Platform::prefs();
    const bool switchedOn = prefs.boolOr(QString::fromLatin1(kLockEnabledKey), false) || prefs.boolOr(QString::fromLatin1(kBiometricEnabledKey), false);
    // Without a PIN only the biometric prompt could open the lock.
    return switchedOn && isBiometricsAvailable();
}

bool SecurityService::isBiometricsEnabled() const { return Platform::prefs().boolOr(QString::fromLatin1(kBiometricEnabledKey), true); }

bool SecurityService::isPrivacyMode() const { return Platform::prefs().boolOr(QString::fromLatin1(kPrivacyModeKey), false); }

bool SecurityService::isBiometricsAvailable() const { return Platform::biometrics().isAvailable(); }

void SecurityService::setLockEnabled(bool value) {
    auto& prefs = Platform::prefs();
    prefs.setBool(QString::fromLatin1(kLockEnabledKey), value);
    // All three must go: isLockEnabled() counts a PIN or either switch. The biometric switch is
    // stored as false, not removed, because isBiometricsEnabled() reads a missing value as true.
    if (!value) {
        prefs.setBool(QString::fromLatin1(kBiometricEnabledKey), false);
        prefs.remove(QString::fromLatin1(kPinKey));
        clearFailures();
    }
    prefs.sync();
}

bool SecurityService::savePin(const QString& pin) {
    if (!isValidPin(pin)) return false;
    Platform::prefs().setString(QString::fromLatin1(kPinKey), credential::hash(pin));
    // A new PIN starts without the old one's failures or wait. setLockEnabled(true) then stores
    // the switch and syncs the whole change.
    clearFailures();
    setLockEnabled(true);
    return true;
}

std::optional<QString> SecurityService::getSavedPin() const {
    auto stored = Platform::prefs().getString(QString::fromLatin1(kPinKey));
    // An empty value counts as no PIN, so hasPin() is false and checkPin() answers NoPin.
    if (!stored || stored->isEmpty()) return std::nullopt;
    return stored;
}

void SecurityService::setBiometricsEnabled(bool value) {
    auto& prefs = Platform::prefs();
    prefs.setBool(QString::fromLatin1(kBiometricEnabledKey), value);
    if (value) prefs.setBool(QString::fromLatin1(kLockEnabledKey), true);
    prefs.sync();
}

// ---- PIN check -------------------------------------------------------------------

SecurityService::PinResult SecurityService::checkPin(const QString& pin) {
    if (!isValidPin(pin)) return PinResult::Invalid;
    const auto stored = getSavedPin();
    if (!stored) return PinResult::NoPin;
    // Comes before the hash is verified, so during a wait even the right PIN gets LockedOut and
    // the failure count stays as it is.
    if (lockoutRemainingMs() > 0) return PinResult::LockedOut;

    if (!credential::verify(*stored, pin)) {
        recordFailure();
        return PinResult::Wrong;
    }
    // Older forms (plain text, salted SHA-256) are replaced by the slow hash.
    if (credential::needsUpgrade(*stored)) Platform::prefs().setString(QString::fromLatin1(kPinKey), credential::hash(pin));
    clearFailures();
    markUnlockedNow();
    return PinResult::Unlocked;
}

int SecurityService::failedAttempts() const {
    // A missing or negative stored count reads as 0.
    return static_cast<int>(qMax<qint64>(0, Platform::prefs().getInt(QString::fromLatin1(kFailedAttemptsKey)).value_or(0)));
}

qint64 SecurityService::waitAfterFailures(int failures) {
    if (failures < kFreeAttempts) return 0;
    // The fifth failure gives 0 doublings and 30 s, the sixth 60 s, the eleventh 32 min; the
    // twelfth would give 64 min and is capped at 60.
    const int doublings = failures - kFreeAttempts;
    // Keeps the shift small: a large stored count would otherwise shift past the width of qint64,
    // which is undefined.
    if (doublings >= 20) return kMaxWaitMs;
    return qMin(kFirstWaitMs << doublings, kMaxWaitMs);
}

qint64 SecurityService::lockoutRemainingMs() const {
    const int failures = failedAttempts();
    const qint64 fullWait = waitAfterFailures(failures);
    if (fullWait == 0) return 0;
    auto& prefs = Platform::prefs();
    const auto untilText = prefs.getString(QString::fromLatin1(kLockedUntilKey));
    const auto until = untilText ? Timestamp::parse(*untilText) : std::nullopt;
    if (!until) return 0;
    const qint64 now = nowMs();
    const qint64 remaining = until->millis() - now;
    if (remaining <= 0) return 0;
    // With 5 failures the full wait is 30 s. If the clock went back two hours, about two hours
    // would seem to remain; the stored end is moved to 30 s from now, so later calls count down
    // from there.
    if (remaining > fullWait) {
        // The clock was set back since the wait began; never wait longer than
        // the wait itself.
        prefs.setString(QString::fromLatin1(kLockedUntilKey), Timestamp::fromMillis(now + fullWait).toString());
        return fullWait;
    }
    return remaining;
}

void SecurityService::recordFailure() {
    auto& prefs = Platform::prefs();
    // The wait is taken from the count including this failure, so the fifth wrong PIN already
    // starts one.
    const int failures = failedAttempts() + 1;
    prefs.setInt(QString::fromLatin1(kFailedAttemptsKey), failures);
    const qint64 wait = waitAfterFailures(failures);
    if (wait > 0)
        prefs.setString(QString::fromLatin1(kLockedUntilKey), Timestamp::fromMillis(nowMs() + wait).toString());
    prefs.sync();
}

void SecurityService::clearFailures() {
    auto& prefs = Platform::prefs();
    // With neither key stored, nothing is removed or synced, which keeps an ordinary unlock cheap.
    if (!prefs.contains(QString::fromLatin1(kFailedAttemptsKey)) && !prefs.contains(QString::fromLatin1(kLockedUntilKey))) return;
    prefs.remove(QString::fromLatin1(kFailedAttemptsKey));
    prefs.remove(QString::fromLatin1(kLockedUntilKey));
    prefs.sync();
}

// ---- biometric prompt ----------------------------------------------------------------

void SecurityService::authenticateBiometric(std::function<void(bool)> done, const QString& reason) {
    if (isBiometricInProgress()) {
        if (done) done(false);
        return;
    }
    // Set before the call, so an authenticator that reports at once still finds the flag to clear.
    promptOpen_ = true;
    QPointer<SecurityService> self(this);
    // Shared, because copies of the callback must see the same flag.
    auto reported = std::make_shared<bool>(false);
    Platform::biometrics().authenticate(reason, [self, done, reported](bool ok, const QString& error) {
        if (*reported) return;  // an authenticator reports once; ignore extras
        *reported = true;
        // The service may be destroyed while the prompt is open; its state is then left alone, but
        // `done` still runs.
        if (self) {
            self->promptOpen_ = false;
            self->cooldown_ = true;
            self->cooldownTimer_->start(self->cooldownMs_);
            if (ok) {
                self->clearFailures();
                self->markUnlockedNow();
            }
        }
        if (!ok && !error.isEmpty()) debugLog(QStringLiteral("Biometric authentication failed with exception: ") + error);
        // Runs last, when the unlock time is already set. The cool-down has begun too, so a new
        // request made from inside `done` gets false.
        if (done) done(ok);
    });
}

void SecurityService::markUnlockedNow() { lastUnlockAt_ = Platform::clock().now(); }

}  // namespace tijorix
