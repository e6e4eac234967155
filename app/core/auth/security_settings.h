#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tijorix {

class PreferencesStore;

// The stored app-lock settings: the lock and biometric switches, the PIN
// credential, privacy mode and the wrong-PIN counters. These keys are written
// and read only here.
class SecuritySettings {
public:
    static constexpr const char* kLockEnabled = "app_lock_enabled";
    static constexpr const char* kPin = "app_security_pin";
    static constexpr const char* kBiometricEnabled = "app_biometric_enabled";
    static constexpr const char* kPrivacyMode = "app_privacy_mode";
    static constexpr const char* kFailedAttempts = "app_pin_failed_attempts";
    static constexpr const char* kLockedUntil = "app_pin_locked_until";
    // Keys of the wrong-PIN bookkeeping start with this.
    static constexpr const char* kPinKeyPrefix = "app_pin_";
    static QStringList keys();

    SecuritySettings();
    explicit SecuritySettings(PreferencesStore& store);

    PreferencesStore& store() const { return store_; }

    bool lockSwitch() const;                 // false when never set
    std::optional<bool> biometricSwitch() const;
    bool privacyMode() const;                // false when never set
    std::optional<QString> pinCredential() const;
    int failedAttempts() const;              // 0 when never set
    std::optional<QString> lockedUntil() const;

    void setLockSwitch(bool on);
    void setBiometricSwitch(bool on);
    void setPrivacyMode(bool on);
    void setPinCredential(const QString& credential);
    void removePin();
    void setFailedAttempts(int count);
    void setLockedUntil(const QString& when);
    // Removes the wrong-PIN count and wait; false when neither was stored.
    bool clearFailures();
    void sync();

private:
    PreferencesStore& store_;
};

}  // namespace tijorix
