#pragma once

#include "db/db_error.h"
#include "db/invoice_repository.h"
#include "db/write_mode.h"
#include "records/business.h"
#include "records/invoice.h"
#include "records/item.h"
#include "records/ledger_entry.h"
#include "records/local_user.h"
#include "records/notices.h"
#include "records/party.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace tijorix {

class SqliteConnection;
class BusinessRepository;
class PartyRepository;
class ItemRepository;
class LedgerRepository;
class InvoiceRepository;
class LocalUserRepository;
class SectorRepository;

// Owns the one SQLite file "tijorix_offline.db" in the documents folder and
// every SQL statement of the app, kept in one repository per record kind.
// Opens lazily, creates the schema or brings it up step by step (the number
// of the last step in user_version, see migrations.h).
//
// One DbService holds one connection and is used from one thread; work on
// another thread (backups, statements) makes a DbService of its own for the
// same file. WAL lets readers run beside the writer.
//
// Every failure of the SQLite layer is thrown as DbError carrying SQLite's
// message; a file that is not a database, is corrupt or is read-only is never
// overwritten or deleted. An empty (zero-byte) file is refused too: a new
// database is made only where there was no file, built under a temporary
// name and moved into place when complete, so an empty or half-made file at
// the real name is never one of ours. Opened for reading only, the service
// writes nothing at all to an existing file (no journal switch, no
// migration). Writes are durable once they return: the journal is
// WAL with synchronous=FULL, so a committed change survives a killed process
// or a power cut.
class DbService {
public:
    static constexpr int kSchemaVersion = 15;  // migrations::kLatestVersion
    static QString fileName() { return QStringLiteral("tijorix_offline.db"); }


    enum class Access { ReadWrite, ReadOnly };

    // filePath empty: the documents folder + "/tijorix_offline.db", resolved on first use.
    explicit DbService(QString filePath = {});

    // How the next opening opens the file. ReadOnly: an existing file is
    // opened read-only and must be at this build's schema (an older one is
    // refused, since bringing it up is a write); a missing file is created as
    // usual. Takes effect at the next opening.
    void setAccess(Access access) { access_ = access; }
    Access access() const { return access_; }

    // Stops all writes to the file (while a reason is set), now and at every
    // later opening: a write then fails with DbError carrying the reason.
    // For a file that failed its check until the owner restores it or
    // chooses to go on. None: writes go through again.
    void stopWrites(const std::optional<QString>& reason);
    const std::optional<QString>& writesStopped() const { return writesStopped_; }

    // PRAGMA quick_check of the file at `path` on a read-only connection of
    // its own (any thread): the problems found, empty when the file is sound.
    // A file that cannot be opened or read is one problem (SQLite's message);
    // no file at all is none.
    static QStringList checkFile(const QString& path);
    ~DbService();
    DbService(const DbService&) = delete;
    DbService& operator=(const DbService&) = delete;

    // Opens, creates and migrates the file unless it is open already.
    void open();
    // The open connection (opened on first use), for code that runs its own
    // statements on the service's connection: tests and tools.
    SqliteConnection& connection();
    QString filePath() const;
    bool isOpen() const { return open_ != nullptr; }
    // Closes the connection, forgets it and deletes the file (with its WAL
    // side files). The next use creates a fresh file.
    void wipeAll();
    // Closes the connection without touching the file.
    void close();

    // Businesses
    std::optional<Business> getBusiness(const QString& businessId = {});
    std::optional<Business> getBusinessByOwner(const QString& ownerId);
    int countBusinesses();
    void saveBusiness(const Business& business);

    // Parties and items, ordered by name
    QList<Customer> getCustomers(const QString& businessId);

    // How often the customers, suppliers, items, entries and invoices tables
    // have been written, counted by triggers whoever writes; with the number
    // of the connection they were read on, so a reopened or replaced file never matches an
    // earlier reading. Equal readings: the table is unchanged since.
    struct ListVersions {
        quint64 connection = 0;
        qint64 customers = -1;
        qint64 suppliers = -1;
        qint64 items = -1;
        qint64 entries = -1;
        qint64 invoices = -1;
        qint64 sectors = -1;  // every table of the sector counters
        bool operator==(const ListVersions&) const = default;
    };
    ListVersions listVersions();
    QList<Supplier> getSuppliers(const QString& businessId);
    QList<Item> getItems(const QString& businessId);
    // One record by id, or none.
    std::optional<Customer> getCustomer(const QString& id);
    std::optional<Supplier> getSupplier(const QString& id);
    std::optional<Item> getItem(const QString& id);
    // add: a new record, inserted (an id already stored is a DbError, never
    // a replacement). save: a deliberate re-save by id, replacing the row.
    void addCustomer(const Customer& c);
    void addSupplier(const Supplier& s);
    void addItem(const Item& i);
    void saveCustomer(const Customer& c);
    void saveSupplier(const Supplier& s);
    void saveItem(const Item& i);
    void deleteItem(const QString& id);
    void adjustCustomerBalance(const QString& id, double delta);
    void adjustSupplierBalance(const QString& id, double delta);
    // Stock never goes below zero through this operation.
    void adjustItemStock(const QString& id, double delta);
    // stock = clamp(stock + delta, 0, 999999) in one statement; returns the
    // stored stock (std::invalid_argument when no item has the id).
    double stepItemStock(const QString& id, double delta);
    // The id of the business's item a bill line's name names, if any
    // (ItemRepository::idByName).
    std::optional<QString> findItemIdByName(const QString& businessId, const QString& name);
    // A counted stock replaces the stored one (clamped 0..999999); the unit
    // changes only when one is given.
    void setCountedStock(const QString& id, double stock, const std::optional<QString>& unit);

    // Ledger
    // A new entry: inserted, an id already stored is a DbError.
    void addEntry(const LedgerEntry& entry);
    // The entry of an invoice saved again: replaced by id.
    void saveEntry(const LedgerEntry& entry);
    QList<LedgerEntry> getRecentEntries(const QString& businessId, int limit = 100);
    void adoptOrphanEntries(const QString& businessId);
    DashboardStats getStats(const QString& businessId);
    // Sales per day from `from` to `today` and per hour of `today`, summed in
    // SQL over the entries' local times.
    SalesTrend getSalesTrend(const QString& businessId, const QDate& from, const QDate& today);

    // Invoices
    QList<Invoice> getInvoices(const QString& businessId, int limit = 100);
    std::optional<Invoice> getInvoice(const QString& invoiceId);
    InvoiceLines getInvoiceItems(const QString& invoiceId);
    // Header and lines in one transaction; a failure leaves nothing changed.
    // addInvoice: a new invoice (an id already stored is a DbError);
    // saveInvoice: a deliberate re-save by id.
    void addInvoice(const Invoice& invoice, const InvoiceLines& lines);
    void saveInvoice(const Invoice& invoice, const InvoiceLines& lines);
    // "25-26/0013": the highest sequence number of the current financial year,
    // compared as a number, plus one, at least four digits. One index seek
    // whatever the length of the history.
    QString nextInvoiceNo(const QString& businessId);
    // Invoice numbers held by more than one invoice of the same business, by
    // business and number. Always empty unless the file held duplicates
    // before numbers were made unique (then the unique index is left out and
    // these are kept as they are, for the owner to sort out); a new invoice
    // can never take a number that is already used.
    QList<InvoiceNumberUse> duplicateInvoiceNumbers();

    // Local accounts (e-mail compared trimmed and lower-cased)
    std::optional<LocalUser> getLocalUser(const QString& email);
    // Every account whose e-mail matches, in storage order.
    QList<LocalUser> getLocalUsers(const QString& email);
    std::optional<LocalUser> getLatestLocalUser();
    int countLocalUsers();
    // Whether a local account with this id exists.
    bool localUserExists(const QString& id);
    // Replaces the stored credential of the account with this id.
    void updateLocalUserPassword(const QString& id, const QString& storedCredential);
    // Inserts a new account, or updates password, name, shop name and creation
    // time of the existing one with that e-mail (its id and e-mail stay).
    void saveLocalUser(const LocalUser& user);
    std::optional<LocalUser> getLocalUserById(const QString& id);
    // The staff and CA logins that open this business, oldest first.
    QList<LocalUser> teamLogins(const QString& businessId);
    // Staff and CA logins of every business in the file.
    int countTeamLogins();
    // Removes a staff or CA login of this business (an owner's account is
    // never removed here); whether there was one.
    bool removeTeamLogin(const QString& id, const QString& businessId);

    // The sector counters' tables (tickets, batches, patients, job cards ...).
    SectorRepository& sectors();

    // Runs work inside one transaction (a savepoint when one is already open):
    // everything it wrote is kept when it returns, nothing when it throws.
    void inTransaction(const std::function<void()>& work);

    // Internal migrations, public for tests.
    void _ensureSectorColumn();
    void _ensureTables();

private:
    struct Open;
    void storeInvoice(const Invoice& invoice, const InvoiceLines& lines, WriteMode mode);
    Open& opened();
    void openConnection();
    [[noreturn]] void fail(const QString& operation, const QString& message);

    void createFile(const QString& path);

    QString configuredPath_;
    QString resolvedPath_;
    Access access_ = Access::ReadWrite;
    std::optional<QString> writesStopped_;
    quint64 connectionSerial_ = 0;  // a new number for every opening
    std::unique_ptr<Open> open_;
};

}  // namespace tijorix
