/*
 * Owns the one connection to the shop's database file and passes calls to the repositories that
 * work on it. The first call that needs data opens the file through opened(): it is checked,
 * created if absent, migrated or checked for its version, and only then published in open_. The
 * resolved path and a stop on writes outlive a close, so a later call reopens the same file under
 * the same rule. Most data methods below only forward; the exceptions add a fallback, a retry, a
 * transaction or a time stamp.
 */
#include "db/db_service.h"

#include "db/business_repository.h"
#include "db/invoice_repository.h"
#include "db/item_repository.h"
#include "db/ledger_repository.h"
#include "db/local_user_repository.h"
#include "db/migrations.h"
#include "db/party_repository.h"
#include "db/sector_repository.h"
#include "db/sqlite_connection.h"
#include "platform/app_paths.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/private_files.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstdio>
#include <unistd.h>
#endif

namespace tijorix {

namespace {

QString nowText() { return Platform::clock().now().toString(); }

}  // namespace

// The open connection and the repositories working on it; they go together.
struct DbService::Open {
    Open(const QString& path, SqliteConnection::Access access)
        : conn(path, migrations::refuseNewer, access), businesses(conn), parties(conn), items(conn), ledger(conn), invoices(conn), users(conn), sectors(conn) {}
    // Must stay the first member. Members are built in this order and destroyed in reverse, so the
    // repositories, which are given the connection, are made after it and gone before it.
    SqliteConnection conn;
    BusinessRepository businesses;
    PartyRepository parties;
    ItemRepository items;
    LedgerRepository ledger;
    InvoiceRepository invoices;
    LocalUserRepository users;
    SectorRepository sectors;
};

// Touches no file; opening waits for the first call that needs it.
DbService::DbService(QString filePath) : configuredPath_(std::move(filePath)) {}

DbService::~DbService() { close(); }

// The path in use once an open has been tried, otherwise the one given, otherwise the default in
// the documents folder. Before the first open a given path comes back as it was given, possibly
// relative.
QString DbService::filePath() const {
    if (!resolvedPath_.isEmpty()) return resolvedPath_;
    if (!configuredPath_.isEmpty()) return configuredPath_;
    return QDir(Platform::paths().documentsDir()).filePath(fileName());
}

void DbService::fail(const QString& operation, const QString& message) {
    throw DbError(operation, filePath(), message);
}

// ---- opening -------------------------------------------------------------------------

void DbService::open() { opened(); }

// Because open_ is set only at the end of a successful open, a failed one leaves it null and the
// next call tries again. The reference ends with close() or wipeAll(), so it must not be kept
// across them.
DbService::Open& DbService::opened() {
    if (!open_) openConnection();
    return *open_;
}

SqliteConnection& DbService::connection() { return opened().conn; }

// The order matters: the checks come before anything is written, file modes are tightened before
// the migration, and members that others read are set last.
void DbService::openConnection() {
    // Made absolute once, so a later change of the working directory cannot point the service at
    // another file.
    resolvedPath_ = QDir::cleanPath(QDir().absoluteFilePath(
        configuredPath_.isEmpty() ? QDir(Platform::paths().documentsDir()).filePath(fileName())
                                  : configuredPath_));
    const QString open = QStringLiteral("Open");
    const QFileInfo info(resolvedPath_);
    const bool readOnly = access_ == Access::ReadOnly;
    if (info.exists() && !info.isFile()) fail(open, QStringLiteral("not a file"));
    if (info.exists() && !readOnly && !info.isWritable()) fail(open, QStringLiteral("the file is read-only"));
    // SQLite takes a file of 0 bytes for a new database and would fill it, so this case has to be
    // caught before the connection is made.
    if (info.exists() && info.size() == 0)
        fail(open, QStringLiteral("the file is empty (0 bytes), not a database; it was not made by this program "
                                  "here, so nothing is written to it"));
    // This also happens for a read-only open. The new file has already been through migrate, so
    // the version check further down finds nothing to object to.
    if (!info.exists()) {
        if (!QDir().mkpath(info.absolutePath()))
            fail(open, QStringLiteral("cannot create the folder ") + info.absolutePath());
        createFile(resolvedPath_);
    }

    // The connection reads the file before writing anything; a file of a
    // newer version is refused before the first write.
    auto opened = std::make_unique<Open>(
        resolvedPath_, readOnly ? SqliteConnection::Access::ReadOnly : SqliteConnection::Access::ReadWrite);
    // The shop's books are the owner's alone: the file and its WAL side files
    // owner-only, a file made with wider modes by an earlier version
    // tightened (its modes only; a read never changes its contents).
    for (const QString& p : QStringList{resolvedPath_, resolvedPath_ + QStringLiteral("-wal"),
                                        resolvedPath_ + QStringLiteral("-shm")})
        if (QFileInfo::exists(p)) PrivateFiles::restrictFile(p);
    if (readOnly) {
        // Newer files were refused while connecting, so only an older schema is left to reject
        // here.
        const int v = migrations::version(opened->conn);
        if (v < migrations::kLatestVersion)
            fail(open, QStringLiteral("the file is at schema %1 and must be brought up to %2 first, which a "
                                      "command that only reads does not do (any command that writes, or the app, "
                                      "does it)")
                           .arg(v)
                           .arg(migrations::kLatestVersion));
    } else {
        migrations::migrate(opened->conn);
    }
    // Applied after the migration, which still has to write, and repeated on each open because a
    // new connection knows nothing of an earlier stop.
    if (writesStopped_) opened->conn.stopWrites(writesStopped_);
    // If anything above throws, the local object closes the connection and the service stays
    // closed.
    open_ = std::move(opened);
    // Shared by all services in the process and counted from 1, so no two openings get the same
    // number. listVersions hands it out, which lets a caller tell a reopened file from the same
    // one even when the list counters are equal.
    static QAtomicInteger<quint64> openings;
    connectionSerial_ = openings.fetchAndAddRelaxed(1) + 1;
}

namespace {

// Moves a finished file to its name unless something is there already
// (another program made the file meanwhile): never replaces a file.
bool moveIntoPlace(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    return QFile::rename(from, to);  // refuses an existing target
#else
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    // A hard link fails with EEXIST when the target exists, in a single step, while a POSIX rename
    // would silently replace it. Once the link stands, removing the old name leaves the data under
    // the new one.
    if (::link(a.constData(), b.constData()) != 0) {
        if (errno == EEXIST) return false;
        // A file system without hard links (FAT on a USB stick): a plain
        // rename, after looking that nothing is there.
        if (QFileInfo::exists(to)) return false;
        return ::rename(a.constData(), b.constData()) == 0;
    }
    ::unlink(a.constData());
    return true;
#endif
}

}  // namespace

void DbService::createFile(const QString& path) {
    // Built whole under a name of its own, then moved into place: a program
    // stopped half-way leaves at most a stray ".creating" file, never an
    // empty or half-made database under the real name.
    static QAtomicInteger<quint32> made;
    // Process 4120 making its first file for shop.db uses "shop.db.creating-4120-0". The process
    // id keeps programs apart and the counter keeps calls within one program apart.
    const QString temp = path + QStringLiteral(".creating-%1-%2")
                                    .arg(QCoreApplication::applicationPid())
                                    .arg(made.fetchAndAddRelaxed(1));
    auto removeTemp = [&] {
        for (const QString& p : QStringList{temp, temp + QStringLiteral("-wal"), temp + QStringLiteral("-shm"),
                                            temp + QStringLiteral("-journal")})
            QFile::remove(p);
    };
    // A process that died earlier may have had the same id and left files under this name.
    removeTemp();
    try {
        // Lives only inside the try block: it is closed before the file is moved, and on an
        // exception before the handler deletes the files.
        SqliteConnection conn(temp);
        migrations::migrate(conn);
        // Copies the WAL into the main file and empties it, since only the main file is moved to
        // the real name.
        conn.exec(QStringLiteral("Create"), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (...) {
        removeTemp();
        throw;
    }
    // Closed: everything is in the main file and the WAL is gone.
    QFile::remove(temp + QStringLiteral("-wal"));
    QFile::remove(temp + QStringLiteral("-shm"));
    const bool moved = moveIntoPlace(temp, path);
    // After a refused move this deletes the whole unused copy; after a successful one there is
    // normally nothing left to delete.
    removeTemp();
    // Losing the race to another program is no failure: a file now stands at the path and
    // openConnection goes on with that one.
    if (!moved && !QFileInfo::exists(path)) fail(QStringLiteral("Open"), QStringLiteral("cannot create the file"));
}

// Remembers the reason for later opens and passes it to the connection now if there is one. It
// does not open the file itself.
void DbService::stopWrites(const std::optional<QString>& reason) {
    writesStopped_ = reason;
    if (open_) open_->conn.stopWrites(reason);
}

// Uses a short-lived read-only connection of its own, apart from open_, and no version check. An
// empty list means that no problem was found or that there is no file; a database error while
// opening or reading becomes an entry instead of an exception.
QStringList DbService::checkFile(const QString& path) {
    QStringList problems;
    if (!QFileInfo::exists(path)) return problems;  // nothing there yet is nothing damaged
    try {
        SqliteConnection conn(path, {}, SqliteConnection::Access::ReadOnly);
        Query q = conn.query(QStringLiteral("Check"), "PRAGMA quick_check");
        while (q.next()) {
            const QString line = q.text(0);
            // A sound file yields the single row "ok"; other rows each describe a problem.
            if (line != QLatin1String("ok")) problems << line;
        }
    } catch (const DbError& e) {
        problems << e.sqliteMessage();
    }
    return problems;
}

void DbService::_ensureTables() { migrations::ensureTables(connection()); }

void DbService::_ensureSectorColumn() { migrations::ensureSectorColumn(connection()); }

void DbService::close() { open_.reset(); }

void DbService::wipeAll() {
    const QString path = filePath();
    // The connection must go first: Windows does not delete a file that is open, and elsewhere the
    // connection would keep working on a file without a name.
    close();
    for (const QString& p : QStringList{path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm"),
                                        path + QStringLiteral("-journal")}) {
        if (QFile::exists(p) && !QFile::remove(p))
            throw DbError(QStringLiteral("Wipe"), p, QStringLiteral("cannot delete the file"));
    }
    // Forgotten only after all files are gone, so the next open works the path out afresh and
    // creates a new database there.
    resolvedPath_.clear();
}

SectorRepository& DbService::sectors() { return opened().sectors; }

void DbService::inTransaction(const std::function<void()>& work) { connection().transaction(work); }

// Reads the counters in one query. A name not known here is ignored, and a list without a row
// keeps the default of ListVersions. The sector tables share one counter, "sector_records".
DbService::ListVersions DbService::listVersions() {
    ListVersions v;
    Query q = connection().query(QStringLiteral("listVersions"), "SELECT name, version FROM list_versions");
    while (q.next()) {
        const std::string_view name = q.utf8(0);
        const qint64 n = q.int64(1);
        if (name == "customers") v.customers = n;
        else if (name == "suppliers") v.suppliers = n;
        else if (name == "items") v.items = n;
        else if (name == "entries") v.entries = n;
        else if (name == "invoices") v.invoices = n;
        else if (name == "sector_records") v.sectors = n;
    }
    v.connection = connectionSerial_;
    return v;
}

// ---- businesses -------------------------------------------------------------------------

std::optional<Business> DbService::getBusiness(const QString& businessId) {
    // An empty or unknown id falls back to the first business, so nullopt means that the table has
    // no rows. A caller that needs exactly this id has to compare it with the result.
    Open& o = opened();
    if (!businessId.isEmpty())
        if (auto b = o.businesses.byId(businessId)) return b;
    return o.businesses.first();
}

std::optional<Business> DbService::getBusinessByOwner(const QString& ownerId) {
    return opened().businesses.byOwner(ownerId);
}

int DbService::countBusinesses() { return opened().businesses.count(); }

void DbService::saveBusiness(const Business& business) {
    const QString now = nowText();
    try {
        opened().businesses.save(business, now);
    } catch (const DbError& e) {
        // Recognises a table without the sector column by SQLite's own message, adds the column
        // and saves once more with the same time stamp. Other errors, and a failure of the second
        // attempt, go to the caller.
        if (!e.sqliteMessage().contains(QLatin1String("no column named sector"))) throw;
        _ensureSectorColumn();
        opened().businesses.save(business, now);
    }
}

// ---- parties and items -------------------------------------------------------------------

QList<Customer> DbService::getCustomers(const QString& businessId) { return opened().parties.customers(businessId); }

QList<Supplier> DbService::getSuppliers(const QString& businessId) { return opened().parties.suppliers(businessId); }

QList<Item> DbService::getItems(const QString& businessId) { return opened().items.list(businessId); }

std::optional<Customer> DbService::getCustomer(const QString& id) { return opened().parties.customer(id); }

std::optional<Supplier> DbService::getSupplier(const QString& id) { return opened().parties.supplier(id); }

std::optional<Item> DbService::getItem(const QString& id) { return opened().items.byId(id); }

void DbService::addCustomer(const Customer& c) { opened().parties.saveCustomer(c, nowText(), WriteMode::Insert); }

void DbService::addSupplier(const Supplier& s) { opened().parties.saveSupplier(s, nowText(), WriteMode::Insert); }

void DbService::addItem(const Item& i) { opened().items.save(i, nowText(), WriteMode::Insert); }

void DbService::saveCustomer(const Customer& c) { opened().parties.saveCustomer(c, nowText(), WriteMode::Replace); }

void DbService::saveSupplier(const Supplier& s) { opened().parties.saveSupplier(s, nowText(), WriteMode::Replace); }

void DbService::saveItem(const Item& i) { opened().items.save(i, nowText(), WriteMode::Replace); }

void DbService::deleteItem(const QString& id) { opened().items.remove(id); }

void DbService::adjustCustomerBalance(const QString& id, double delta) {
    opened().parties.adjustCustomerBalance(id, delta, nowText());
}

void DbService::adjustSupplierBalance(const QString& id, double delta) {
    opened().parties.adjustSupplierBalance(id, delta, nowText());
}

void DbService::adjustItemStock(const QString& id, double delta) { opened().items.adjustStock(id, delta, nowText()); }

double DbService::stepItemStock(const QString& id, double delta) {
    return opened().items.stepStock(id, delta, nowText());
}

std::optional<QString> DbService::findItemIdByName(const QString& businessId, const QString& name) {
    return opened().items.idByName(businessId, name);
}

void DbService::setCountedStock(const QString& id, double stock, const std::optional<QString>& unit) {
    opened().items.setCountedStock(id, stock, unit, nowText());
}

// ---- ledger ----------------------------------------------------------------------------------

void DbService::addEntry(const LedgerEntry& entry) { opened().ledger.add(entry, WriteMode::Insert); }

void DbService::saveEntry(const LedgerEntry& entry) { opened().ledger.add(entry, WriteMode::Replace); }

QList<LedgerEntry> DbService::getRecentEntries(const QString& businessId, int limit) {
    return opened().ledger.recent(businessId, limit);
}

void DbService::adoptOrphanEntries(const QString& businessId) { opened().ledger.adoptOrphans(businessId); }

DashboardStats DbService::getStats(const QString& businessId) { return opened().ledger.stats(businessId); }

SalesTrend DbService::getSalesTrend(const QString& businessId, const QDate& from, const QDate& today) {
    return opened().ledger.salesTrend(businessId, from, today);
}

// ---- invoices -----------------------------------------------------------------------------------

QList<Invoice> DbService::getInvoices(const QString& businessId, int limit) {
    return opened().invoices.list(businessId, limit);
}

std::optional<Invoice> DbService::getInvoice(const QString& invoiceId) { return opened().invoices.byId(invoiceId); }

InvoiceLines DbService::getInvoiceItems(const QString& invoiceId) { return opened().invoices.lines(invoiceId); }

void DbService::addInvoice(const Invoice& invoice, const InvoiceLines& lines) {
    storeInvoice(invoice, lines, WriteMode::Insert);
}

void DbService::saveInvoice(const Invoice& invoice, const InvoiceLines& lines) {
    storeInvoice(invoice, lines, WriteMode::Replace);
}

// The invoice and its lines are saved in one transaction, so an error part-way leaves neither a
// bill without its lines nor lines from two versions.
void DbService::storeInvoice(const Invoice& invoice, const InvoiceLines& lines, WriteMode mode) {
    Open& o = opened();
    o.conn.transaction([&] { o.invoices.save(invoice, lines, mode); });
}

QString DbService::nextInvoiceNo(const QString& businessId) {
    return opened().invoices.nextNumber(businessId, Platform::clock().now().date());
}

QList<InvoiceNumberUse> DbService::duplicateInvoiceNumbers() {
    Open& o = opened();
    // When uniqueness is already enforced by the schema there can be no duplicates, so the search
    // through the invoices is skipped.
    if (migrations::hasUniqueInvoiceNumbers(o.conn)) return {};
    return o.invoices.duplicateNumbers();
}

// ---- local accounts ---------------------------------------------------------------------------------

std::optional<LocalUser> DbService::getLocalUser(const QString& email) {
    // More than one account can carry the same email; this takes the first in the order of
    // withEmail, while getLocalUsers gives all of them.
    const auto all = opened().users.withEmail(email);
    if (all.isEmpty()) return std::nullopt;
    return all.first();
}

QList<LocalUser> DbService::getLocalUsers(const QString& email) { return opened().users.withEmail(email); }

std::optional<LocalUser> DbService::getLatestLocalUser() { return opened().users.latest(); }

int DbService::countLocalUsers() { return opened().users.count(); }

bool DbService::localUserExists(const QString& id) { return opened().users.exists(id); }

void DbService::updateLocalUserPassword(const QString& id, const QString& storedCredential) {
    opened().users.updatePassword(id, storedCredential);
}

void DbService::saveLocalUser(const LocalUser& user) { opened().users.save(user); }

std::optional<LocalUser> DbService::getLocalUserById(const QString& id) { return opened().users.withId(id); }

QList<LocalUser> DbService::teamLogins(const QString& businessId) { return opened().users.teamOf(businessId); }

int DbService::countTeamLogins() { return opened().users.teamCount(); }

bool DbService::removeTeamLogin(const QString& id, const QString& businessId) {
    return opened().users.removeTeamLogin(id, businessId);
}

}  // namespace tijorix
