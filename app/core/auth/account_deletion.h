#pragma once

#include "auth/security_settings.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tijorix {

class AppServices;
class AppState;
class PreferencesStore;

// Deletes the owner's account and every trace of the shop on this device:
// the cloud account, the database file, all app-lock settings (so the next
// start is not half-locked), the legal acceptance, and finally the session.
// Each step runs even when an earlier one failed, so the local session always
// ends; the report says exactly which steps failed.
class AccountDeletion {
public:
    // Lock settings removed with the account. Keys starting with
    // kLockKeyPrefix (PIN attempt counters and back-off times) go too.
    static const QStringList& lockKeys();
    static constexpr const char* kLockKeyPrefix = SecuritySettings::kPinKeyPrefix;

    enum class Step { cloudAccount, database, lockSettings, legalAcceptance, session };

    struct Failure {
        Step step;
        QString error;
    };
    struct Report {
        QList<Failure> failures;
        // What stays although every step succeeded (the cloud's backup
        // documents, which go with the project, not with the account).
        QStringList notes;
        bool ok() const { return failures.isEmpty(); }
        bool failed(Step step) const;
        // What the owner is told: the full success notice, or which parts
        // could not be deleted.
        QString message() const;
    };

    // The steps, replaceable for tests. A step reports failure by throwing
    // (any std::exception) or, for the cloud step, by returning false with an
    // error text; the cloud step may return true with a note of what stays.
    struct Steps {
        // Empty: there is no cloud account on this device.
        std::function<bool(QString* error)> deleteCloudAccount;
        std::function<void()> wipeDatabase;
        std::function<void()> clearLockSettings;
        std::function<void()> revokeLegalAcceptance;
        std::function<void()> signOut;
    };

    // The real steps: the cloud service, the database and the legal service
    // of `services`, the registered preferences store, the application state.
    static Steps defaultSteps(AppState& state, AppServices& services);

    static Report run(const Steps& steps);

    // Removes every lock setting from the store and checks that none is left;
    // throws naming the keys that stayed.
    static void clearLockSettings(PreferencesStore& prefs);

    static QString stepName(Step step);
    static QString successMessage() {
        return QStringLiteral("Account aur saara local data delete ho gaya. Backend copy 30 din mein hat jayegi.");
    }
};

}  // namespace tijorix
