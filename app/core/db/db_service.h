#pragma once

#include "db/db_error.h"
#include "records/business.h"
#include "records/invoice.h"
#include "records/item.h"
#include "records/ledger_entry.h"
#include "records/local_user.h"
#include "records/notices.h"
#include "records/party.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <functional>
#include <memory>
#include <optional>

class QSqlQuery;

namespace tijorix {

// Owns the one SQLite file "tijorix_offline.db" in the documents folder and
// every SQL statement of the app. Opens lazily, creates or migrates the schema
// (version 2 in user_version), and runs on the caller's (UI) thread.
//
// Every failure of the SQLite layer is thrown as DbError carrying SQLite's
// message; a file that is not a database, is corrupt or is read-only is never
// overwritten or deleted. Writes are durable once they return: the journal is
// WAL with synchronous=FULL, so a committed change survives a killed process
// or a power cut.
class DbService {
public:
    static constexpr int kSchemaVersion = 2;
    static QString fileName() { return QStringLiteral("tijorix_offline.db"); }


    // filePath empty: the documents folder + "/tijorix_offline.db", resolved on first use.
    explicit DbService(QString filePath = {});
    ~DbService();
    DbService(const DbService&) = delete;
    DbService& operator=(const DbService&) = delete;

    // The open connection; opens, creates and migrates on first use.
    QSqlDatabase& database();
    QString filePath() const;
    bool isOpen() const { return open_; }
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

    // How often the customers, suppliers and items tables have been written,
    // counted by triggers whoever writes; with the number of the connection
    // they were read on, so a reopened or replaced file never matches an
    // earlier reading. Equal readings: the table is unchanged since.
    struct ListVersions {
        quint64 connection = 0;
        qint64 customers = -1;
        qint64 suppliers = -1;
        qint64 items = -1;
        bool operator==(const ListVersions&) const = default;
    };
    ListVersions listVersions();
    QList<Supplier> getSuppliers(const QString& businessId);
    QList<Item> getItems(const QString& businessId);
    void saveCustomer(const Customer& c);
    void saveSupplier(const Supplier& s);
    void saveItem(const Item& i);
    void deleteItem(const QString& id);
    void adjustCustomerBalance(const QString& id, double delta);
    void adjustSupplierBalance(const QString& id, double delta);
    // Stock never goes below zero through this operation.
    void adjustItemStock(const QString& id, double delta);

    // Ledger
    void addEntry(const LedgerEntry& entry);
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
    void saveInvoice(const Invoice& invoice, const InvoiceLines& lines);
    // "25-26/0013": the highest sequence number of the current financial year,
    // compared as a number, plus one, at least four digits.
    QString nextInvoiceNo(const QString& businessId);

    // Local accounts (e-mail compared trimmed and lower-cased)
    std::optional<LocalUser> getLocalUser(const QString& email);
    std::optional<LocalUser> getLatestLocalUser();
    int countLocalUsers();
    // Whether a local account with this id exists.
    bool localUserExists(const QString& id);
    // The account whose stored credential verifies the password. A credential
    // in an older form is re-stored in the current form on success.
    std::optional<LocalUser> authenticateLocalUser(const QString& email, const QString& password);
    // Inserts a new account, or updates password, name, shop name and creation
    // time of the existing one with that e-mail (its id and e-mail stay).
    void saveLocalUser(const LocalUser& user);

    // Runs work inside one transaction (a savepoint when one is already open):
    // everything it wrote is kept when it returns, nothing when it throws.
    void inTransaction(const std::function<void()>& work);

    // Internal migrations, public for tests.
    void _ensureSectorColumn();
    void _ensureTables();

private:
    QSqlQuery& prepared(const QString& sql);
    QSqlQuery& run(const QString& operation, const QString& sql, const QVariantList& binds = {});
    void execPlain(const QString& operation, const QString& sql);
    void insertOrReplace(const QString& table, const Row& row, const QString& operation);
    QList<Row> rows(QSqlQuery& q);
    void openConnection();
    void createSchema();
    void ensureIndexes();
    void ensureRunningTotals();
    void ensureListVersions();
    [[noreturn]] void fail(const QString& operation, const QString& message);

    QString configuredPath_;
    QString resolvedPath_;
    QString connectionName_;
    bool open_ = false;
    quint64 connectionSerial_ = 0;  // a new number for every opening
    int txDepth_ = 0;
    std::unique_ptr<QSqlDatabase> db_;
    QHash<QString, std::shared_ptr<QSqlQuery>> statements_;
};

}  // namespace tijorix
