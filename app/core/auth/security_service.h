#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "auth/security_settings.h"
#include "foundation/timestamp.h"

class QTimer;

namespace tijorix {

// The app lock: a 4-digit PIN and, optionally, the platform's biometric
// prompt. Settings live in the preferences store; the biometric prompt state
// and the last-unlock time live in memory for the run.
//
// The PIN is kept only as a slow salted hash (PBKDF2, the same form as the
// account passwords). PINs stored by earlier versions as salted SHA-256 or
// plain text still verify and are re-stored in the current form on success.
//
// Wrong PINs are throttled: after kFreeAttempts wrong entries in a row every
// further check waits, starting at kFirstWaitMs and doubling with each further
// failure up to kMaxWaitMs. Count and end of the wait are stored, so a restart
// does not clear them.
//
// The lock never opens for "any four digits": with no PIN saved the keypad
// cannot unlock. To keep the owner from being shut out, a lock that has no
// PIN counts as on only when biometric unlock can actually be used.
class SecurityService : public QObject {
    Q_OBJECT
public:
    // Where the settings are kept (see SecuritySettings).
    static constexpr const char* kLockEnabledKey = SecuritySettings::kLockEnabled;
    static constexpr const char* kPinKey = SecuritySettings::kPin;
    static constexpr const char* kBiometricEnabledKey = SecuritySettings::kBiometricEnabled;
    static constexpr const char* kPrivacyModeKey = SecuritySettings::kPrivacyMode;
    static constexpr const char* kFailedAttemptsKey = SecuritySettings::kFailedAttempts;
    static constexpr const char* kLockedUntilKey = SecuritySettings::kLockedUntil;

    static constexpr int kPinLength = 4;
    static constexpr int kFreeAttempts = 5;
    static constexpr qint64 kFirstWaitMs = 30'000;
    static constexpr qint64 kMaxWaitMs = 60LL * 60 * 1000;
    static constexpr int kPromptCooldownMs = 1500;

    static QString defaultBiometricReason() {
        return QStringLiteral("Tijorix unlock karne ke liye fingerprint ya screen lock verify karein");
    }

    enum class PinResult {
        Unlocked,   // the PIN matched
        Wrong,      // it did not; the failure was counted
        LockedOut,  // still waiting after too many failures; not checked
        NoPin,      // no PIN is saved, so there is nothing to match
        Invalid,    // not exactly four digits; not checked, not counted
    };

    explicit SecurityService(QObject* parent = nullptr);
    ~SecurityService() override;


    // Exactly four ASCII digits.
    static bool isValidPin(const QString& pin);

    // ---- settings --------------------------------------------------------------
    // Whether the app is to be locked: a PIN is saved, or the lock or biometric
    // switch is on and biometric unlock is available on this device. A lock
    // that nothing could open counts as off.
    bool isLockEnabled() const;
    // The biometric switch; true when it was never set.
    bool isBiometricsEnabled() const;
    // Amounts masked on the dashboard; false when never set.
    bool isPrivacyMode() const;
    // Whether the device can run a biometric or screen-lock prompt.
    bool isBiometricsAvailable() const;

    // Stores the lock switch. Switching it off also turns biometrics off and
    // removes the PIN (and any wrong-PIN wait).
    void setLockEnabled(bool value);
    // Stores the PIN as a credential and switches the lock on. Returns false,
    // storing nothing, when the PIN is not exactly four digits.
    bool savePin(const QString& pin);
    // The same with the key derivation on a worker thread; `done` gets the
    // result on this object's thread after the call returned.
    void savePinAsync(const QString& pin, std::function<void(bool)> done);
    // The stored PIN credential, if any (never the PIN itself for new PINs).
    std::optional<QString> getSavedPin() const;
    bool hasPin() const { return getSavedPin().has_value(); }
    // Stores the biometric switch; switching it on also switches the lock on.
    void setBiometricsEnabled(bool value);

    // ---- PIN check -------------------------------------------------------------
    // Checks a PIN against the saved one (see PinResult). On a match the
    // last-unlock time is set and the failure count cleared.
    PinResult checkPin(const QString& pin);
    bool verifyPin(const QString& pin) { return checkPin(pin) == PinResult::Unlocked; }
    // The same check with the slow key derivation on a worker thread; the
    // preferences are read and written on this object's thread, and `done`
    // runs there after the call returned (never once this service is gone).
    void checkPinAsync(const QString& pin, std::function<void(PinResult)> done);

    // Wrong entries in a row since the last success.
    int failedAttempts() const;
    // Milliseconds left before the next PIN check is allowed (0: allowed now).
    qint64 lockoutRemainingMs() const;
    // The wait that follows the given number of wrong entries in a row.
    static qint64 waitAfterFailures(int failures);

    // ---- biometric prompt --------------------------------------------------------
    // Opens the biometric prompt (screen-lock fallback allowed) and reports
    // whether the owner was recognised. While a prompt is open, and for 1.5 s
    // after it closed, further requests fail at once without a prompt.
    void authenticateBiometric(std::function<void(bool)> done, const QString& reason = defaultBiometricReason());
    // A prompt is open, or closed less than 1.5 seconds ago.
    bool isBiometricInProgress() const { return promptOpen_ || cooldown_; }

    // ---- last unlock -------------------------------------------------------------
    std::optional<Timestamp> lastUnlockAt() const { return lastUnlockAt_; }
    void setLastUnlockAt(std::optional<Timestamp> when) { lastUnlockAt_ = when; }
    void markUnlockedNow();

    // Cool-down after a prompt closes (tests may shorten it).
    void setPromptCooldownMs(int ms) { cooldownMs_ = ms; }

private:
    void recordFailure();
    void clearFailures();

    std::optional<Timestamp> lastUnlockAt_;
    bool promptOpen_ = false;
    bool cooldown_ = false;
    int cooldownMs_ = kPromptCooldownMs;
    QTimer* cooldownTimer_;
};

}  // namespace tijorix
