#pragma once

#include <QString>
#include <functional>

namespace tijorix {

// Fingerprint / face unlock with the device screen-lock as fallback.
class BiometricAuthenticator {
public:
    using Callback = std::function<void(bool authenticated, const QString& error)>;
    virtual ~BiometricAuthenticator() = default;
    virtual bool isAvailable() const = 0;
    // Shows the system prompt with the reason; reports the outcome once.
    virtual void authenticate(const QString& reason, Callback done) = 0;
};

// This desktop has no biometric hardware support: never available, and a
// request fails at once.
class UnavailableBiometricAuthenticator final : public BiometricAuthenticator {
public:
    bool isAvailable() const override { return false; }
    void authenticate(const QString&, Callback done) override {
        done(false, QStringLiteral("Biometric authentication is not available on this device"));
    }
};

}  // namespace tijorix
