#include "auth/security_service.h"

#include "platform/background_task.h"
#include "auth/security_settings.h"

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

qint64 nowMs() { return Platform::clock().now().millis(); }

}  // namespace

SecurityService::SecurityService(QObject* parent) : QObject(parent), cooldownTimer_(new QTimer(this)) {
    cooldownTimer_->setSingleShot(true);
    connect(cooldownTimer_, &QTimer::timeout, this, [this] { cooldown_ = false; });
}

SecurityService::~SecurityService() = default;


bool SecurityService::isValidPin(const QString& pin) {
    if (pin.size() != kPinLength) return false;
    for (QChar ch : pin)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

// ---- settings ------------------------------------------------------------------
// Read through the registered store at every call, so a replaced store is seen.

bool SecurityService::isLockEnabled() const {
    if (hasPin()) return true;
    const SecuritySettings settings;
    const bool switchedOn = settings.lockSwitch() || settings.biometricSwitch().value_or(false);
    // Without a PIN only the biometric prompt could open the lock.
    return switchedOn && isBiometricsAvailable();
}

bool SecurityService::isBiometricsEnabled() const { return SecuritySettings().biometricSwitch().value_or(true); }

bool SecurityService::isPrivacyMode() const { return SecuritySettings().privacyMode(); }

bool SecurityService::isBiometricsAvailable() const { return Platform::biometrics().isAvailable(); }

void SecurityService::setLockEnabled(bool value) {
    SecuritySettings settings;
    settings.setLockSwitch(value);
    if (!value) {
        settings.setBiometricSwitch(false);
        settings.removePin();
        clearFailures();
    }
    settings.sync();
}

bool SecurityService::savePin(const QString& pin) {
    if (!isValidPin(pin)) return false;
    SecuritySettings().setPinCredential(credential::hash(pin));
    clearFailures();
    setLockEnabled(true);
    return true;
}

void SecurityService::savePinAsync(const QString& pin, std::function<void(bool)> done) {
    if (!isValidPin(pin)) {
        QMetaObject::invokeMethod(this, [done = std::move(done)] { done(false); }, Qt::QueuedConnection);
        return;
    }
    runInBackground<QString>(
        this, [pin] { return credential::hash(pin); },
        [this, done = std::move(done)](QString stored) {
            SecuritySettings().setPinCredential(stored);
            clearFailures();
            setLockEnabled(true);
            done(true);
        });
}

std::optional<QString> SecurityService::getSavedPin() const {
    auto stored = SecuritySettings().pinCredential();
    if (!stored || stored->isEmpty()) return std::nullopt;
    return stored;
}

void SecurityService::setBiometricsEnabled(bool value) {
    SecuritySettings settings;
    settings.setBiometricSwitch(value);
    if (value) settings.setLockSwitch(true);
    settings.sync();
}

// ---- PIN check -------------------------------------------------------------------

SecurityService::PinResult SecurityService::checkPin(const QString& pin) {
    if (!isValidPin(pin)) return PinResult::Invalid;
    const auto stored = getSavedPin();
    if (!stored) return PinResult::NoPin;
    if (lockoutRemainingMs() > 0) return PinResult::LockedOut;

    if (!credential::verify(*stored, pin)) {
        recordFailure();
        return PinResult::Wrong;
    }
    // Older forms (plain text, salted SHA-256) are replaced by the slow hash.
    if (credential::needsUpgrade(*stored)) SecuritySettings().setPinCredential(credential::hash(pin));
    clearFailures();
    markUnlockedNow();
    return PinResult::Unlocked;
}

void SecurityService::checkPinAsync(const QString& pin, std::function<void(PinResult)> done) {
    auto answerLater = [this, &done](PinResult r) {
        QMetaObject::invokeMethod(this, [done = std::move(done), r] { done(r); }, Qt::QueuedConnection);
    };
    if (!isValidPin(pin)) return answerLater(PinResult::Invalid);
    const auto stored = getSavedPin();
    if (!stored) return answerLater(PinResult::NoPin);
    if (lockoutRemainingMs() > 0) return answerLater(PinResult::LockedOut);

    struct Check {
        bool verified = false;
        QString upgraded;  // the current form of an older credential
    };
    runInBackground<Check>(
        this,
        [storedText = *stored, pin] {
            Check c;
            c.verified = credential::verify(storedText, pin);
            if (c.verified && credential::needsUpgrade(storedText)) c.upgraded = credential::hash(pin);
            return c;
        },
        [this, done = std::move(done)](Check c) {
            if (!c.verified) {
                recordFailure();
                done(PinResult::Wrong);
                return;
            }
            if (!c.upgraded.isEmpty()) SecuritySettings().setPinCredential(c.upgraded);
            clearFailures();
            markUnlockedNow();
            done(PinResult::Unlocked);
        });
}

int SecurityService::failedAttempts() const { return SecuritySettings().failedAttempts(); }

qint64 SecurityService::waitAfterFailures(int failures) {
    if (failures < kFreeAttempts) return 0;
    const int doublings = failures - kFreeAttempts;
    if (doublings >= 20) return kMaxWaitMs;
    return qMin(kFirstWaitMs << doublings, kMaxWaitMs);
}

qint64 SecurityService::lockoutRemainingMs() const {
    const int failures = failedAttempts();
    const qint64 fullWait = waitAfterFailures(failures);
    if (fullWait == 0) return 0;
    SecuritySettings settings;
    const auto untilText = settings.lockedUntil();
    const auto until = untilText ? Timestamp::parse(*untilText) : std::nullopt;
    if (!until) return 0;
    const qint64 now = nowMs();
    const qint64 remaining = until->millis() - now;
    if (remaining <= 0) return 0;
    if (remaining > fullWait) {
        // The clock was set back since the wait began; never wait longer than
        // the wait itself.
        settings.setLockedUntil(Timestamp::fromMillis(now + fullWait).toString());
        return fullWait;
    }
    return remaining;
}

void SecurityService::recordFailure() {
    SecuritySettings settings;
    const int failures = settings.failedAttempts() + 1;
    settings.setFailedAttempts(failures);
    const qint64 wait = waitAfterFailures(failures);
    if (wait > 0) settings.setLockedUntil(Timestamp::fromMillis(nowMs() + wait).toString());
    settings.sync();
}

void SecurityService::clearFailures() {
    SecuritySettings settings;
    if (settings.clearFailures()) settings.sync();
}

// ---- biometric prompt ----------------------------------------------------------------

void SecurityService::authenticateBiometric(std::function<void(bool)> done, const QString& reason) {
    if (isBiometricInProgress()) {
        if (done) done(false);
        return;
    }
    promptOpen_ = true;
    QPointer<SecurityService> self(this);
    auto reported = std::make_shared<bool>(false);
    Platform::biometrics().authenticate(reason, [self, done, reported](bool ok, const QString& error) {
        if (*reported) return;  // an authenticator reports once; ignore extras
        *reported = true;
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
        if (done) done(ok);
    });
}

void SecurityService::markUnlockedNow() { lastUnlockAt_ = Platform::clock().now(); }

}  // namespace tijorix
