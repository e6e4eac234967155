/*
 * Exercises local sign-in from typed text to open shop: login, registration, demo roles,
 * biometrics and offline mode, all ending in the same application state, database and legal
 * record. A successful sign-in must leave these in agreement, while a refused one must leave no
 * account, session or acceptance behind. The calls come in two forms, one returning its result and
 * one answering through a callback after the key derivation. Most tests register an account first
 * and then sign out, because registering also signs in.
 */
#include <QCoreApplication>
#include "auth/local_auth_service.h"
#include "auth/security_service.h"

#include "db/db_service.h"
#include "platform/platform.h"
#include "legal/legal_service.h"
#include "auth/password_credential.h"
#include "sectors/sector_service.h"
#include "support/app_state_env.h"
#include "support/fakes.h"
#include "support/fake_http_server.h"

#include <QDir>
#include "support/raw_sql.h"
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

using Registration = LocalAuthService::Registration;

// Works on real state and storage, starting signed out. Tests go through the service and then look
// directly into the database and the state, so a result that merely says ok is not enough.
class LocalAuthTest : public AppStateTest {
protected:
    LocalAuthTest() {
        // Set before any password is hashed, so the accounts a test registers use 1000 rounds.
        credential::setIterations(1000);
        // A signed-out machine, as the sign-in screen sees it.
        state().signOut();
    }

    // Built per call: restart() replaces the state object.
    LocalAuthService auth() { return LocalAuthService(state(), env.services()); }

    // A form that passes all the checks, so a test can spoil one field and know what caused the
    // refusal.
    static Registration validForm() {
        Registration r;
        r.name = QStringLiteral("Ravi Kumar");
        r.shopName = QStringLiteral("Ravi General Store");
        r.email = QStringLiteral("ravi@shop.in");
        r.password = QStringLiteral("secret1");
        r.sector = BusinessSector::retail;
        r.termsAccepted = true;
        return r;
    }

    // Returns the stored account and leaves it signed in. The lookup uses the address as given, so
    // callers pass it trimmed and in lower case, the form in which it is stored.
    LocalUser registered(Registration r = validForm()) {
        const auto result = auth().registerAccount(r);
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        return *env.db().getLocalUser(r.email);
    }

    bool legalAccepted() { return env.services().legal().hasAcceptedCurrent(); }
};

// ---- login ------------------------------------------------------------------------

TEST_F(LocalAuthTest, EmptyLoginFieldsAreRefusedBeforeAnythingIsRead) {
    // Blanks and tabs count as empty. No account exists here, so without this check the
    // first-login rule could create one from them.
    const std::pair<QString, QString> cases[] = {
        {"", "pass"}, {"a@b.in", ""}, {"   ", "pass"}, {"a@b.in", "  \t "}, {"", ""}};
    for (const auto& [email, password] : cases) {
        const auto r = auth().login(email, password);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, LocalAuthService::msgEmptyLogin()) << email.toStdString();
    }
    EXPECT_EQ(env.db().countLocalUsers(), 0);
    EXPECT_FALSE(state().isLoggedIn());
}

TEST_F(LocalAuthTest, FirstLoginOnAnEmptyMachineCreatesTheAccountAndSignsIn) {
    // Address and password are both trimmed and the address is lower-cased, as the two lookups
    // below show.
    const auto r = auth().login(QStringLiteral("  Ravi@Shop.IN "), QStringLiteral(" pass1 "));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const auto user = env.db().getLocalUser(QStringLiteral("ravi@shop.in"));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->id, r.userId);
    EXPECT_TRUE(user->id.startsWith(QStringLiteral("usr_")));
    EXPECT_EQ(user->email, QStringLiteral("ravi@shop.in"));
    // Made from the part of the address before the @, in capitals. The login form asks for no
    // names, so the shop gets a default one too.
    EXPECT_EQ(user->name, QStringLiteral("RAVI"));
    EXPECT_EQ(user->shopName, QStringLiteral("Dukaan Counter"));
    EXPECT_NE(user->password, QStringLiteral("pass1"));
    // The stored text differs from the password but still verifies against it without the typed
    // blanks.
    EXPECT_TRUE(credential::verify(user->password, QStringLiteral("pass1")));

    EXPECT_TRUE(state().isLoggedIn());
    ASSERT_TRUE(state().business());
    EXPECT_EQ(state().business()->ownerId, user->id);
    EXPECT_EQ(state().business()->name, QStringLiteral("Dukaan Counter"));
    EXPECT_TRUE(legalAccepted());
    // The user is also noted in the preferences, not just in memory.
    EXPECT_EQ(env.prefs().stringOr(QStringLiteral("active_user_id"), {}), user->id);
}

// Case and surrounding blanks must not matter; otherwise a different spelling would be an unknown
// address.
TEST_F(LocalAuthTest, KnownAddressFindsTheSameAccountWhateverCaseOrPadding) {
    const LocalUser ravi = registered();
    state().signOut();
    for (const QString email : {"ravi@shop.in", "RAVI@SHOP.IN", "  Ravi@Shop.in\t"}) {
        const auto r = auth().login(email, QStringLiteral("secret1"));
        ASSERT_TRUE(r.ok) << email.toStdString() << ": " << r.error.toStdString();
        EXPECT_EQ(r.userId, ravi.id);
        // The owner's shop is open again after each sign-out, not just the account.
        EXPECT_EQ(state().business()->ownerId, ravi.id);
        state().signOut();
    }
    EXPECT_EQ(env.db().countLocalUsers(), 1);
}

TEST_F(LocalAuthTest, WrongPasswordIsRefusedAndCreatesNothing) {
    registered();
    state().signOut();
    // The address is right apart from its case, so the refusal comes from the password, which
    // differs in its last character.
    const auto r = auth().login(QStringLiteral("RAVI@shop.in"), QStringLiteral("secret2"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, LocalAuthService::msgWrongPassword());
    EXPECT_EQ(env.db().countLocalUsers(), 1);
    EXPECT_FALSE(state().isLoggedIn());
}

TEST_F(LocalAuthTest, UnknownAddressCreatesNoAccountOnceAnyAccountExists) {
    const LocalUser ravi = registered();
    state().signOut();
    // Registering recorded an acceptance. It is withdrawn here so that the check below can show
    // that a refused login does not record a new one.
    env.services().legal().revoke();
    const auto r = auth().login(QStringLiteral("intruder@x.in"), QStringLiteral("whatever"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, LocalAuthService::msgUnknownAccount());
    // Creating an account by logging in is limited to a machine without accounts; one existing
    // account is enough to end it.
    EXPECT_EQ(env.db().countLocalUsers(), 1);
    EXPECT_FALSE(state().isLoggedIn());
    EXPECT_FALSE(legalAccepted());
    EXPECT_EQ(env.db().getBusinessByOwner(ravi.id)->name, QStringLiteral("Ravi General Store"));
}

// Old records hold the password itself. The first successful login must accept it and replace it
// with a hash, so the owner has nothing to do.
TEST_F(LocalAuthTest, PlainTextCredentialOfAnEarlierVersionSignsInAndIsStoredHashed) {
    LocalUser old;
    old.id = QStringLiteral("usr_1");
    old.email = QStringLiteral("old@shop.in");
    old.password = QStringLiteral("1234");
    old.name = QStringLiteral("Old");
    old.shopName = QStringLiteral("Old Shop");
    old.createdAt = ts("2024-01-01T09:00:00.000");
    // Saved directly, because registering would have hashed the password.
    env.db().saveLocalUser(old);

    ASSERT_TRUE(auth().login(QStringLiteral("old@shop.in"), QStringLiteral("1234")).ok);
    const QString stored = env.db().getLocalUser(QStringLiteral("old@shop.in"))->password;
    EXPECT_NE(stored, QStringLiteral("1234"));
    // The replacement must count as current; otherwise each later login would rewrite it again.
    EXPECT_FALSE(credential::needsUpgrade(stored));
    EXPECT_TRUE(credential::verify(stored, QStringLiteral("1234")));
}

// ---- registration -----------------------------------------------------------------

TEST_F(LocalAuthTest, RegistrationChecksRunInOrderAndTheFirstFailureWins) {
    // A fault applied to a valid form and the one message it must give. Some rows hold several
    // faults, which pins the order: missing fields, address, password, terms.
    struct Case {
        const char* what;
        std::function<void(Registration&)> edit;
        QString expected;
    };
    const QString longText(10000, QLatin1Char('x'));
    // Password length is counted in characters after trimming. The five key emoji take ten UTF-16
    // units in a QString, so a check on its plain size would let them through.
    const Case cases[] = {
        {"no name", [](Registration& r) { r.name = "  "; }, LocalAuthService::msgMissingFields()},
        {"no email, bad password too",
         [](Registration& r) {
             // Three faults at once: no address, a short password and no consent. The missing
             // field is named first.
             r.email = "";
             r.password = "ab";
             r.termsAccepted = false;
         },
         LocalAuthService::msgMissingFields()},
        {"no password", [](Registration& r) { r.password = " "; }, LocalAuthService::msgMissingFields()},
        {"bad email before short password",
         [](Registration& r) {
             // The domain has no dot, which is enough to refuse it.
             r.email = "ravi@shop";
             r.password = "ab";
         },
         LocalAuthService::msgBadEmail()},
        {"two @", [](Registration& r) { r.email = "a@b@c.in"; }, LocalAuthService::msgBadEmail()},
        {"space inside", [](Registration& r) { r.email = "ra vi@shop.in"; }, LocalAuthService::msgBadEmail()},
        {"long email without domain", [&](Registration& r) { r.email = longText; },
         LocalAuthService::msgBadEmail()},
        {"short password before terms",
         [](Registration& r) {
             // Seven characters as typed but five once trimmed, one below the minimum of six.
             r.password = " abcde ";
             r.termsAccepted = false;
         },
         LocalAuthService::msgShortPassword()},
        {"emoji password of 5 characters", [](Registration& r) { r.password = "🔑🔑🔑🔑🔑"; },
         LocalAuthService::msgShortPassword()},
        {"terms", [](Registration& r) { r.termsAccepted = false; }, LocalAuthService::msgTerms()},
    };
    for (const Case& c : cases) {
        // A new form for each case, so that faults do not add up.
        Registration form = validForm();
        c.edit(form);
        const auto r = auth().registerAccount(form);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, c.expected) << c.what;
    }
    // Counted after all the cases: none of the refused forms may have left an account, a shop or a
    // session.
    EXPECT_EQ(env.db().countLocalUsers(), 0);
    EXPECT_EQ(env.db().countBusinesses(), 0);
    EXPECT_FALSE(state().isLoggedIn());
    // Only the opening is pinned; the rest of the message goes on inside the bracket.
    EXPECT_TRUE(LocalAuthService::msgBadEmail().startsWith(QStringLiteral("Kripya sahi format ka email dalein (")));
}

TEST_F(LocalAuthTest, RegistrationAcceptsSixCharactersUnicodeAndVeryLongFields) {
    Registration form = validForm();
    // More than 10000 characters, which must be stored without being cut.
    form.name = QStringLiteral("रमेश 🙏 ") + QString(10000, QChar(u'न'));
    form.shopName = QStringLiteral("श्री गणेश किराना 🛒");
    // Neither the name nor the domain is in Latin letters, so the address check must not insist on
    // them.
    form.email = QStringLiteral("  रमेश@दुकान.भारत ");
    // Six Devanagari digits: exactly the minimum in characters, though 18 bytes in UTF-8.
    form.password = QStringLiteral("१२३४५६");
    const auto r = auth().registerAccount(form);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const auto user = env.db().getLocalUser(QStringLiteral("रमेश@दुकान.भारत"));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name, form.name.trimmed());
    EXPECT_EQ(state().business()->name, QStringLiteral("श्री गणेश किराना 🛒"));
    state().signOut();
    // Signing in again shows that the password is turned into bytes the same way when stored and
    // when checked.
    EXPECT_TRUE(auth().login(QStringLiteral("रमेश@दुकान.भारत"), QStringLiteral("१२३४५६")).ok);
}

TEST_F(LocalAuthTest, RegistrationCreatesTheAccountItsBusinessAndSession) {
    Registration form = validForm();
    // A blank shop name is allowed and replaced by a default that depends on the sector, here the
    // hospital one.
    form.shopName = QStringLiteral("   ");
    form.sector = BusinessSector::hospital;
    form.email = QStringLiteral(" Dr@Clinic.in ");
    const auto r = auth().registerAccount(form);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    const auto user = env.db().getLocalUser(QStringLiteral("dr@clinic.in"));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->email, QStringLiteral("dr@clinic.in"));
    EXPECT_EQ(user->shopName, QStringLiteral("Hospital & Clinic Counter"));
    const auto biz = env.db().getBusinessByOwner(user->id);
    ASSERT_TRUE(biz);
    EXPECT_EQ(biz->name, QStringLiteral("Hospital & Clinic Counter"));
    EXPECT_EQ(biz->sector, BusinessSector::hospital);
    // The shop in memory must be the stored one, and the sector service must have switched to its
    // sector as well.
    EXPECT_EQ(state().business()->id, biz->id);
    EXPECT_EQ(env.services().sectors().sector(), BusinessSector::hospital);
    EXPECT_TRUE(state().isLoggedIn());
    EXPECT_TRUE(legalAccepted());
}

TEST_F(LocalAuthTest, AnExistingOrDemoAddressCannotBeRegisteredAgain) {
    registered();
    state().signOut();
    // The demo address is refused although no demo account is stored yet, so it is reserved and
    // not found by a lookup. The other address is the existing one in a different spelling.
    for (const QString email : {"RAVI@shop.in ", "admin@demo.tijorix.app"}) {
        Registration form = validForm();
        form.email = email;
        const auto r = auth().registerAccount(form);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, LocalAuthService::msgAlreadyRegistered()) << email.toStdString();
    }
    EXPECT_EQ(env.db().countLocalUsers(), 1);
    EXPECT_FALSE(state().isLoggedIn());
}

TEST_F(LocalAuthTest, NewAccountsNeverTakeOverTheShopOfAnotherAccount) {
    const LocalUser ravi = registered();
    state().signOut();
    restart();  // next start: the stored business is loaded again while signed out
    // The situation that could go wrong: the first owner's shop is loaded while nobody is signed
    // in, and a new account must not adopt it.
    ASSERT_TRUE(state().business());
    ASSERT_FALSE(state().isLoggedIn());

    Registration other = validForm();
    other.email = QStringLiteral("sita@shop.in");
    other.shopName = QStringLiteral("Sita Stores");
    ASSERT_TRUE(auth().registerAccount(other).ok);
    const auto sita = env.db().getLocalUser(other.email);
    // The new account owns a shop of its own, under the name from its form.
    EXPECT_EQ(state().business()->ownerId, sita->id);
    EXPECT_EQ(state().business()->name, QStringLiteral("Sita Stores"));

    state().signOut();
    restart();
    // The same holds for a demo role, which opens after another restart.
    ASSERT_TRUE(auth().quickLogin(LocalAuthService::demoRoles()[0]).ok);
    EXPECT_EQ(state().business()->name, QStringLiteral("Royal Enterprise Counter"));

    const auto ravisShop = env.db().getBusinessByOwner(ravi.id);
    ASSERT_TRUE(ravisShop);
    EXPECT_EQ(ravisShop->name, QStringLiteral("Ravi General Store"));
    // One shop each for the two registered owners and the demo role.
    EXPECT_EQ(env.db().countBusinesses(), 3);
}

TEST_F(LocalAuthTest, AFailedRegistrationLeavesNoAccountBehind) {
    // Opening first makes sure the tables exist, since the trigger below needs one to attach to.
    env.db().open();
    // Makes each insert of a shop fail, so the registration breaks partway through.
    ASSERT_NO_THROW(execSql(env.dbPath(), QStringLiteral(
        "CREATE TRIGGER no_shops BEFORE INSERT ON businesses BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    const auto r = auth().registerAccount(validForm());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Registration Error: "))) << r.error.toStdString();
    // Told in the owner's words, not SQLite's.
    EXPECT_TRUE(r.error.contains(QStringLiteral("disk bhar gaya hai"))) << r.error.toStdString();
    // An account without its shop would block the address for a second attempt, so neither it nor
    // the legal acceptance may remain.
    EXPECT_EQ(env.db().countLocalUsers(), 0);
    EXPECT_FALSE(legalAccepted());
}

TEST_F(LocalAuthTest, DatabaseFailuresCarryThePrefixOfTheirPath) {
    // A data folder where the database file would be a directory.
    QDir(env.dir()).mkpath(QStringLiteral("broken.db"));
    // SQLite cannot open a directory as its file, so any path that reaches the database fails. The
    // services are replaced first and the state is then rebuilt on top of them.
    AppServices::Options broken;
    broken.dbPath = env.dir() + QStringLiteral("/broken.db");
    env.restartServices(std::move(broken));
    restart();
    // The three calls differ only in the prefix they put before the failure, which tells the owner
    // what was being attempted.
    const QString errors[] = {auth().login("a@b.in", "pass").error, auth().registerAccount(validForm()).error,
                              auth().quickLogin(LocalAuthService::demoRoles()[1]).error};
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Login Error: ")));
    EXPECT_TRUE(errors[1].startsWith(QStringLiteral("Registration Error: ")));
    EXPECT_TRUE(errors[2].startsWith(QStringLiteral("Role Login Error: ")));
    // The message is meant for the shop owner, so the name of the file must not show up in it.
    for (const QString& e : errors) EXPECT_FALSE(e.contains(QStringLiteral("broken.db"))) << e.toStdString();
    // With a working sensor in place, the failure must come from the database and not from missing
    // biometrics.
    auto fake = std::make_shared<FakeBiometricAuthenticator>();
    Platform::setBiometrics(fake);
    QString bio;
    // The fake prompt answers inside the call, so the text is there for the next check.
    auth().biometricLogin([&](const LocalAuthService::Result& r) { bio = r.error; });
    EXPECT_TRUE(bio.startsWith(QStringLiteral("Biometric Login Error: "))) << bio.toStdString();
    EXPECT_FALSE(legalAccepted());
}

// ---- demo roles -----------------------------------------------------------------------

TEST_F(LocalAuthTest, DemoRoleReopensItsOwnBusinessKeepingItsDetails) {
    const DemoRole doctor = LocalAuthService::demoRoles()[2];
    const auto first = auth().quickLogin(doctor);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_TRUE(first.userId.startsWith(QStringLiteral("usr_doctor_")));
    // The id can be worked out from the role alone, which is how a later sign-in finds the same
    // account.
    EXPECT_EQ(first.userId, LocalAuthService::demoUserId(doctor));
    EXPECT_EQ(state().business()->sector, BusinessSector::hospital);
    EXPECT_EQ(env.services().sectors().sector(), BusinessSector::hospital);
    EXPECT_TRUE(legalAccepted());

    // The change is saved straight to the database, behind the open state. Signing in again must
    // load the stored shop and not write a fresh demo one over it.
    Business withGst = *state().business();
    withGst.gstin = QStringLiteral("27ABCDE1234F1Z5");
    env.db().saveBusiness(withGst);
    state().signOut();

    const auto again = auth().quickLogin(doctor);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.userId, first.userId);
    // The same shop with its tax number kept, and still one account and one shop in total.
    EXPECT_EQ(state().business()->id, withGst.id);
    EXPECT_EQ(state().business()->gstin, withGst.gstin);
    EXPECT_EQ(env.db().countLocalUsers(), 1);
    EXPECT_EQ(env.db().countBusinesses(), 1);
}

TEST_F(LocalAuthTest, DemoAddressOnTheLoginFormOpensTheDemoRoleOnlyWithItsPassword) {
    registered();  // an account exists, so unknown addresses are refused
    state().signOut();
    const DemoRole admin = LocalAuthService::demoRoles()[0];
    // The demo role has not been opened yet, but its address is recognised: the answer is a wrong
    // password, not an unknown account.
    EXPECT_EQ(auth().login(admin.email, QStringLiteral("guess")).error, LocalAuthService::msgWrongPassword());
    // The address is matched regardless of case, and the demo password opens the same account as
    // the role button.
    const auto r = auth().login(admin.email.toUpper(), LocalAuthService::demoPassword());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.userId, LocalAuthService::demoUserId(admin));
    EXPECT_EQ(state().business()->name, admin.shopName);
}

// ---- biometrics and developer mode ---------------------------------------------------

TEST_F(LocalAuthTest, BiometricSignInTakesTheLatestAccountAfterAVerifiedPrompt) {
    auto fake = std::make_shared<FakeBiometricAuthenticator>();
    Platform::setBiometrics(fake);
    // Even a cool-down of zero ends through the event loop, which is why ask processes events
    // before each prompt.
    env.services().security().setPromptCooldownMs(0);
    std::optional<LocalAuthService::Result> got;
    // Clears the earlier answer and expects a new one before the call returns, so a prompt that
    // was ignored cannot pass with an old result.
    auto ask = [&] {
        QCoreApplication::processEvents();  // let the previous prompt's cool-down end
        got.reset();
        auth().biometricLogin([&](const LocalAuthService::Result& r) { got = r; });
        EXPECT_TRUE(got);
    };

    ask();
    // There is no account yet. The prompt was still shown, as its recorded reason proves, and the
    // refusal followed it.
    EXPECT_EQ(got->error, LocalAuthService::msgNoAccount());
    EXPECT_EQ(fake->lastReason, LocalAuthService::biometricReason());

    registered();
    // Moves the clock between the two registrations so that they get different creation times;
    // otherwise the latest account would not be well defined.
    env.setNow(QStringLiteral("2026-03-16T09:00:00.000"));
    Registration second = validForm();
    second.email = QStringLiteral("sita@shop.in");
    const LocalUser sita = registered(second);
    state().signOut();

    fake->succeed = false;
    ask();
    EXPECT_FALSE(got->ok);
    // A prompt that did not succeed gives no message, so the screen has no error to show.
    EXPECT_TRUE(got->error.isEmpty());
    EXPECT_FALSE(state().isLoggedIn());

    fake->succeed = true;
    ask();
    ASSERT_TRUE(got->ok);
    // Of the two accounts, the one registered last is signed in, and its own shop is opened.
    EXPECT_EQ(got->userId, sita.id);
    EXPECT_EQ(state().business()->ownerId, sita.id);
}

TEST_F(LocalAuthTest, UnavailableBiometricsNeverSignIn) {
    Platform::setBiometrics(std::make_shared<UnavailableBiometricAuthenticator>());
    registered();
    state().signOut();
    EXPECT_FALSE(LocalAuthService::biometricsAvailable());
    std::optional<LocalAuthService::Result> got;
    auth().biometricLogin([&](const LocalAuthService::Result& r) { got = r; });
    // Without a sensor the call must still answer; a caller waiting for the callback would
    // otherwise hang.
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_FALSE(state().isLoggedIn());
}

// ---- key derivation off the calling thread ------------------------------------------------

TEST_F(LocalAuthTest, AsyncPathsAnswerLaterOnTheCallingThreadWithTheSameOutcome) {
    registered();
    state().signOut();
    // Each row starts one callback form of a call and names the outcome expected from it. Empty
    // fields are included because that refusal needs no key derivation and still must not come
    // back early.
    struct Case {
        const char* name;
        std::function<void(LocalAuthService&, LocalAuthService::Done)> start;
        bool ok;
        QString error;
    };
    Registration second = validForm();
    second.email = QStringLiteral("sita@shop.in");
    const Case cases[] = {
        {"empty fields", [](LocalAuthService& a, auto done) { a.login({}, {}, done); }, false,
         LocalAuthService::msgEmptyLogin()},
        {"wrong password", [](LocalAuthService& a, auto done) { a.login("ravi@shop.in", "nope", done); }, false,
         LocalAuthService::msgWrongPassword()},
        {"login", [](LocalAuthService& a, auto done) { a.login(" RAVI@shop.in", "secret1", done); }, true, {}},
        {"register", [&](LocalAuthService& a, auto done) { a.registerAccount(second, done); }, true, {}},
        {"demo role", [](LocalAuthService& a, auto done) { a.quickLogin(LocalAuthService::demoRoles()[3], done); },
         true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A session from the previous row would hide a login that did nothing.
        state().signOut();
        // Kept in a variable until the answer arrives, because a destroyed service drops its
        // result.
        LocalAuthService service(state(), services());
        std::optional<LocalAuthService::Result> got;
        QThread* answeredOn = nullptr;
        c.start(service, [&](LocalAuthService::Result r) {
            got = r;
            answeredOn = QThread::currentThread();
        });
        // The answer must come after the call has returned, so callers may finish their own setup
        // first.
        EXPECT_FALSE(got) << "answered inside the call";
        ASSERT_TRUE(waitUntil([&] { return got.has_value(); }, 10000));
        // The work may run elsewhere, but the callback touches state and screens and so has to
        // arrive on the thread that asked.
        EXPECT_EQ(answeredOn, QThread::currentThread());
        EXPECT_EQ(got->ok, c.ok) << got->error.toStdString();
        EXPECT_EQ(got->error, c.error);
        // The session must match the result: signed in after success and still signed out after a
        // refusal.
        EXPECT_EQ(state().isLoggedIn(), c.ok);
    }
    // The password hashed in the background must be stored complete and verify like one from the
    // direct call.
    EXPECT_TRUE(credential::verify(env.db().getLocalUser(QStringLiteral("sita@shop.in"))->password,
                                   QStringLiteral("secret1")));
}

TEST_F(LocalAuthTest, ResultOfAServiceThatIsGoneIsDropped) {
    bool called = false;
    {
        // The service ends right after starting the registration, while the key derivation may
        // still be running.
        LocalAuthService service(state(), services());
        service.registerAccount(validForm(), [&](LocalAuthService::Result) { called = true; });
    }
    // Three steps to outlast the work: let time pass, wait for the thread pool to finish, then let
    // 50 ms more pass for an answer it may have posted last.
    waitUntil([] { return false; }, 300);
    QThreadPool::globalInstance()->waitForDone();
    waitUntil([] { return false; }, 50);
    EXPECT_FALSE(called);
    EXPECT_FALSE(state().isLoggedIn());
    // Dropping the result also means that no account was stored, so a registration nobody waits
    // for has no lasting effect.
    EXPECT_EQ(env.db().countLocalUsers(), 0);
}

TEST_F(LocalAuthTest, OfflineModeOpensTheStoredBooksWithoutRecordingLegalAcceptance) {
    registered();
    state().signOut();
    // Withdraws the acceptance that registering recorded, so the check below is about offline mode
    // alone.
    env.services().legal().revoke();
    ASSERT_TRUE(auth().openOffline().ok);
    // Offline mode opens a session without a password, but it neither adds an account nor counts
    // as agreeing to the terms.
    EXPECT_TRUE(state().isLoggedIn());
    EXPECT_FALSE(legalAccepted());
    EXPECT_EQ(env.db().countLocalUsers(), 1);
}

}  // namespace
}  // namespace tijorix::testing
