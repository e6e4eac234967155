#pragma once

#include "auth/role.h"
#include "cloud/cloud_document.h"
#include "billing/billing_service.h"
#include "db/db_service.h"
#include "records/business.h"
#include "records/invoice.h"
#include "inventory/stock_update.h"
#include "records/item.h"
#include "records/local_user.h"
#include "records/ledger_entry.h"
#include "records/notices.h"
#include "records/party.h"
#include "foundation/timestamp.h"
#include "state/change_set.h"
#include "sectors/sector_models.h"
#include "state/write_result.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace tijorix {

struct BackupContents;

class AiService;
class AppServices;
class BillingService;
class Bookkeeping;
class CloudSync;
class DbService;
class SectorBooks;
class ShopData;
struct PeriodFigures;
class SessionState;
class SyncController;
class VoiceEntryFlow;
struct DraftEntry;
struct HsnMatch;
struct WriteResult;

// The one object through which screens (and the command line) see and change
// the shop's data: a thin front over the session flags (SessionState), the
// active business's cached lists (ShopData), the bookkeeping operations
// (Bookkeeping, one transaction each), the spoken-entry flow
// (VoiceEntryFlow) and the cloud backup (SyncController).
//
// Every operation announces once, after it is committed, which lists it
// changed (changed()); the lists follow the write in place.
//
// Bookkeeping operations throw DbError when the database fails and then
// leave the file and the lists as they were; refresh() and init() keep the
// previous lists when a read fails. A failed read of the initial load is
// kept as loadError(): the screens show it (and the command line fails with
// it) instead of an empty shop.
class AppState : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool loadOnStart = true;  // start loadInBackground() on construction
        bool autoSync = true;     // start the 90-second backup timer
        DbService* db = nullptr;  // the database; none: the services' own
    };
    static constexpr int kAutoSyncSeconds = 90;

    explicit AppState(AppServices& services, QObject* parent = nullptr);
    AppState(AppServices& services, Options options, QObject* parent = nullptr);
    ~AppState() override;

    // ---- what screens read ---------------------------------------------------
    const std::optional<Business>& business() const;
    const std::optional<DashboardStats>& stats() const;
    // Sales per day over the last 30 days (and the whole month) and per hour
    // of today, for the dashboard chart.
    const SalesTrend& salesTrend() const;
    // Today, this month, the same days of last month, and the invoice counts
    // and sums, all summed in SQL (never from the lists held in memory).
    const PeriodFigures& periodFigures() const;
    const QList<LedgerEntry>& recentEntries() const;
    const QList<Customer>& customers() const;
    const QList<Supplier>& suppliers() const;
    const QList<Item>& items() const;
    const QList<Invoice>& invoices() const;
    // The sector counters' records of the active business.
    const SectorRecords& sectorRecords() const;
    bool guestMode() const;
    bool loggedOut() const;
    bool initialized() const { return initialized_; }
    bool localSession() const;
    bool privacyMode() const;
    bool syncing() const;
    std::optional<Timestamp> lastSyncedAt() const;
    // Documents sent and the total of the running backup ({0, 0} when none).
    std::pair<int, int> syncProgress() const;
    // The outcome of the last backup of this run of the program.
    std::optional<CloudBackupReport> lastBackupReport() const;

    // ---- who is signed in ---------------------------------------------------------
    // The signed-in login's role (sessionRole()): every write below checks it
    // and, when the role lacks the permission, throws OwnerError with the
    // reason and writes nothing.
    Role role() const { return role_; }
    bool allows(Permission permission) const { return tijorix::allows(role_, permission); }
    // Throws OwnerError when the signed-in role lacks the permission.
    void requirePermission(Permission permission) const;

    // ---- team logins (owner only) -------------------------------------------------
    // The staff and CA logins of the active business, oldest first.
    QList<LocalUser> teamLogins() const;
    // Adds a login on this computer that opens the active business with the
    // role (staff or CA): e-mail trimmed and lower-cased, in the usual form,
    // not taken by another account or a demo role; password of at least
    // LocalAuthService::kMinPasswordLength characters, stored hashed.
    // Throws OwnerError for a refused form or role, DbError when the file
    // fails; nothing is stored then. Nothing is sent anywhere.
    LocalUser addTeamLogin(const QString& email, const QString& password, Role role);
    // The same in two steps, so that a screen can make the slow password hash
    // off the GUI thread: the checks of the form (throws OwnerError), then
    // the store of the login with its hashed credential (checks again).
    void checkTeamLogin(const QString& email, const QString& password, Role role) const;
    LocalUser storeTeamLogin(const QString& email, const QString& storedCredential, Role role);
    // Removes a staff or CA login of the active business; false when there
    // was none with this id.
    bool removeTeamLogin(const QString& id);

    bool isLoggedIn() const;
    bool isAuthed() const;
    QList<Item> lowStockItems() const;
    // The active business's id, or "my_business" when none is loaded.
    QString businessId() const;

    // ---- the data file ----------------------------------------------------------
    // Why the shop could not be read at the initial load (a damaged page, an
    // unreadable table, a file that is not a database); none when it was.
    std::exception_ptr loadError() const { return loadError_; }
    QString dataFilePath() const;
    // Closes the file and reads the shop again (after the owner put a backup
    // in place); the outcome is loadError() again.
    void retryLoad();
    // Runs PRAGMA quick_check of the file on a worker thread, once. Problems
    // found stop every write to the file (integrityProblems()) until the
    // owner restores a backup or continueDespiteDamage().
    void startIntegrityCheck();
    bool integrityCheckDone() const { return integrityCheckDone_; }
    const QStringList& integrityProblems() const { return integrityProblems_; }
    // Whether writes are stopped because the file failed its check.
    bool writesStopped() const;
    // The owner's explicit choice to go on writing to a file that failed its
    // check.
    void continueDespiteDamage();
    // Test hook: what the background check found, as if it had just finished.
    void _integrityChecked(const QStringList& problems);

    // ---- session ---------------------------------------------------------------
    // The initial load, all of it on this thread: the sector catalogue, the
    // session flags, the stored business and its lists; then the UPI
    // listener. initialized() is true and changed(All) announced after it.
    void _loadInitialState();
    // The same load with the business and its lists read on a worker thread
    // (ShopLoader), so that the window paints and stays responsive while a
    // large shop is read: initialized() turns true, and changed(All) is
    // announced, when they have arrived. What this thread does meanwhile is
    // read the preferences.
    void loadInBackground();
    void init();
    void enableGuestMode(const QString& userId = {}, const QString& shopName = {});

    struct BusinessDetails {
        QString name;
        std::optional<QString> businessId;
        std::optional<QString> ownerId;
        std::optional<QString> gstin;
        std::optional<QString> address;
        std::optional<QString> phone;
        std::optional<QString> upiId;
        BusinessSector sector = BusinessSector::retail;
        // GST state code of the shop. Absent: the first two digits of a valid
        // GSTIN, else "27".
        std::optional<QString> stateCode;
        // Stored as given: a caller that edits the profile passes the current
        // values on, or they are cleared.
        std::optional<QString> city;
        std::optional<QString> pinCode;
        std::optional<QString> fssaiNo;
    };
    // The state code a GSTIN names ("29" for 29ABCDE1234F1Z5), when the GSTIN
    // has the 15-character form and names a known state.
    static std::optional<QString> stateCodeFromGstin(const QString& gstin);
    Business ensureBusiness(const BusinessDetails& details);
    // Reads a checked full backup back (see BackupRestore) and opens its shop.
    // With no shop in the file the records are written into it; otherwise the
    // shop is replaced, a copy of the current file kept first (its path is
    // returned; empty when nothing was replaced). Throws BackupFileError or
    // DbError with nothing changed.
    QString restoreBackup(const BackupContents& backup);
    void signOut();
    void refresh();

    // ---- bookkeeping -------------------------------------------------------------
    LedgerEntry addManual(EntryType type, const std::optional<QString>& description,
                          const std::optional<QString>& category, double amount,
                          const std::optional<QString>& customerId = std::nullopt,
                          const std::optional<QString>& supplierId = std::nullopt);
    LedgerEntry recordCustomerPayment(const QString& customerId, double amount);
    LedgerEntry recordSupplierPayment(const Supplier& supplier, double amount);
    // A reviewed draft into the books (one transaction). Throws OwnerError or
    // DbError with nothing written; false when there was nothing to write (a
    // stock update naming no stored item).
    bool commitEntry(const DraftEntry& draft, const std::optional<QString>& customerId = std::nullopt);
    // None for blank text, else the AI service's draft of the sentence.
    void draftFromVoice(const QString& text, std::function<void(std::optional<DraftEntry>)> done);
    Invoice saveInvoice(const Invoice& invoice, const InvoiceLines& lines);
    // Issues the bill as an invoice of the active business: its number is
    // taken in the transaction that stores it (billing/billing_service.h).
    StoredInvoice issueInvoice(const Bill& bill);
    QString nextInvoiceNo();
    void saveCustomer(const Customer& c);
    void saveSupplier(const Supplier& s);
    void saveItem(const Item& i);
    void deleteItem(const QString& id);
    // Adds delta to the item's stored stock, kept within 0 to 999999, as one
    // change of the stock alone: steps tapped before the list caught up each
    // apply to the stock as stored. The listed item then shows the stored
    // value. Throws DbError, or std::invalid_argument for an unknown id.
    void stepItemStock(const QString& id, double delta);
    Item saveItemFromHsn(const HsnMatch& match, const QString& name);

    // ---- sector counters -------------------------------------------------------------
    // Runs one operation of the sector counters (a ticket, a medicine sale,
    // an OPD fee, a job delivery ...; see SectorBooks): one transaction, then
    // the lists follow and changed() names what it wrote. Throws what the
    // operation throws (OwnerError, DbError) with nothing written.
    WriteResult runSectorOperation(const std::function<WriteResult(SectorBooks&)>& operation);
    // The same operations' checks and bill arithmetic, without writing.
    const SectorBooks& sectorBooks() const { return *sectorBooks_; }

    // ---- stock count ---------------------------------------------------------------
    // The lines of a spoken or typed count (StockVoiceParser), each paired
    // with the item it names (ShopData::matchSpokenItem); nothing written.
    QList<StockUpdate> parseStockCount(const QString& text) const;
    // Sets each counted item's stock (and its unit, when one was spoken) and
    // makes the items not stored yet, in one transaction announced once. A
    // later line for the same item wins. Returns the items as stored.
    QList<Item> applyStockCount(const QList<StockUpdate>& updates);

    // ---- cloud and notices -------------------------------------------------------
    void syncWithCloud(bool notify = true, std::function<void(bool)> done = {});
    void triggerAlert(const AppAlert& alert);
    // One tick of the 90-second backup timer: syncs quietly when a business is
    // active, a cloud user is signed in and no sync is running.
    void _autoSyncTick();

    AiService& aiService();
    // Item lookups used by spoken entries.
    std::optional<Item> findItemExact(const QString& name) const;
    std::optional<Item> findItemLoose(const QString& name) const;

Q_SIGNALS:
    // Once per operation, with the lists it changed.
    void changed(tijorix::Changes what);
    void alertRaised(const tijorix::AppAlert& alert);

private:
    void _startAutoSync();
    void activateSector(BusinessSector sector);
    void loadBusiness(const QString& id);
    // The end of either initial load: the UPI listener, initialized(), the
    // announcement.
    void finishInitialLoad();
    // Reads the stored business and its lists; a failure becomes loadError_.
    void loadShop();
    void notify(Changes what = Change::All);
    // Follows a committed operation in memory, then announces it.
    void finish(const WriteResult& write);
    // refresh() without the announcement: returns what it read.
    Changes refreshQuietly();
    void ensureAi();
    // Reads the role of the stored session's login again.
    void readRole();

    Options options_;
    AppServices& services_;
    DbService* db_;
    CloudSync* cloud_;
    std::unique_ptr<AiService> ai_;
    std::unique_ptr<SessionState> session_;
    std::unique_ptr<ShopData> shop_;
    std::unique_ptr<BillingService> billing_;
    std::unique_ptr<Bookkeeping> books_;
    std::unique_ptr<SectorBooks> sectorBooks_;
    std::unique_ptr<VoiceEntryFlow> voice_;
    SyncController* sync_ = nullptr;
    Role role_ = Role::owner;
    bool initialized_ = false;
    bool loadStarted_ = false;
    std::exception_ptr loadError_;
    bool integrityCheckStarted_ = false;
    bool integrityCheckDone_ = false;
    QStringList integrityProblems_;
};

}  // namespace tijorix

Q_DECLARE_METATYPE(tijorix::AppAlert)
