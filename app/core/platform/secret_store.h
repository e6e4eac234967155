#pragma once

#include <QString>
#include <optional>

namespace tijorix {

// Where the service keys (the AI key, the cloud API key, the cloud session)
// are kept. The window program and the full command line register the
// system's credential store when one is reachable (Windows Credential
// Manager, the Secret Service on Linux); otherwise, and in tests, the keys
// stay in the preferences file, which is owner-only.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The secret under `key`; none when there is none.
    virtual std::optional<QString> read(const QString& key) = 0;
    // Stores (an empty value removes). Throws FileWriteError when it could not
    // be stored, so that nothing is reported as saved that was not.
    virtual void write(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
    // True when the keys are in the system's credential store; false when they
    // are in the preferences file.
    virtual bool isSystemStore() const = 0;
};

// The keys in Platform::prefs() under the same names (the file is owner-only).
class PreferencesSecretStore final : public SecretStore {
public:
    std::optional<QString> read(const QString& key) override;
    void write(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    bool isSystemStore() const override { return false; }
};

// Moves a key found in the preferences file into a system store (at start),
// replacing what the store held under it, and removes it from the file. Nothing happens with the preferences
// store itself, or when the store refuses the write (the key then stays
// where it was, and keeps working).
void moveSecretOutOfPreferences(SecretStore& store, const QString& key);

}  // namespace tijorix
