#pragma once

#include "records/enums.h"
#include "records/local_user.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace tijorix {

class AppServices;
class DbService;
class AppState;

// One of the one-tap demo accounts of the sign-in screen.
struct DemoRole {
    QString title;
    QString description;
    QString role;
    QString shopName;
    BusinessSector sector = BusinessSector::retail;
    QString email;
};

// Sign-in with the local accounts of this machine: e-mail and password,
// registration of a new business, the demo roles, the most recent account
// after a biometric check, and the credential-free developer mode.
//
// Every successful path ends the same way: a local session is started in the
// application state, the current legal documents are recorded as accepted and
// the state is re-loaded. Account and business are written in one database
// transaction, so a failure never leaves an account without its business.
//
// The password key derivation is slow on purpose (PBKDF2, see
// password_credential.h). The asynchronous forms run it on a worker thread and
// do every database read and write on the calling (GUI) thread, before and
// after it; their callbacks arrive on that thread after the call returned,
// and never once this service is gone. The synchronous forms do the same
// steps in line (command line, tests).
//
// Rules that keep a registered shop safe:
// - once any account exists, a login with an unknown address creates nothing;
//   only a machine without any account creates its first one from the login;
// - a new or demo account gets a business of its own and never takes over
//   the active business of another account;
// - the demo addresses belong to the demo roles: they cannot be registered,
//   and logging in with one opens that demo role.
class LocalAuthService {
public:
    // What a sign-in attempt came to. ok: the session is started. Otherwise
    // `error` is the line to show (empty when nothing is to be shown, e.g. a
    // cancelled biometric prompt).
    struct Result {
        bool ok = false;
        QString error;
        QString userId;

        static Result success(const QString& userId) { return {true, {}, userId}; }
        static Result failure(const QString& error) { return {false, error, {}}; }
    };

    struct Registration {
        QString name;
        QString shopName;
        QString email;
        QString password;
        BusinessSector sector = BusinessSector::restaurant;
        bool termsAccepted = false;
        // The GST state code of the new shop ("29"); absent keeps the
        // business's default.
        std::optional<QString> stateCode;
    };

    using Done = std::function<void(Result)>;

    LocalAuthService(AppState& state, AppServices& services);
    ~LocalAuthService();
    LocalAuthService(const LocalAuthService&) = delete;
    LocalAuthService& operator=(const LocalAuthService&) = delete;

    // The four demo roles, in the order the screen lists them.
    static const QList<DemoRole>& demoRoles();
    // The fixed placeholder password of the demo accounts (also pre-filled on
    // the login form together with the first role's address).
    static QString demoPassword();
    // The demo role whose address this is (compared trimmed, ignoring case).
    static std::optional<DemoRole> demoRoleFor(const QString& email);
    // "usr_" + role in lower case + "_" + a stable hash of the address.
    static QString demoUserId(const DemoRole& role);
    // Trimmed and lower-cased.
    static QString normalizeEmail(const QString& email);
    // The first stored account with this e-mail whose credential verifies
    // the password. A credential in an older form is re-stored in the
    // current form on success.
    static std::optional<LocalUser> verifyLocalAccount(DbService& db, const QString& email,
                                                       const QString& password);
    // The example in the e-mail format message.
    static QString exampleEmail() { return QStringLiteral("dukaan@example.com"); }

    // The first failing check of a registration form, in the order the form
    // is checked, or an empty text when the form may be submitted.
    static QString validateRegistration(const Registration& form);

    Result login(const QString& email, const QString& password);
    Result registerAccount(const Registration& form);
    Result quickLogin(const DemoRole& role);
    // The same, with the key derivation off the calling thread.
    void login(const QString& email, const QString& password, Done done);
    void registerAccount(const Registration& form, Done done);
    void quickLogin(const DemoRole& role, Done done);
    // Asks the registered biometric authenticator, then signs in as the most
    // recently created account. `done` is called once.
    void biometricLogin(std::function<void(Result)> done);
    // Opens the stored books without an account (developer mode).
    Result openOffline();
    // Whether the biometric sign-in can be offered on this machine.
    static bool biometricsAvailable();

    // Messages of the sign-in paths.
    static QString msgEmptyLogin() { return QStringLiteral("Kripya email aur password enter karein."); }
    static QString msgWrongPassword() {
        return QStringLiteral("Password galat hai. Kripya sahi password dalein.");
    }
    static QString msgUnknownAccount() {
        return QStringLiteral(
            "Is email par koi account nahi mila. Naya account banane ke liye Register tab me jayein.");
    }
    static QString msgMissingFields() { return QStringLiteral("Kripya sabhi zaroori fields bharein."); }
    static QString msgBadEmail() {
        return QStringLiteral("Kripya sahi format ka email dalein (") + exampleEmail() + QStringLiteral(")");
    }
    static constexpr int kMinPasswordLength = 6;
    static QString msgShortPassword() {
        return QStringLiteral("Password kam se kam 6 characters ka hona chahiye.");
    }
    static QString msgTerms() {
        return QStringLiteral(
            "Kripya aage badhne ke liye Terms of Service aur Privacy Policy agree karein.");
    }
    static QString msgAlreadyRegistered() {
        return QStringLiteral(
            "Is email par pehle se account bana hua hai! Kripya Login tab me jakar login karein.");
    }
    static QString msgNoAccount() {
        return QStringLiteral(
            "Koi registered account nahi mila. Kripya pehle Register tab me naya account banayein.");
    }
    static QString biometricReason() {
        return QStringLiteral("Tijorix counter me login karne ke liye biometric verify karein");
    }

    // One sign-in in three steps: `prepare` reads what it needs on the
    // calling thread and either decides at once (`decided`) or leaves the
    // slow, database-free `compute` and the `finish` that writes and signs in.
    struct Derived {
        bool verified = false;     // the given password fits the stored credential
        QString newCredential;     // a freshly hashed credential to store, if any
        int matched = -1;          // which of the stored accounts it fits
    };
    struct Plan {
        std::optional<Result> decided;
        std::function<Derived()> compute;
        std::function<Result(const Derived&)> finish;
    };

private:
    Plan planLogin(const QString& email, const QString& password);
    Plan planRegistration(const Registration& form);
    Plan planQuickLogin(const DemoRole& role, const QString& prefix);
    Result runNow(Plan plan);
    void runInBackground(Plan plan, Done done);
    Result finishQuickLogin(const DemoRole& role, const QString& credential, const QString& prefix);
    // Session start, legal acceptance and re-load, shared by every path.
    void startSession(const QString& userId, const QString& shopName);
    // The business an account signs into: its own, else a new one of its own.
    void ensureOwnBusiness(const QString& userId, const QString& shopName, BusinessSector sector,
                           const std::optional<QString>& stateCode = std::nullopt);

    AppState& state_;
    AppServices& services_;
    // Parent of the pending workers' watchers: results that come back after
    // this service is gone are dropped.
    std::unique_ptr<QObject> guard_;
};

}  // namespace tijorix
