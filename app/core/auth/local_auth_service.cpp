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

#include <QRegularExpression>
#include <exception>

namespace tijorix {

namespace {

const QString kLoginError = QStringLiteral("Login Error: ");
const QString kRegistrationError = QStringLiteral("Registration Error: ");
const QString kRoleError = QStringLiteral("Role Login Error: ");
const QString kBiometricError = QStringLiteral("Biometric Login Error: ");

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

// Session start, legal acceptance and re-load: the common end of every path.
void finishSignIn(AppState& state, LegalService& legal, const QString& userId, const QString& shopName) {
    state.enableGuestMode(userId, shopName);
    legal.acceptCurrent();
    state.init();
}

}  // namespace

LocalAuthService::LocalAuthService(AppState& state, AppServices& services)
    : state_(state), services_(services) {}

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

std::optional<DemoRole> LocalAuthService::demoRoleFor(const QString& email) {
    const QString key = normalizeEmail(email);
    for (const DemoRole& r : demoRoles())
        if (normalizeEmail(r.email) == key) return r;
    return std::nullopt;
}

QString LocalAuthService::demoUserId(const DemoRole& role) {
    return QString::fromLatin1(ids::kUser) + role.role.toLower() + QLatin1Char('_') +
           QString::number(ids::stableHash(normalizeEmail(role.email)));
}

QString LocalAuthService::normalizeEmail(const QString& email) { return email.trimmed().toLower(); }

bool LocalAuthService::biometricsAvailable() {
    try {
        return Platform::biometrics().isAvailable();
    } catch (...) {
        return false;
    }
}

QString LocalAuthService::validateRegistration(const Registration& form) {
    static const QRegularExpression emailForm(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QString name = form.name.trimmed();
    const QString email = normalizeEmail(form.email);
    const QString password = form.password.trimmed();
    if (name.isEmpty() || email.isEmpty() || password.isEmpty()) return msgMissingFields();
    if (!emailForm.match(email).hasMatch()) return msgBadEmail();
    // Counted in characters as typed (code points): an emoji or a Devanagari
    // digit is one character, not two UTF-16 units.
    if (password.toUcs4().size() < 4) return msgShortPassword();
    if (!form.termsAccepted) return msgTerms();
    return {};
}

LocalAuthService::Result LocalAuthService::login(const QString& emailField, const QString& passwordField) {
    const QString email = normalizeEmail(emailField);
    const QString password = passwordField.trimmed();
    if (email.isEmpty() || password.isEmpty()) return Result::failure(msgEmptyLogin());
    try {
        DbService& db = services_.db();
        if (const auto user = db.authenticateLocalUser(email, password)) {
            finishSignIn(state_, services_.legal(), user->id, user->shopName);
            return Result::success(user->id);
        }
        // The demo addresses belong to the demo roles: their password opens
        // the role, and no ordinary account is ever made under them.
        if (const auto role = demoRoleFor(email)) {
            if (password == demoPassword()) return doQuickLogin(*role, kLoginError);
            return Result::failure(msgWrongPassword());
        }
        if (db.getLocalUser(email)) return Result::failure(msgWrongPassword());
        // Only a machine without any account may make its first one here;
        // after that a new address has to be registered.
        if (db.countLocalUsers() > 0) return Result::failure(msgUnknownAccount());

        LocalUser user;
        user.id = ids::milli(QString::fromLatin1(ids::kUser));
        user.email = email;
        user.password = credential::hash(password);
        user.name = email.section(QLatin1Char('@'), 0, 0).toUpper();
        user.shopName = QStringLiteral("Dukaan Counter");
        user.createdAt = Platform::clock().now();
        db.inTransaction([&] {
            db.saveLocalUser(user);
            state_.enableGuestMode(user.id, user.shopName);
        });
        services_.legal().acceptCurrent();
        state_.init();
        return Result::success(user.id);
    } catch (const std::exception& e) {
        return Result::failure(kLoginError + errorText(e));
    }
}

LocalAuthService::Result LocalAuthService::registerAccount(const Registration& form) {
    if (const QString invalid = validateRegistration(form); !invalid.isEmpty()) return Result::failure(invalid);
    const QString email = normalizeEmail(form.email);
    try {
        DbService& db = services_.db();
        if (db.getLocalUser(email) || demoRoleFor(email)) return Result::failure(msgAlreadyRegistered());

        services_.sectors().setActiveSector(form.sector);
        LocalUser user;
        user.id = ids::milli(QString::fromLatin1(ids::kUser));
        user.email = email;
        user.password = credential::hash(form.password.trimmed());
        user.name = form.name.trimmed();
        user.shopName = form.shopName.trimmed();
        if (user.shopName.isEmpty()) user.shopName = sectorTitle(form.sector) + QStringLiteral(" Counter");
        user.createdAt = Platform::clock().now();
        db.inTransaction([&] {
            db.saveLocalUser(user);
            ensureOwnBusiness(user.id, user.shopName, form.sector);
            state_.enableGuestMode(user.id, user.shopName);
        });
        services_.legal().acceptCurrent();
        state_.init();
        return Result::success(user.id);
    } catch (const std::exception& e) {
        return Result::failure(kRegistrationError + errorText(e));
    }
}

LocalAuthService::Result LocalAuthService::quickLogin(const DemoRole& role) {
    return doQuickLogin(role, kRoleError);
}

LocalAuthService::Result LocalAuthService::doQuickLogin(const DemoRole& role, const QString& prefix) {
    try {
        DbService& db = services_.db();
        services_.sectors().setActiveSector(role.sector);
        LocalUser user;
        user.id = demoUserId(role);
        user.email = normalizeEmail(role.email);
        user.password = credential::hash(demoPassword());
        user.name = role.role;
        user.shopName = role.shopName;
        user.createdAt = Platform::clock().now();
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
        return Result::failure(prefix + errorText(e));
    }
}

void LocalAuthService::biometricLogin(std::function<void(Result)> done) {
    // The prompt may answer later; the state outlives any screen that asked.
    AppState* state = &state_;
    LegalService* legal = &services_.legal();
    DbService* db = &services_.db();
    auto finish = [state, legal, db, done](bool verified) {
        if (!verified) {
            done(Result::failure(QString()));
            return;
        }
        try {
            const auto user = db->getLatestLocalUser();
            if (!user) {
                done(Result::failure(msgNoAccount()));
                return;
            }
            finishSignIn(*state, *legal, user->id, user->shopName);
            done(Result::success(user->id));
        } catch (const std::exception& e) {
            done(Result::failure(kBiometricError + errorText(e)));
        }
    };
    try {
        // Through the security service, so that the root gate knows a prompt
        // is open and does not lock again when it closes.
        services_.security().authenticateBiometric([finish](bool ok) { finish(ok); }, biometricReason());
    } catch (const std::exception& e) {
        done(Result::failure(kBiometricError + errorText(e)));
    }
}

LocalAuthService::Result LocalAuthService::openOffline() {
    try {
        state_.enableGuestMode();
        return Result::success(QString());
    } catch (const std::exception& e) {
        return Result::failure(kLoginError + errorText(e));
    }
}

void LocalAuthService::ensureOwnBusiness(const QString& userId, const QString& shopName, BusinessSector sector) {
    // An account that already has a shop signs back into it as it is (its
    // profile details stay); a new one gets a business of its own, never the
    // business that happens to be active on this machine.
    if (services_.db().getBusinessByOwner(userId)) return;
    AppState::BusinessDetails details;
    details.name = shopName;
    details.businessId = QString::fromLatin1(ids::kBusiness) + userId;
    details.ownerId = userId;
    details.sector = sector;
    state_.ensureBusiness(details);
}

}  // namespace tijorix
