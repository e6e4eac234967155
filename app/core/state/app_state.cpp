/*
 * Holds the running state of the shop and is the point through which the rest of the program reads
 * and changes it. A write checks the cached role_, goes to the bookkeeping objects, and comes back
 * as a WriteResult that finish() applies to the lists in shop_ before emitting changed(). Start-up
 * loads either directly or through a worker, and both ways end in finishInitialLoad(), which
 * connects the payment listener and marks the state ready. Sign-in, set-up and restore choose the
 * open shop, store its id in the session and read the lists again through refreshQuietly(). Since
 * role_ is a cached copy, readRole() has to follow a change of the stored user before a permission
 * is asked.
 */
#include "state/app_state.h"

#include "inventory/stock_voice_parser.h"

#include "records/period_figures.h"
#include "business/backup_restore.h"

#include "db/db_service.h"
#include "state/bookkeeping.h"
#include "state/session_state.h"
#include "state/shop_data.h"
#include "state/shop_loader.h"
#include "state/sync_controller.h"
#include "state/voice_entry_flow.h"
#include "state/write_result.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "ai/ai_service.h"
#include "ai/automation_settings.h"
#include "cloud/cloud_sync.h"
#include "ai/draft_entry.h"
#include "billing/hsn_match.h"
#include "billing/billing_service.h"
#include "billing/invoice_math.h"
#include "sectors/sector_books.h"
#include "sectors/sector_service.h"
#include "services/app_services.h"
#include "state/session_settings.h"
#include "auth/local_auth_service.h"
#include "auth/password_credential.h"
#include "auth/security_settings.h"
#include "foundation/owner_message.h"
#include "devices/soundbox_service.h"
#include "payments/upi_listener_service.h"
#include "foundation/ids.h"
#include "foundation/log.h"
#include "foundation/money.h"

#include <QFutureWatcher>
#include <QLocale>
#include <QSet>
#include <QRegularExpression>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace tijorix {

namespace {

// One alert naming the items now at or below their reorder level that were
// not before (lowBefore); none when there is no such item.
std::optional<AppAlert> newLowStockAlert(const QList<Item>& items, const QSet<QString>& lowBefore) {
    // Items are matched by id, so a rename does not make one look newly low. The C locale keeps a
    // point as decimal mark whatever the system language: a stock of 2.5 kg of Rice gives "Rice:
    // 2.5 kg bacha".
    QStringList lines;
    for (const Item& i : items)
        if (i.isLowStock() && !lowBefore.contains(i.id))
            lines << i.name + QStringLiteral(": ") + QLocale::c().toString(i.stock, 'g', QLocale::FloatingPointShortest) +
                         QLatin1Char(' ') + i.unit + QStringLiteral(" bacha");
    if (lines.isEmpty()) return std::nullopt;
    AppAlert a;
    a.title = QStringLiteral("Low Stock Alert");
    a.message = lines.join(QStringLiteral(", ")) + QStringLiteral(" — reorder karein");
    a.icon = AlertIcon::warning;
    a.color = alertcolors::orange();
    a.tag = QStringLiteral("Stock");
    return a;
}

}  // namespace

AppState::AppState(AppServices& services, QObject* parent) : AppState(services, Options{}, parent) {}

// A database given in the options takes the place of the one from the services. books_ and
// sectorBooks_ receive *billing_ and *shop_ by dereferencing them here, so those two members must
// be initialised first, and must outlive them.
AppState::AppState(AppServices& services, Options options, QObject* parent)
    : QObject(parent), options_(options), services_(services), db_(options.db ? options.db : &services.db()),
      cloud_(&services.cloud()), session_(std::make_unique<SessionState>()),
      shop_(std::make_unique<ShopData>(*db_)), billing_(std::make_unique<BillingService>(*db_)),
      books_(std::make_unique<Bookkeeping>(*db_, *billing_, *shop_)),
      sectorBooks_(std::make_unique<SectorBooks>(*db_, *billing_, *shop_)) {
    // Registered so that these types can travel through queued signal connections, which have to
    // copy their arguments.
    qRegisterMetaType<tijorix::AppAlert>();
    qRegisterMetaType<tijorix::Changes>();
    // The flow gets functions instead of this object: the AI service is looked up when needed, so
    // it is not built here, and a stored voice entry comes back through finish() like the other
    // writes.
    voice_ = std::make_unique<VoiceEntryFlow>(
        *books_, [this]() -> AiService& { return aiService(); }, [this](const WriteResult& w) { finish(w); },
        [this](const AppAlert& a) { triggerAlert(a); });
    sync_ = new SyncController(
        *cloud_, *db_, *shop_, [this] { notify(Change::Session); }, [this](const AppAlert& a) { triggerAlert(a); }, this);
    // Queued, so that loading begins from the event loop, after construction is complete and the
    // creator has had a chance to connect to changed(). Qt drops the call if this object is
    // destroyed first.
    if (options_.loadOnStart)
        QMetaObject::invokeMethod(this, [this] { loadInBackground(); }, Qt::QueuedConnection);
    if (options_.autoSync) _startAutoSync();
}

// As a child object the controller would otherwise be deleted by ~QObject, which runs after the
// members of this class are gone, while it still refers to shop_.
AppState::~AppState() {
    // The controller reads the lists held; it goes first.
    delete sync_;
    sync_ = nullptr;
}

// These accessors return references into shop_ without copying, so a caller that needs the old
// values across a write or refresh has to take its own copy.
const std::optional<Business>& AppState::business() const { return shop_->business(); }
const std::optional<DashboardStats>& AppState::stats() const { return shop_->stats(); }
const SalesTrend& AppState::salesTrend() const { return shop_->salesTrend(); }
const PeriodFigures& AppState::periodFigures() const { return shop_->periodFigures(); }
const QList<LedgerEntry>& AppState::recentEntries() const { return shop_->recentEntries(); }
const QList<Customer>& AppState::customers() const { return shop_->customers(); }
const QList<Supplier>& AppState::suppliers() const { return shop_->suppliers(); }
const QList<Item>& AppState::items() const { return shop_->items(); }
const QList<Invoice>& AppState::invoices() const { return shop_->invoices(); }
const SectorRecords& AppState::sectorRecords() const { return shop_->sectorRecords(); }

// The pattern of the writes in this class: ask for the permission, do the work, then hand the
// result to finish(). If the permission or the operation throws, finish() is not reached, so the
// lists stay as they were and no change is signalled.
WriteResult AppState::runSectorOperation(const std::function<WriteResult(SectorBooks&)>& operation) {
    requirePermission(Permission::writeBooks);
    const WriteResult w = operation(*sectorBooks_);
    finish(w);
    return w;
}
bool AppState::guestMode() const { return session_->guestMode(); }
bool AppState::loggedOut() const { return session_->loggedOut(); }
bool AppState::localSession() const { return session_->localSession(); }
bool AppState::privacyMode() const { return session_->privacyMode(); }
bool AppState::syncing() const { return sync_->syncing(); }
std::optional<Timestamp> AppState::lastSyncedAt() const { return sync_->lastSyncedAt(); }
// The order of the pair is sent first, then total.
std::pair<int, int> AppState::syncProgress() const { return {sync_->progressSent(), sync_->progressTotal()}; }
std::optional<CloudBackupReport> AppState::lastBackupReport() const { return sync_->lastReport(); }


// ---- derived values ------------------------------------------------------------------

bool AppState::isLoggedIn() const {
    // Signing out outranks the other flags: even if the cloud still reports a user, for instance
    // because its sign-out failed, the answer is false.
    if (session_->loggedOut()) return false;
    return session_->guestMode() || cloud_->hasSignedInUser() || session_->localSession();
}

// Narrower than isLoggedIn(): a guest or local session is logged in there but is not authed here,
// as this asks just for a cloud account.
bool AppState::isAuthed() const { return cloud_->hasSignedInUser(); }

QList<Item> AppState::lowStockItems() const { return shop_->lowStockItems(); }

QString AppState::businessId() const { return shop_->businessId(); }

// ---- roles and team logins ------------------------------------------------------------

void AppState::readRole() { role_ = sessionRole(*db_, session_->storedUserId()); }

// The namespace has to be spelled out because this member hides the free function of the same
// name. The answer depends on role_ as last read, not on the database at this moment.
void AppState::requirePermission(Permission permission) const { tijorix::requirePermission(role_, permission); }

QList<LocalUser> AppState::teamLogins() const {
    if (!shop_->business()) return {};
    return db_->teamLogins(shop_->business()->id);
}

namespace {

// Checking, storing and id-making go through this one form of the address; if one of them used the
// raw text, differently typed forms of an address could pass as separate logins.
QString teamEmail(const QString& email) { return LocalAuthService::normalizeEmail(email); }

}  // namespace

// Returns normally when the login may be added and otherwise throws, mostly an OwnerError whose
// text is meant for the form. It writes nothing, so a form can call it before the password is
// hashed.
void AppState::checkTeamLogin(const QString& emailField, const QString& password, Role role) const {
    requirePermission(Permission::manageTeam);
    if (!shop_->business()) throw OwnerError(QStringLiteral("Pehle dukaan set up karein, phir team login jodein."));
    // Only an owner signed in with an account adds logins: a session without
    // an account turns read-only once team logins exist, and would lock the
    // owner out of the shop.
    const QString me = session_->storedUserId();
    // The account row is read afresh instead of relying on role_, since a session with no stored
    // user id can have a role without having an account.
    const std::optional<LocalUser> account = me.isEmpty() ? std::nullopt : db_->getLocalUserById(me);
    if (!account || account->role != Role::owner)
        throw OwnerError(QStringLiteral(
            "Team login jodne ke liye pehle apne owner account (email aur password) se login karein."));
    if (role == Role::owner)
        throw OwnerError(QStringLiteral("Team login ka role Staff ya CA (read) hi ho sakta hai."));
    static const QRegularExpression emailForm(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QString email = teamEmail(emailField);
    if (email.isEmpty()) throw OwnerError(QStringLiteral("Kripya team member ka email dalein."));
    if (!emailForm.match(email).hasMatch()) throw OwnerError(LocalAuthService::msgBadEmail());
    // Counted in Unicode code points, so an emoji that takes two UTF-16 units counts as one
    // character. Trimmed first because addTeamLogin() hashes the trimmed password; spaces at the
    // ends must not help to reach the minimum.
    if (password.trimmed().toUcs4().size() < LocalAuthService::kMinPasswordLength)
        throw OwnerError(LocalAuthService::msgShortPassword());
    // The built-in demo addresses are taken too, although they need not have a row in the
    // database.
    if (LocalAuthService::demoRoleFor(email) || db_->getLocalUser(email))
        throw OwnerError(QStringLiteral("Is email par pehle se ek login hai — doosra email chunein."));
}

// Takes the finished hash, not the password, so the hashing can be done apart from the database
// work. The run of x's below has just the minimum length: it satisfies the password rule, which
// cannot be repeated on a hash, while the other rules are tested for real.
LocalUser AppState::storeTeamLogin(const QString& emailField, const QString& storedCredential, Role role) {
    // The form was checked before the hash was made; the rest is checked
    // again, since the file may have changed meanwhile.
    checkTeamLogin(emailField, QString(LocalAuthService::kMinPasswordLength, QLatin1Char('x')), role);
    // Dereferencing is valid here because checkTeamLogin() has thrown if no shop is open.
    const Business& shop = *shop_->business();
    LocalUser user;
    user.email = teamEmail(emailField);
    // One id per address and role, whatever the clock says.
    user.id = QString::fromLatin1(ids::kUser) + roleName(role) + QLatin1Char('_') +
              QString::number(ids::stableHash(user.email));
    user.password = storedCredential;
    user.name = user.email.section(QLatin1Char('@'), 0, 0);
    user.shopName = shop.name;
    user.createdAt = Platform::clock().now();
    user.role = role;
    user.businessId = shop.id;
    // The lookup and the save share one transaction, so the test belongs to the same unit of work
    // as the write it guards. The id is tested as well as the address, because it is built from a
    // hash and two addresses could in principle give the same one.
    db_->inTransaction([&] {
        if (db_->getLocalUser(user.email) || db_->localUserExists(user.id))
            throw OwnerError(QStringLiteral("Is email par pehle se ek login hai — doosra email chunein."));
        db_->saveLocalUser(user);
    });
    return user;
}

LocalUser AppState::addTeamLogin(const QString& email, const QString& password, Role role) {
    // Checked before hashing, so a form that would be refused does not cost a password hash.
    // storeTeamLogin() then runs the check again.
    checkTeamLogin(email, password, role);
    return storeTeamLogin(email, credential::hash(password.trimmed()), role);
}

// Without an open shop there is no team to remove from, so the answer is false instead of an
// error. The permission is asked before that, and its refusal still throws.
bool AppState::removeTeamLogin(const QString& id) {
    requirePermission(Permission::manageTeam);
    if (!shop_->business()) return false;
    bool removed = false;
    db_->inTransaction([&] { removed = db_->removeTeamLogin(id, shop_->business()->id); });
    return removed;
}

AiService& AppState::aiService() {
    ensureAi();
    return *ai_;
}

// Built on first use, so a run that asks nothing of the AI does not create the service.
void AppState::ensureAi() {
    if (!ai_) ai_ = std::make_unique<AiService>();
}

void AppState::notify(Changes what) { Q_EMIT changed(what); }

void AppState::finish(const WriteResult& write) {
    // A sale may take items down to their reorder level: the items low before
    // it are remembered so that only the newly low ones are announced.
    const bool sale = write.invoice || (write.entry && write.entry->type == EntryType::sale);
    QSet<QString> lowBefore;
    // Has to be collected before apply() below, which brings the sold quantities into these same
    // lists. With a reorder level of 5, a sale from 6 to 4 is announced; a further one from 4 to 3
    // is not, since the item was already low.
    if (sale)
        for (const Item& i : shop_->items())
            if (i.isLowStock()) lowBefore.insert(i.id);
    // The lists are brought up to date before changed() is emitted, so a listener that reads them
    // in its slot sees the new values. apply() also says which parts changed, and just those are
    // signalled.
    notify(shop_->apply(write));
    if (!sale || !AutomationSettings().lowStockAlerts()) return;
    if (const std::optional<AppAlert> alert = newLowStockAlert(shop_->items(), lowBefore))
        // After the operation's own notice (a spoken sale announces itself once
        // it is stored), so that the banner ends on the warning.
        QMetaObject::invokeMethod(this, [this, a = *alert] { triggerAlert(a); }, Qt::QueuedConnection);
}

void AppState::activateSector(BusinessSector sector) { services_.sectors().setActiveSector(sector); }

// An id with no stored business leaves the state without a shop, and the active sector then stays
// as it was.
void AppState::loadBusiness(const QString& id) {
    shop_->setBusiness(db_->getBusiness(id));
    if (shop_->business()) activateSector(shop_->business()->sector);
}

// ---- session ----------------------------------------------------------------------------

void AppState::loadShop() {
    // Cleared first, so a retry that succeeds also removes the old error. Failures come in by two
    // ways: an exception caught below, or a read error that shop_ recorded without throwing. Both
    // end in loadError_, which keeps an unreadable file apart from an empty shop.
    loadError_ = nullptr;
    try {
        loadBusiness(session_->storedBusinessId());
        if (shop_->business()) refreshQuietly();
        loadError_ = shop_->readError();
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("AppState initial load error: ") + QString::fromUtf8(e.what()));
        loadError_ = std::current_exception();
    }
}

QString AppState::dataFilePath() const { return db_->filePath(); }

// Closes the database before reading, so the retry does not go on with the connection that failed,
// and drops the lists so that nothing from the earlier attempt remains on show.
void AppState::retryLoad() {
    db_->close();
    shop_->clear();
    loadShop();
    readRole();
    notify(Change::All);
}

bool AppState::writesStopped() const { return db_->writesStopped().has_value(); }

// Runs once per state object. The worker gets a copy of the file path and not db_, so it does not
// share this thread's connection; the watcher belongs to this object, so the verdict arrives on
// this object's thread.
void AppState::startIntegrityCheck() {
    if (integrityCheckStarted_) return;
    integrityCheckStarted_ = true;
    auto* watcher = new QFutureWatcher<QStringList>(this);
    connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher] {
        _integrityChecked(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run([path = db_->filePath()] { return DbService::checkFile(path); }));
}

void AppState::_integrityChecked(const QStringList& problems) {
    // Both flags are set below, so a verdict delivered directly also keeps a later
    // startIntegrityCheck() from running. Setting them before the early return makes a clean
    // result final as well.
    if (integrityCheckDone_) return;  // one verdict per run
    integrityCheckStarted_ = true;
    integrityCheckDone_ = true;
    integrityProblems_ = problems;
    if (problems.isEmpty()) return;
    debugLog(QStringLiteral("Data file check error: ") + problems.join(QStringLiteral("; ")));
    // Nothing more is written into a damaged file unless the owner says so.
    db_->stopWrites(QStringLiteral("writes are stopped: the file failed its check and looks corrupt (") +
                    problems.first() + QLatin1Char(')'));
    notify(Change::Session);
}

// Lifts the stop on writing but leaves integrityProblems_ and the done flag, so the findings
// remain readable and the check does not run again to stop the writes anew.
void AppState::continueDespiteDamage() {
    db_->stopWrites(std::nullopt);
    notify(Change::Session);
}

// The blocking counterpart of loadInBackground(). They share loadStarted_, so whichever comes
// first does the loading and the other returns at once. An error is logged and finishInitialLoad()
// still runs, so the window is not left waiting.
void AppState::_loadInitialState() {
    if (loadStarted_) return;
    loadStarted_ = true;
    try {
        services_.sectors().load();
        session_->load();
        loadShop();
        readRole();
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("AppState initial load error: ") + QString::fromUtf8(e.what()));
    }
    finishInitialLoad();
}

void AppState::loadInBackground() {
    if (loadStarted_) return;
    loadStarted_ = true;
    // The sectors and the session are read on this thread, before the worker starts, because the
    // stored business id from the session tells the loader which shop to read.
    try {
        services_.sectors().load();
        session_->load();
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("AppState initial load error: ") + QString::fromUtf8(e.what()));
    }
    auto* loader = new ShopLoader(this);
    connect(loader, &ShopLoader::loaded, this, [this, loader](ShopSnapshot snapshot) {
        // deleteLater() and not delete, because the loader is still in the middle of emitting the
        // signal that runs this function.
        loader->deleteLater();
        // A sign-in or set-up that came first has loaded the shop itself.
        if (initialized_) return;
        if (!snapshot.error.isEmpty()) {
            // The file could not be read on the worker: read it here once
            // more, so that the failure is kept as the load error the window
            // shows (a damaged file never looks like an empty shop).
            debugLog(QStringLiteral("AppState initial load error: ") + snapshot.error);
            loadShop();
        } else {
            // The snapshot's lists are taken over without another read. refreshQuietly() is not
            // called on this path, so the sector and the payment listener's business id, which it
            // or loadBusiness() would set, are set by hand below.
            shop_->adopt(std::move(snapshot));
            if (shop_->business()) {
                activateSector(shop_->business()->sector);
                services_.upi().setBusinessId(businessId());
            }
        }
        readRole();
        finishInitialLoad();
    });
    // The worker receives plain values: the path, the id and today's date from the program's
    // clock. Taking the date here keeps the worker's figures in line with a replaced clock.
    loader->start(db_->filePath(), session_->storedBusinessId(), Platform::clock().now().toDateTime().date());
}

void AppState::finishInitialLoad() {
    try {
        // Every payment notice is spoken by the soundbox (it stays silent when
        // switched off).
        SoundboxService& soundbox = services_.soundbox();
        // Captures the soundbox and not this object: both services belong to services_, which may
        // outlive the state. The announcer and the gate are put in place before init(), so they
        // are there when the first payment arrives.
        services_.upi().setAnnouncer([&soundbox](const UpiPaymentEvent& e) { soundbox.announcePayment(e.amount); });
        // The services may outlive this state (a test restarts them): the
        // gate asks the state only while it exists.
        services_.upi().setSimulationGate([self = QPointer<AppState>(this)] {
            // An empty text means that the simulation may go ahead, which is also the answer once
            // the state is gone. Otherwise the text is the refusal to show.
            if (!self || self->allows(Permission::writeBooks)) return QString();
            return refusalMessage(self->role(), Permission::writeBooks);
        });
        services_.upi().init([this](const UpiPaymentEvent& e) {
            AppAlert alert;
            alert.title = QStringLiteral("UPI Payment Received");
            alert.message = money::inr(e.amount, 0) + QStringLiteral(" via ") + e.appName +
                            QStringLiteral(" from ") + e.senderName;
            alert.icon = AlertIcon::payments;
            alert.color = alertcolors::green();
            alert.tag = e.appName;
            triggerAlert(alert);
            // The payment may have changed the books outside finish(), so the lists are read again
            // after the notice has been raised.
            refresh();
        });
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("AppState initial load error: ") + QString::fromUtf8(e.what()));
    }
    // Set even when the services above failed: the books can be used without payment notices, and
    // listeners waiting for the first load are told in either case.
    initialized_ = true;
    notify(Change::All);
}

// Reopens the shop whose id the session has stored. The role is read last but before the signal,
// so that listeners find both the lists and the rights up to date.
void AppState::init() {
    try {
        services_.sectors().load();
        loadBusiness(session_->storedBusinessId());
        refreshQuietly();
        readRole();
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("AppState init error: ") + QString::fromUtf8(e.what()));
    }
    notify(Change::All);
}

// Handles local sign-ins as well as guests. An empty user id reopens the stored shop. A staff or
// CA login opens the shop it was added to. An owner gets the shop already in their name, else a
// lone unclaimed one, else a new one.
void AppState::enableGuestMode(const QString& userId, const QString& shopName) {
    session_->startLocal();
    if (userId.isEmpty()) {
        init();
        return;
    }
    session_->setStoredUserId(userId);
    // Must follow the storing of the user id, which it looks up, and come before the rest:
    // signOut() leaves the read-only role behind, and the permission check in ensureBusiness()
    // would otherwise still see it.
    readRole();

    // A staff or CA login opens the shop of the owner who added it, never a
    // shop of its own.
    if (const auto member = db_->getLocalUserById(userId); member && member->role != Role::owner) {
        const std::optional<Business> shop =
            member->businessId ? db_->getBusiness(*member->businessId) : std::optional<Business>();
        if (!shop)
            throw OwnerError(QStringLiteral("Is login ki dukaan is computer par nahi mili — owner se baat karein."));
        shop_->setBusiness(shop);
        activateSector(shop->sector);
        session_->markSignedIn();
        session_->setStoredBusinessId(shop->id);
        refreshQuietly();
        notify(Change::All);
        return;
    }

    std::optional<Business> found = db_->getBusinessByOwner(userId);
    if (!found) {
        const std::optional<Business> first = db_->getBusiness();
        const int count = db_->countBusinesses();
        // A lone business may be adopted only when no other registered account
        // owns it (it was made offline, or before accounts existed); a shop of
        // another account is never handed to a new sign-in.
        const bool ownedByAnotherAccount = first && first->ownerId != userId &&
                                           db_->localUserExists(first->ownerId);
        // With no business, with several, or with one belonging to another account, a new shop is
        // made. A single shop whose owner is "local_user", with no account of that id, is taken
        // over instead. The new id is built from the user id, so the same account arrives at the
        // same shop id again.
        if (!first || count != 1 || ownedByAnotherAccount) {
            BusinessDetails d;
            d.name = shopName;
            d.ownerId = userId;
            d.businessId = QString::fromLatin1(ids::kBusiness) + userId;
            ensureBusiness(d);
            return;
        }
        // The owner is changed and saved, so the next sign-in finds the shop by its owner and does
        // not come through this branch.
        found = first->copyWith(userId);
        db_->saveBusiness(*found);
    }
    shop_->setBusiness(found);
    activateSector(found->sector);
    session_->setStoredBusinessId(found->id);
    refreshQuietly();
    notify(Change::All);
}

Business AppState::ensureBusiness(const BusinessDetails& d) {
    // The owner is the one given, else the signed-in user, else the fixed "local_user".
    QString owner = d.ownerId.value_or(QString());
    if (owner.isEmpty()) owner = session_->storedUserId();
    if (owner.isEmpty()) owner = QStringLiteral("local_user");

    // Without an explicit id the open shop is the one saved, so this edits it and does not add a
    // second. With no shop open the id is a hash of the owner, which gives the same id for the
    // same owner.
    QString id = d.businessId.value_or(QString());
    if (id.isEmpty() && shop_->business()) id = shop_->business()->id;
    if (id.isEmpty()) id = QString::fromLatin1(ids::kBusiness) + QString::number(ids::stableHash(owner));

    // Built from nothing and saved whole: an optional field missing from the details is stored as
    // missing, not kept from the earlier row. A caller changing one field has to pass the full
    // profile.
    Business b;
    b.id = id;
    b.ownerId = owner;
    // A guest sign-in without a shop name still needs a named business row.
    b.name = d.name.trimmed().isEmpty() ? QStringLiteral("My Business") : d.name;
    b.gstin = d.gstin;
    b.address = d.address;
    b.phone = d.phone;
    b.upiId = d.upiId;
    b.sector = d.sector;
    b.city = d.city;
    b.pinCode = d.pinCode;
    b.fssaiNo = d.fssaiNo;
    // The shop's own state decides CGST/SGST against IGST on every bill, so it
    // is taken from what the owner gave (or the GSTIN) rather than assumed.
    b.stateCode = QStringLiteral("27");
    // A known code from the details wins, then one taken from a valid GSTIN, and the preset value
    // stays only if both fail. An unknown code in the details is passed over, not refused: with a
    // GSTIN beginning 29 the result is 29, provided that code is known.
    if (d.stateCode && invoicemath::isKnownStateCode(*d.stateCode))
        b.stateCode = *d.stateCode;
    else if (const auto fromGstin = stateCodeFromGstin(d.gstin.value_or(QString())))
        b.stateCode = *fromGstin;
    b.email = std::nullopt;
    // Worked out before setBusiness() below, after which the open shop would have this id in every
    // case and a new shop would look like an edit.
    const bool sameBusiness = shop_->business() && shop_->business()->id == b.id;
    // Saving the open shop again is a change of its profile; a sign-in that
    // makes a new account's own shop is not.
    if (sameBusiness) requirePermission(Permission::changeSettings);
    db_->saveBusiness(b);
    shop_->setBusiness(b);
    activateSector(b.sector);

    session_->markSignedIn();
    session_->setStoredBusinessId(id);
    // What the refresh found changed is joined with the profile change into one signal, so
    // listeners update once. A different shop means that everything on show is out of date, hence
    // Change::All.
    const Changes read = refreshQuietly();
    // The same business saved again changes only its profile.
    notify(sameBusiness ? (Changes(Change::Business) | read) : Changes(Change::All));
    return b;
}

// Replaces the data if the file already holds a business, and otherwise writes straight into the
// empty file. The returned text comes from replaceInto() and is empty in the second case. The
// session is changed after the writing, so a restore that throws leaves the open shop and the
// stored id as they were.
QString AppState::restoreBackup(const BackupContents& backup) {
    requirePermission(Permission::changeSettings);
    QString kept;
    if (db_->countBusinesses() > 0)
        kept = BackupRestore::replaceInto(*db_, backup, Platform::clock().now());
    else
        BackupRestore::writeInto(*db_, backup);
    session_->markSignedIn();
    session_->setStoredBusinessId(backup.business.id);
    loadBusiness(backup.business.id);
    refreshQuietly();
    notify(Change::All);
    return kept;
}

std::optional<QString> AppState::stateCodeFromGstin(const QString& gstin) {
    // The form is two digits, five letters, four digits, a letter, an entity character other than
    // 0, a Z and a check character, 15 in total. "29ABCDE1234F1Z5" fits and gives "29". The check
    // character is tested for its kind, not calculated.
    static const QRegularExpression form(QStringLiteral("^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z][1-9A-Z]Z[0-9A-Z]$"));
    const QString g = gstin.trimmed().toUpper();
    if (!form.match(g).hasMatch()) return std::nullopt;
    const QString code = g.left(2);
    if (!invoicemath::isKnownStateCode(code)) return std::nullopt;
    return code;
}

void AppState::signOut() {
    shop_->clear();
    session_->signOut();
    // Nobody is signed in: nothing is written until a sign-in reads the
    // login's role again. (The file is not read here: signing out follows
    // the deletion of the shop, and must not make the file anew.)
    role_ = Role::ca;
    // The local session has already ended, so a failing cloud sign-out must not escape from here:
    // it would keep the signal below from telling listeners about it.
    try {
        cloud_->signOut();
    } catch (...) {
    }
    notify(Change::All);
}

// Reads the lists again and returns what changed without emitting anything, so that callers such
// as ensureBusiness() can add their own changes and signal once. refresh() is the version that
// signals.
Changes AppState::refreshQuietly() {
    const QString bid = businessId();
    services_.upi().setBusinessId(shop_->business() ? std::optional<QString>(bid) : std::nullopt);
    // A shop opened only for reading (a command that only prints) is left
    // exactly as it is.
    if (db_->access() == DbService::Access::ReadWrite && !db_->writesStopped()) {
        // Comes before the lists are read, so that entries adopted here appear in them at once. A
        // failure is logged and the refresh goes on, since showing the books does not depend on
        // it.
        try {
            db_->adoptOrphanEntries(bid);
        } catch (const std::exception& e) {
            debugLog(QStringLiteral("adoptOrphanEntries error: ") + QString::fromUtf8(e.what()));
        }
    }
    return shop_->refresh();
}

void AppState::refresh() { notify(refreshQuietly()); }

// ---- bookkeeping --------------------------------------------------------------------------

LedgerEntry AppState::addManual(EntryType type, const std::optional<QString>& description,
                                const std::optional<QString>& category, double amount,
                                const std::optional<QString>& customerId,
                                const std::optional<QString>& supplierId) {
    requirePermission(Permission::writeBooks);
    const WriteResult w = books_->addManual(type, description, category, amount, customerId, supplierId);
    finish(w);
    // The entry is dereferenced unchecked, here as in recordSupplierPayment(), so the bookkeeping
    // must either throw or fill it in. saveInvoice() relies on the invoice in the same way.
    return *w.entry;
}

// Asks for no permission itself because addManual() does so before writing.
LedgerEntry AppState::recordCustomerPayment(const QString& customerId, double amount) {
    return addManual(EntryType::paymentReceived, QStringLiteral("Customer Payment Received"),
                     QStringLiteral("payment_in"), amount, customerId);
}

LedgerEntry AppState::recordSupplierPayment(const Supplier& supplier, double amount) {
    requirePermission(Permission::writeBooks);
    const WriteResult w = books_->recordSupplierPayment(supplier, amount);
    finish(w);
    return *w.entry;
}

std::optional<Item> AppState::findItemExact(const QString& name) const { return shop_->findItemExact(name); }

std::optional<Item> AppState::findItemLoose(const QString& name) const { return shop_->findItemLoose(name); }

bool AppState::commitEntry(const DraftEntry& draft, const std::optional<QString>& customerId) {
    requirePermission(Permission::writeBooks);
    // finish() is not called here: the flow was given it as a callback in the constructor, and a
    // second call would apply the same write to the lists twice.
    return voice_->commit(draft, customerId);
}

// No permission is asked for a draft; it is asked in commitEntry(), when the entry is to be
// stored.
void AppState::draftFromVoice(const QString& text, std::function<void(std::optional<DraftEntry>)> done) {
    voice_->draftFromVoice(text, std::move(done));
}

Invoice AppState::saveInvoice(const Invoice& invoice, const InvoiceLines& lines) {
    requirePermission(Permission::writeBooks);
    const WriteResult w = books_->saveInvoice(invoice, lines);
    finish(w);
    return *w.invoice;
}

StoredInvoice AppState::issueInvoice(const Bill& bill) {
    requirePermission(Permission::writeBooks);
    StoredInvoice issued;
    // The stored invoice comes back through `issued`, while the WriteResult carries what finish()
    // needs to update the lists and look for items that have run low.
    const WriteResult w = books_->issueInvoice(bill, issued);
    finish(w);
    return issued;
}

QString AppState::nextInvoiceNo() { return db_->nextInvoiceNo(businessId()); }

void AppState::saveCustomer(const Customer& c) {
    requirePermission(Permission::writeBooks);
    finish(books_->saveCustomer(c));
}

void AppState::saveSupplier(const Supplier& s) {
    requirePermission(Permission::writeBooks);
    finish(books_->saveSupplier(s));
}

void AppState::saveItem(const Item& i) {
    requirePermission(Permission::writeBooks);
    finish(books_->saveItem(i));
}

void AppState::deleteItem(const QString& id) {
    // Deleting asks for its own permission, so a role may be allowed to write the books and still
    // be refused here.
    requirePermission(Permission::deleteRecords);
    finish(books_->deleteItem(id));
}

void AppState::stepItemStock(const QString& id, double delta) {
    requirePermission(Permission::writeBooks);
    finish(books_->stepItemStock(id, delta));
}

Item AppState::saveItemFromHsn(const HsnMatch& match, const QString& name) {
    requirePermission(Permission::writeBooks);
    Item saved;
    // The argument is evaluated first, so `saved` has been filled in by the time finish() signals
    // the change.
    finish(books_->saveItemFromHsn(match, name, saved));
    return saved;
}

// ---- stock count -----------------------------------------------------------------------------

QList<StockUpdate> AppState::parseStockCount(const QString& text) const {
    // Turns a spoken count into proposals matched against the items held, and stores nothing, so
    // it asks for no permission. The owner's list can be shown first and then passed to
    // applyStockCount().
    QList<StockUpdate> out;
    for (const StockVoicePart& part : StockVoiceParser::parseParts(text)) {
        StockUpdate u = StockUpdate::fromPart(part);
        u.matchedItem = shop_->matchSpokenItem(part.name);
        out << u;
    }
    return out;
}

QList<Item> AppState::applyStockCount(const QList<StockUpdate>& updates) {
    requirePermission(Permission::writeBooks);
    QList<Item> applied;
    const WriteResult w = books_->applyStockCount(updates, applied);
    // `applied` holds the items whose count was stored. If it is empty there is nothing to bring
    // into the lists, and listeners are spared a signal.
    if (!applied.isEmpty()) finish(w);
    return applied;
}

// ---- cloud and notices ----------------------------------------------------------------------

void AppState::triggerAlert(const AppAlert& alert) { Q_EMIT alertRaised(alert); }

void AppState::_startAutoSync() { sync_->startTimer(); }

void AppState::_autoSyncTick() { sync_->tick(); }

void AppState::syncWithCloud(bool notifyUser, std::function<void(bool)> done) {
    sync_->syncWithCloud(notifyUser, std::move(done));
}

}  // namespace tijorix
