/*
 * Signs the owner in by password, demo role or biometrics, opens the app without an account, and
 * registers new accounts. The password and role paths first build a Plan, which holds either a
 * decided result or two parts: compute, which does the credential work on copied values, and
 * finish, which writes to the database and opens the session. The synchronous calls run both parts
 * at once; the others hand compute to a background task and run finish with its answer. Signing in
 * to an account ends in the same order: session, legal acceptance, re-load of the state.
 * Exceptions from these steps become failure results with a message for the owner.
 */
#include "auth/local_auth_service.h"

#include "auth/security_service.h"

#include "db/db_service.h"
#include "platform/biometric_authenticator.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "legal/legal_service.h"
#include "auth/password_credential.h"
#include "sectors/sector_service.h"
#include "services/app_services.h"
#include "state/app_state.h"
#include "foundation/ids.h"
#include "foundation/owner_message.h"
#include "platform/background_task.h"

#include <QRegularExpression>
#include <exception>

namespace tijorix {

namespace {

// What failed, as the owner reads it before the reason ("Login Error: ...").
const QString kLoginError = QStringLiteral("Login Error");
const QString kRegistrationError = QStringLiteral("Registration Error");
const QString kRoleError = QStringLiteral("Role Login Error");
const QString kBiometricError = QStringLiteral("Biometric Login Error");

// Session start, legal acceptance and re-load: the common end of every path.
void finishSignIn(AppState& state, LegalService& legal, const QString& userId, const QString& shopName) {
    // init() comes last so that it loads with the new session and the acceptance already in place.
    // Any of these calls may throw; the callers run this inside their own try blocks.
    state.enableGuestMode(userId, shopName);
    legal.acceptCurrent();
    state.init();
}

}  // namespace

// guard_ is the object that later answers are tied to. It is destroyed with the service, and Qt
// drops a call queued on a destroyed object, which matters because the finish parts use `this`.
LocalAuthService::LocalAuthService(AppState& state, AppServices& services)
    : state_(state), services_(services), guard_(std::make_unique<QObject>()) {}

LocalAuthService::~LocalAuthService() = default;

// The list is built once and shared. Its addresses are reserved: planRegistration() refuses them,
// and planLogin() treats them apart from ordinary ones.
const QList<DemoRole>& LocalAuthService::demoRoles() {
    static const QList<DemoRole> roles{
        {QStringLiteral("Store Admin / Proprietor"), QStringLiteral("Full control, ITR, P&L, Staff & Settings"),
         QStringLiteral("Admin"), QStringLiteral("Royal Enterprise Counter"), BusinessSector::retail,
         QStringLiteral("admin@demo.tijorix.app")},
        {QStringLiteral("Restaurant Cashier & KOT"), QStringLiteral("Table Floor, KOT orders, 5% F&B GST Bill"),
         QStringLiteral("Cashier"), QStringLiteral("Taj Grand Restaurant & Cafe"), BusinessSector::restaurant,
         QStringLiteral("cashier@demo.tijorix.app")},
        {QStringLiteral("Hospital OPD & Doctor"), QStringLiteral("OPD queue, Vitals EHR, Digital Rx"),
         QStringLiteral("Doctor"), QStringLiteral("City Care Multi-Specialty Clinic"), BusinessSector::hospital,
         QStringLiteral("doctor@demo.tijorix.app")},
        {QStringLiteral("Pharmacy Chemist Counter"), QStringLiteral("Expiry radar, generic salts, Schedule H"),
         QStringLiteral("Chemist"), QStringLiteral("Sanjeevani Medicos & Chemist"), BusinessSector::pharmacy,
         QStringLiteral("chemist@demo.tijorix.app")},
    };
    return roles;
}

QString LocalAuthService::demoPassword() { return QStringLiteral("pos"); }

// Both sides are normalised, so capitals and surrounding blanks in the typed address make no
// difference.
std::optional<DemoRole> LocalAuthService::demoRoleFor(const QString& email) {
    const QString key = normalizeEmail(email);
    for (const DemoRole& r : demoRoles())
        if (normalizeEmail(r.email) == key) return r;
    return std::nullopt;
}

// Built from the role and its address alone, with no clock or random part, so a role gets the same
// id each time. "Cashier" gives the user prefix, then "cashier_" and the hash as a number.
QString LocalAuthService::demoUserId(const DemoRole& role) {
    return QString::fromLatin1(ids::kUser) + role.role.toLower() + QLatin1Char('_') +
           QString::number(ids::stableHash(normalizeEmail(role.email)));
}

// Login and registration look up and store addresses in this form; an address stored without it
// could be missed by a later comparison.
QString LocalAuthService::normalizeEmail(const QString& email) { return email.trimmed().toLower(); }

// Checks the password against each account stored under the address and returns the first that
// fits. Unlike the plans, it does the credential work and the database write directly on the
// calling thread, and database errors reach the caller.
std::optional<LocalUser> LocalAuthService::verifyLocalAccount(DbService& db, const QString& email,
                                                              const QString& password) {
    for (LocalUser& u : db.getLocalUsers(email)) {
        if (!credential::verify(u.password, password)) continue;
        // The stored form can be renewed only at this moment, while the plain password is at hand.
        // The returned user carries the new credential as well.
        if (credential::needsUpgrade(u.password)) {
            u.password = credential::hash(password);
            db.updateLocalUserPassword(u.id, u.password);
        }
        return u;
    }
    return std::nullopt;
}

// An exception from the platform counts as "not available", so a caller needs no handling of its
// own.
bool LocalAuthService::biometricsAvailable() {
    try {
        return Platform::biometrics().isAvailable();
    } catch (...) {
        return false;
    }
}

// Returns the message for the first rule that is broken, or an empty text when the form is valid.
// planRegistration() relies on the empty text to go on.
QString LocalAuthService::validateRegistration(const Registration& form) {
    static const QRegularExpression emailForm(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QString name = form.name.trimmed();
    const QString email = normalizeEmail(form.email);
    // Blanks at the ends do not count towards the minimum length. planRegistration() and
    // planLogin() trim in the same way; if one of them stopped, a password typed with a trailing
    // blank would no longer match.
    const QString password = form.password.trimmed();
    if (name.isEmpty() || email.isEmpty() || password.isEmpty()) return msgMissingFields();
    if (!emailForm.match(email).hasMatch()) return msgBadEmail();
    // Counted in characters as typed (code points): an emoji or a Devanagari
    // digit is one character, not two UTF-16 units.
    // The form promises "min 6 char"; a four-character password is a PIN's
    // strength for an account that opens the whole ledger.
    if (password.toUcs4().size() < kMinPasswordLength) return msgShortPassword();
    if (!form.termsAccepted) return msgTerms();
    return {};
}

// ---- the three steps of a sign-in --------------------------------------------------------

LocalAuthService::Result LocalAuthService::runNow(Plan plan) {
    // Must be tested first: a decided plan normally has no compute or finish, and calling an empty
    // std::function throws.
    if (plan.decided) return *plan.decided;
    return plan.finish(plan.compute());
}

void LocalAuthService::runInBackground(Plan plan, Done done) {
    if (plan.decided) {
        // Queued rather than called directly, so that done never runs inside the caller's own
        // call, even when the result is known at once.
        QMetaObject::invokeMethod(
            guard_.get(), [done = std::move(done), r = *plan.decided] { done(r); }, Qt::QueuedConnection);
        return;
    }
    // Only compute is handed over as background work. finish, which touches the database and the
    // state, belongs to the answer callback and runs just before done.
    tijorix::runInBackground<Derived>(guard_.get(), std::move(plan.compute),
                                      [finish = std::move(plan.finish), done = std::move(done)](Derived d) {
                                          done(finish(d));
                                      });
}

// Each operation comes as a pair, one returning the result and one taking a callback. Both use the
// same plan, so a rule added to the plan holds for both.
LocalAuthService::Result LocalAuthService::login(const QString& email, const QString& password) {
    return runNow(planLogin(email, password));
}
void LocalAuthService::login(const QString& email, const QString& password, Done done) {
    runInBackground(planLogin(email, password), std::move(done));
}
LocalAuthService::Result LocalAuthService::registerAccount(const Registration& form) {
    return runNow(planRegistration(form));
}
void LocalAuthService::registerAccount(const Registration& form, Done done) {
    runInBackground(planRegistration(form), std::move(done));
}
LocalAuthService::Result LocalAuthService::quickLogin(const DemoRole& role) {
    // The prefix becomes the start of an error message. A demo role opened through login() takes
    // kLoginError instead, so the owner reads about the action they chose.
    return runNow(planQuickLogin(role, kRoleError));
}
void LocalAuthService::quickLogin(const DemoRole& role, Done done) {
    runInBackground(planQuickLogin(role, kRoleError), std::move(done));
}

// ---- login ----------------------------------------------------------------------------

LocalAuthService::Plan LocalAuthService::planLogin(const QString& emailField, const QString& passwordField) {
    // Three cases follow in order: accounts are stored under the address, the address belongs to a
    // demo role, or this is the first account on the machine. Each one either decides the plan or
    // fills in both of its parts.
    const QString email = normalizeEmail(emailField);
    const QString password = passwordField.trimmed();
    Plan plan;
    // Blank fields are refused before the database is opened for a lookup.
    if (email.isEmpty() || password.isEmpty()) {
        plan.decided = Result::failure(msgEmptyLogin());
        return plan;
    }
    try {
        DbService& db = services_.db();
        // Every account stored under the address (older files may hold two
        // spellings of one address); the first whose credential fits opens.
        const QList<LocalUser> stored = db.getLocalUsers(email);
        const auto role = demoRoleFor(email);
        // The demo addresses belong to the demo roles: their password opens
        // the role, and no ordinary account is ever made under them.
        const bool opensRole = role && password == demoPassword();
        if (!stored.isEmpty()) {
            // compute gets only the credential texts and the password, so it needs neither the
            // database nor this object while it runs elsewhere.
            QStringList credentials;
            for (const LocalUser& u : stored) credentials << u.password;
            plan.compute = [credentials, password, opensRole] {
                Derived d;
                // Stops at the first credential that fits. `matched` is an index into
                // `credentials`, which has the same order as `stored`, so finish can use it to
                // pick the account. newCredential stays empty when the stored form is current.
                for (int i = 0; i < credentials.size() && !d.verified; ++i) {
                    if (!credential::verify(credentials[i], password)) continue;
                    d.verified = true;
                    d.matched = i;
                    if (credential::needsUpgrade(credentials[i])) d.newCredential = credential::hash(password);
                }
                // No stored credential fitted, but the role's password was typed: the credential
                // that finishQuickLogin() will store is prepared here, so that finish has no such
                // work left.
                if (!d.verified && opensRole) d.newCredential = credential::hash(demoPassword());
                return d;
            };
            plan.finish = [this, stored, role, opensRole](const Derived& d) -> Result {
                if (!d.verified) {
                    if (opensRole) return finishQuickLogin(*role, d.newCredential, kLoginError);
                    return Result::failure(msgWrongPassword());
                }
                // `matched` means something only when `verified` is set, so the other case has to
                // return before this line.
                const LocalUser& user = stored[d.matched];
                // finish runs after planLogin() has returned, so the try block around the planning
                // no longer covers it and it needs its own.
                try {
                    // An older form of the credential is replaced by the current one.
                    if (!d.newCredential.isEmpty())
                        services_.db().updateLocalUserPassword(user.id, d.newCredential);
                    finishSignIn(state_, services_.legal(), user.id, user.shopName);
                    return Result::success(user.id);
                } catch (const std::exception& e) {
                    return Result::failure(ownerMessage(kLoginError, e));
                }
            };
            return plan;
        }
        // Reached when nothing is stored under the address yet. A demo address is settled here and
        // never gets as far as the first-account case below.
        if (role) {
            if (!opensRole) {
                plan.decided = Result::failure(msgWrongPassword());
                return plan;
            }
            // `verified` is false because there was nothing to compare with; this finish reads
            // only newCredential.
            plan.compute = [] { return Derived{false, credential::hash(demoPassword())}; };
            plan.finish = [this, role = *role](const Derived& d) {
                return finishQuickLogin(role, d.newCredential, kLoginError);
            };
            return plan;
        }
        // Only a machine without any account may make its first one here;
        // after that a new address has to be registered.
        if (db.countLocalUsers() > 0) {
            plan.decided = Result::failure(msgUnknownAccount());
            return plan;
        }
        plan.compute = [password] { return Derived{false, credential::hash(password)}; };
        plan.finish = [this, email](const Derived& d) -> Result {
            try {
                DbService& db = services_.db();
                LocalUser user;
                user.id = ids::milli(QString::fromLatin1(ids::kUser));
                user.email = email;
                user.password = d.newCredential;
                // The part before the "@" in capitals serves as the name, as the login form asks
                // for none: "ravi" becomes "RAVI".
                user.name = email.section(QLatin1Char('@'), 0, 0).toUpper();
                user.shopName = QStringLiteral("Dukaan Counter");
                user.createdAt = Platform::clock().now();
                // Account and session are written in one transaction, so a throw from the second
                // call does not leave a saved account without its session. Acceptance and re-load
                // follow once it has ended.
                db.inTransaction([&] {
                    db.saveLocalUser(user);
                    state_.enableGuestMode(user.id, user.shopName);
                });
                services_.legal().acceptCurrent();
                state_.init();
                return Result::success(user.id);
            } catch (const std::exception& e) {
                return Result::failure(ownerMessage(kLoginError, e));
            }
        };
    } catch (const std::exception& e) {
        // Covers the lookups made while planning; the caller then receives an ordinary failure and
        // no exception.
        plan.decided = Result::failure(ownerMessage(kLoginError, e));
    }
    return plan;
}

// ---- registration ------------------------------------------------------------------------

LocalAuthService::Plan LocalAuthService::planRegistration(const Registration& form) {
    Plan plan;
    // The checks that need no database come first, and their message is passed on unchanged.
    if (const QString invalid = validateRegistration(form); !invalid.isEmpty()) {
        plan.decided = Result::failure(invalid);
        return plan;
    }
    const QString email = normalizeEmail(form.email);
    try {
        // A demo address counts as taken even when nothing is stored under it.
        if (services_.db().getLocalUser(email) || demoRoleFor(email)) {
            plan.decided = Result::failure(msgAlreadyRegistered());
            return plan;
        }
    } catch (const std::exception& e) {
        plan.decided = Result::failure(ownerMessage(kRegistrationError, e));
        return plan;
    }
    // Takes the password alone, trimmed as in the validation, so the rest of the form does not
    // travel with the background work.
    plan.compute = [password = form.password.trimmed()] { return Derived{false, credential::hash(password)}; };
    // The form is captured by value because the caller's copy may be gone by the time this runs.
    plan.finish = [this, form, email](const Derived& d) -> Result {
        try {
            DbService& db = services_.db();
            // Checked again: the address may have been taken while the key was made.
            if (db.getLocalUser(email)) return Result::failure(msgAlreadyRegistered());
            services_.sectors().setActiveSector(form.sector);
            LocalUser user;
            user.id = ids::milli(QString::fromLatin1(ids::kUser));
            user.email = email;
            user.password = d.newCredential;
            user.name = form.name.trimmed();
            user.shopName = form.shopName.trimmed();
            // validateRegistration() does not ask for a shop name, so a blank one gets the
            // sector's title followed by " Counter".
            if (user.shopName.isEmpty()) user.shopName = sectorTitle(form.sector) + QStringLiteral(" Counter");
            user.createdAt = Platform::clock().now();
            // The business is ensured before the session is opened on it, and all three writes
            // share a transaction so that a failure in one does not leave the others behind.
            db.inTransaction([&] {
                db.saveLocalUser(user);
                ensureOwnBusiness(user.id, user.shopName, form.sector, form.stateCode);
                state_.enableGuestMode(user.id, user.shopName);
            });
            services_.legal().acceptCurrent();
            state_.init();
            return Result::success(user.id);
        } catch (const std::exception& e) {
            return Result::failure(ownerMessage(kRegistrationError, e));
        }
    };
    return plan;
}

// ---- demo roles ---------------------------------------------------------------------------

LocalAuthService::Plan LocalAuthService::planQuickLogin(const DemoRole& role, const QString& prefix) {
    // This plan never sets `decided`, because there is nothing to look up beforehand. Role and
    // prefix are captured by value, since the plan can outlive the arguments.
    Plan plan;
    plan.compute = [] { return Derived{false, credential::hash(demoPassword())}; };
    plan.finish = [this, role, prefix](const Derived& d) { return finishQuickLogin(role, d.newCredential, prefix); };
    return plan;
}

// The shared end of quickLogin() and of a login under a demo address. The credential is made
// beforehand by the plan, and the prefix only affects the error message.
LocalAuthService::Result LocalAuthService::finishQuickLogin(const DemoRole& role, const QString& credentialText,
                                                            const QString& prefix) {
    try {
        DbService& db = services_.db();
        services_.sectors().setActiveSector(role.sector);
        LocalUser user;
        user.id = demoUserId(role);
        user.email = normalizeEmail(role.email);
        user.password = credentialText;
        user.name = role.role;
        user.shopName = role.shopName;
        user.createdAt = Platform::clock().now();
        // The order matters: after saving, the account is read back, and an id already stored
        // under the address replaces the derived one. The business, the session and the returned
        // result must all use that id, which works because `user` is captured by reference.
        db.inTransaction([&] {
            db.saveLocalUser(user);
            // An account stored earlier under this address keeps its id.
            if (const auto stored = db.getLocalUser(user.email)) user.id = stored->id;
            ensureOwnBusiness(user.id, user.shopName, role.sector);
            state_.enableGuestMode(user.id, user.shopName);
        });
        services_.legal().acceptCurrent();
        state_.init();
        return Result::success(user.id);
    } catch (const std::exception& e) {
        return Result::failure(ownerMessage(prefix, e));
    }
}

// Uses no Plan, as there is no credential to compute. The result reaches `done` from the prompt's
// answer, or straight away when the prompt cannot be started.
void LocalAuthService::biometricLogin(std::function<void(Result)> done) {
    // The prompt may answer later; the state outlives any screen that asked.
    AppState* state = &state_;
    LegalService* legal = &services_.legal();
    DbService* db = &services_.db();
    // Captures pointers and the callback but not `this`, so an answer that arrives after this
    // service is gone does not touch it.
    auto finish = [state, legal, db, done](bool verified) {
        if (!verified) {
            // A prompt that was not passed gives a failure with an empty text, which callers can
            // tell apart from an error that has a message.
            done(Result::failure(QString()));
            return;
        }
        try {
            // The prompt names no account, so the latest one stored is opened; a device without
            // any account gets its own message.
            const auto user = db->getLatestLocalUser();
            if (!user) {
                done(Result::failure(msgNoAccount()));
                return;
            }
            finishSignIn(*state, *legal, user->id, user->shopName);
            done(Result::success(user->id));
        } catch (const std::exception& e) {
            done(Result::failure(ownerMessage(kBiometricError, e)));
        }
    };
    try {
        // Through the security service, so that the root gate knows a prompt
        // is open and does not lock again when it closes.
        services_.security().authenticateBiometric([finish](bool ok) { finish(ok); }, biometricReason());
    } catch (const std::exception& e) {
        done(Result::failure(ownerMessage(kBiometricError, e)));
    }
}

// Opens the session without an account, so success carries an empty user id. Unlike the sign-in
// paths, it calls neither acceptCurrent() nor init().
LocalAuthService::Result LocalAuthService::openOffline() {
    try {
        state_.enableGuestMode();
        return Result::success(QString());
    } catch (const std::exception& e) {
        return Result::failure(ownerMessage(kLoginError, e));
    }
}

// Can be called on every sign-in, because it does nothing once the owner has a business. Both
// callers run it inside their transaction and pass the id under which the account is stored.
void LocalAuthService::ensureOwnBusiness(const QString& userId, const QString& shopName, BusinessSector sector,
                                         const std::optional<QString>& stateCode) {
    // An account that already has a shop signs back into it as it is (its
    // profile details stay); a new one gets a business of its own, never the
    // business that happens to be active on this machine.
    if (services_.db().getBusinessByOwner(userId)) return;
    AppState::BusinessDetails details;
    details.name = shopName;
    // The id is derived from the user id, which ties the new business to this one account.
    details.businessId = QString::fromLatin1(ids::kBusiness) + userId;
    details.ownerId = userId;
    details.sector = sector;
    // A missing or blank state code leaves the default of BusinessDetails in place.
    if (stateCode && !stateCode->trimmed().isEmpty()) details.stateCode = stateCode->trimmed();
    state_.ensureBusiness(details);
}

}  // namespace tijorix
