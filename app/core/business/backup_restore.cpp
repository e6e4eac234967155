/*
 * Reads a backup document back into records and writes them into a database. read loads the file
 * and parse turns it into BackupContents, checking ownership, ids, amounts and links between
 * records before any database is involved. writeInto then stores the contents in a database that
 * has no business yet. replaceInto uses writeInto on a new file beside the current one, and swaps
 * that file in only once it is filled, after setting a copy of the old books aside. The contents
 * given to either writer are expected to have come through parse, as the writers do not repeat its
 * checks.
 */
#include "business/backup_restore.h"

#include "db/db_service.h"
#include "db/sector_backup.h"
#include "db/sqlite_connection.h"
#include "foundation/amount_limits.h"
#include "platform/private_files.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <filesystem>

namespace tijorix {

namespace {

// Marked noreturn so that callers can use it as a final branch: the code after a failed check may
// rely on the condition that was tested.
[[noreturn]] void bad(const QString& why) {
    throw BackupFileError(QStringLiteral("backup file sahi nahi hai: ") + why);
}

// Amounts within what a shop can hold: finite, and no larger than a hundred
// entries of the largest amount allowed (a balance sums many entries).
void checkAmount(double v, const QString& where) {
    // The finite test has to stand on its own: every comparison with NaN is false, so NaN would
    // pass the size test. fabs lets negative balances through up to the same limit.
    if (!std::isfinite(v) || std::fabs(v) > amounts::kMaxMoney * 100)
        bad(where + QStringLiteral(" mein rakam sahi nahi hai"));
}

QJsonArray arrayMember(const QJsonObject& doc, const char* name) {
    const QJsonValue v = doc.value(QLatin1String(name));
    // A missing member reads as undefined and is refused like one of the wrong type; an empty list
    // is accepted.
    if (!v.isArray()) bad(QStringLiteral("\"%1\" ki list nahi mili").arg(QLatin1String(name)));
    return v.toArray();
}

// Each element of the member as a record, with the row's position named in
// any refusal.
template <class T>
QList<T> records(const QJsonObject& doc, const char* name) {
    QList<T> out;
    const QJsonArray rows = arrayMember(doc, name);
    out.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Positions count from 1 in messages, so the first customer is "customers #1".
        const QString where = QStringLiteral("%1 #%2").arg(QLatin1String(name)).arg(i + 1);
        if (!rows.at(i).isObject()) bad(where + QStringLiteral(" record nahi hai"));
        try {
            out << T::fromRow(rows.at(i).toObject().toVariantMap());
        } catch (const std::exception& e) {
            // Whatever fromRow throws leaves here as a BackupFileError, so callers of parse meet
            // one kind of error for bad records.
            bad(where + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
    }
    return out;
}

template <class T>
QString idOf(const T& t) {
    return t.id;
}
// A ledger entry's id is optional. Being a plain function, this overload wins over the template,
// and an absent id becomes empty text, which checkOwnedOnce refuses.
QString idOf(const LedgerEntry& e) { return e.id.value_or(QString()); }

// Requires each record of a list to belong to the given business and to carry a non-empty id that
// is unique within that list. The same id may still occur in two different lists, as `seen` starts
// empty on each call.
template <class T>
void checkOwnedOnce(const QList<T>& list, const QString& businessId, const char* name) {
    QSet<QString> seen;
    for (const T& t : list) {
        const QString id = idOf(t);
        if (t.businessId != businessId)
            bad(QStringLiteral("%1 mein doosri dukaan ka record hai (%2)").arg(QLatin1String(name), id));
        if (id.isEmpty()) bad(QStringLiteral("%1 mein bina id ka record hai").arg(QLatin1String(name)));
        if (seen.contains(id)) bad(QStringLiteral("%1 mein id %2 do baar hai").arg(QLatin1String(name), id));
        seen.insert(id);
    }
}

}  // namespace

BackupContents BackupRestore::read(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) throw BackupFileError(QStringLiteral("backup file nahi mili: ") + path);
    // Checked before readAll(), so an oversized file is turned away without being loaded into
    // memory.
    if (info.size() > kMaxFileBytes) bad(QStringLiteral("file bahut badi hai"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw BackupFileError(QStringLiteral("backup file khul nahi payi: ") + path);
    return parse(f.readAll());
}

BackupContents BackupRestore::parse(const QByteArray& json) {
    QJsonParseError pe;
    const QJsonDocument d = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError || !d.isObject())
        bad(QStringLiteral("yeh Tijorix backup (JSON) nahi hai"));
    const QJsonObject doc = d.object();
    if (!doc.value(QLatin1String("business")).isObject()) bad(QStringLiteral("isme dukaan (business) nahi hai"));

    BackupContents c;
    try {
        c.business = Business::fromRow(doc.value(QLatin1String("business")).toObject().toVariantMap());
    } catch (const std::exception& e) {
        bad(QStringLiteral("business: ") + QString::fromUtf8(e.what()));
    }
    // The id must be non-blank because each ownership check below compares against it. The trimmed
    // text serves only this test; the id is kept and compared as it stands in the file.
    if (c.business.id.trimmed().isEmpty() || c.business.name.trimmed().isEmpty())
        bad(QStringLiteral("dukaan ki id ya naam nahi hai"));
    const QString bid = c.business.id;

    c.customers = records<Customer>(doc, "customers");
    c.suppliers = records<Supplier>(doc, "suppliers");
    c.items = records<Item>(doc, "items");
    c.invoices = records<Invoice>(doc, "invoices");
    c.entries = records<LedgerEntry>(doc, "ledgerEntries");
    checkOwnedOnce(c.customers, bid, "customers");
    checkOwnedOnce(c.suppliers, bid, "suppliers");
    checkOwnedOnce(c.items, bid, "items");
    checkOwnedOnce(c.invoices, bid, "invoices");
    checkOwnedOnce(c.entries, bid, "ledgerEntries");
    // The books allow one invoice per number; a clash is refused here, with
    // the number, rather than by the database halfway through writing.
    QSet<QString> numbers;
    for (const Invoice& inv : c.invoices) {
        if (numbers.contains(inv.invoiceNo))
            bad(QStringLiteral("invoices mein invoice number %1 do baar hai").arg(inv.invoiceNo));
        numbers.insert(inv.invoiceNo);
    }

    for (const Customer& x : c.customers) {
        checkAmount(x.balance, QStringLiteral("customers"));
        checkAmount(x.creditLimit, QStringLiteral("customers"));
    }
    for (const Supplier& x : c.suppliers) checkAmount(x.balance, QStringLiteral("suppliers"));
    for (const Item& x : c.items) {
        for (double v : {x.rate, x.purchaseRate, x.gstRate}) checkAmount(v, QStringLiteral("items"));
        // Stock and threshold go through the quantity rule instead of the money limit, and either
        // sign is allowed, so a negative stock does not block a restore.
        for (double v : {x.stock, x.reorderThreshold})
            if (!amounts::quantityProblem(v, amounts::Sign::Any).isEmpty()) bad(QStringLiteral("items mein matra sahi nahi hai"));
    }
    for (const Invoice& x : c.invoices)
        for (double v : {x.subtotal, x.cgst, x.sgst, x.igst, x.total}) checkAmount(v, QStringLiteral("invoices"));
    for (const LedgerEntry& x : c.entries) checkAmount(x.amount, QStringLiteral("ledgerEntries"));

    QSet<QString> invoiceIds;
    // Collected first, because a line is accepted only when its invoice is among the headers of
    // this same file; a line without its invoice would have nowhere to go.
    for (const Invoice& inv : c.invoices) invoiceIds.insert(inv.id);
    const QJsonArray lines = arrayMember(doc, "invoiceItems");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString where = QStringLiteral("invoiceItems #%1").arg(i + 1);
        if (!lines.at(i).isObject()) bad(where + QStringLiteral(" record nahi hai"));
        const Row row = lines.at(i).toObject().toVariantMap();
        InvoiceLine line;
        try {
            line = InvoiceLine::fromRow(row);
        } catch (const std::exception& e) {
            bad(where + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
        if (!invoiceIds.contains(line.invoiceId)) bad(where + QStringLiteral(" kisi invoice ka nahi hai"));
        for (double v : {line.rate, line.amount, line.cgst, line.sgst, line.igst}) checkAmount(v, where);
        if (!amounts::quantityProblem(line.qty, amounts::Sign::Any).isEmpty())
            bad(where + QStringLiteral(" mein matra sahi nahi hai"));
        // Groups the lines by invoice while keeping their order in the file. An invoice without
        // lines gets no key here, and writeInto then passes an empty list for it.
        c.invoiceLines[line.invoiceId] << line;
    }

    // The sector counters' records: optional (older backups have none); each
    // a known table, each row an object of this business. The columns and
    // their values are checked by the database as they are written.
    const QJsonValue sectors = doc.value(QLatin1String("sectorRecords"));
    if (!sectors.isUndefined() && !sectors.isNull()) {
        if (!sectors.isObject()) bad(QStringLiteral("\"sectorRecords\" record nahi hai"));
        const QJsonObject byTable = sectors.toObject();
        // An unknown table name refuses the whole file, so records that could not be restored are
        // not dropped silently.
        for (auto it = byTable.begin(); it != byTable.end(); ++it)
            if (!sectorbackup::tables().contains(it.key())) bad(QStringLiteral("sectorRecords mein anjaan list: ") + it.key());
        // Follows the order of tables(), not that of the file, because QJsonObject iterates by
        // sorted key. sectorRows keeps this order and writeInto inserts in it.
        for (const QString& table : sectorbackup::tables()) {
            if (!byTable.contains(table)) continue;
            if (!byTable.value(table).isArray()) bad(QStringLiteral("sectorRecords.%1 list nahi hai").arg(table));
            const QJsonArray rows = byTable.value(table).toArray();
            QList<QVariantMap> list;
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const QString where = QStringLiteral("%1 #%2").arg(table).arg(i + 1);
                if (!rows.at(i).isObject()) bad(where + QStringLiteral(" record nahi hai"));
                const QVariantMap row = rows.at(i).toObject().toVariantMap();
                // A row without business_id reads as empty text here, which cannot equal the
                // non-blank bid, so it is refused as well.
                if (row.value(QStringLiteral("business_id")).toString() != bid)
                    bad(QStringLiteral("%1 mein doosri dukaan ka record hai").arg(where));
                list << row;
            }
            c.sectorRows.append({table, list});
        }
    }
    return c;
}

// Writes the whole contents inside one inTransaction call: the business first, then parties and
// items, then the invoices with their lines, the ledger entries and last the sector rows. An
// exception from any step leaves the callback at once, so the later steps do not run.
void BackupRestore::writeInto(DbService& db, const BackupContents& c) {
    db.inTransaction([&] {
        // Tested inside the transaction, ahead of the first write. In replaceInto the test passes
        // because the target is a newly made file.
        if (db.countBusinesses() > 0)
            throw BackupFileError(QStringLiteral("is data folder mein pehle se dukaan hai — poori dukaan badalne ke "
                                                 "liye replace chunein"));
        db.saveBusiness(c.business);
        for (const Customer& x : c.customers) db.addCustomer(x);
        for (const Supplier& x : c.suppliers) db.addSupplier(x);
        for (const Item& x : c.items) db.addItem(x);
        // The backup lists invoices and entries newest first: they are written
        // oldest first, as the shop wrote them, so that the running totals add
        // up in the same order and come out the same to the last paisa.
        for (auto it = c.invoices.crbegin(); it != c.invoices.crend(); ++it)
            db.addInvoice(*it, c.invoiceLines.value(it->id));
        for (auto it = c.entries.crbegin(); it != c.entries.crend(); ++it) db.addEntry(*it);
        for (const auto& [table, rows] : c.sectorRows) {
            try {
                sectorbackup::insert(db.connection(), table, rows);
            } catch (const std::invalid_argument& e) {
                // Only invalid_argument is taken as a fault of the file and reworded; other
                // exceptions, such as database errors, pass through unchanged.
                throw BackupFileError(QStringLiteral("backup file sahi nahi hai: ") + QString::fromUtf8(e.what()));
            }
        }
    });
}

// Until db.close() the current books are only read, so a failure while copying or building leaves
// them in place with db still open. After a normal return db is closed, and the caller has to open
// the file again to use the new books. The result is the path of the copy set aside.
QString BackupRestore::replaceInto(DbService& db, const BackupContents& c, const Timestamp& now) {
    const QString path = db.filePath();
    // Both names extend the database's own path, so the files lie in the same folder. For shop.db
    // on 5 March 2024 at 14:07:09 the copy is shop.db.before-restore-20240305_140709.
    const QString aside =
        path + QStringLiteral(".before-restore-") + now.toDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString building = path + QStringLiteral(".restoring");
    const auto removeWithSideFiles = [](const QString& p) {
        for (const QString& f : QStringList{p, p + QStringLiteral("-wal"), p + QStringLiteral("-shm"),
                                            p + QStringLiteral("-journal")})
            QFile::remove(f);
    };

    // A consistent copy of the current books, WAL included.
    if (QFileInfo::exists(path)) {
        // VACUUM INTO refuses a target that already has content, so a copy from the same second
        // has to go first.
        QFile::remove(aside);
        QString quoted = aside;
        // The path stands inside an SQL string literal, where a single quote is written twice: a
        // folder named Ram's becomes Ram''s.
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        db.connection().exec(QStringLiteral("Restore"), QStringLiteral("VACUUM INTO '") + quoted + QLatin1Char('\''));
        PrivateFiles::restrictFile(aside);
    }

    removeWithSideFiles(building);  // left by an earlier restore that was cut short
    {
        // The inner block ends the life of this connection before the file is renamed; a file
        // still open cannot be moved on Windows.
        DbService fresh(building);
        try {
            writeInto(fresh, c);
        } catch (...) {
            // Closed before the delete for the same reason; the exception then goes on to the
            // caller with no half-filled file left.
            fresh.close();
            removeWithSideFiles(building);
            throw;
        }
    }
    db.close();
    // Must come after close and before the rename: a WAL left from the old database does not
    // belong to the new file that takes over its name.
    for (const QString& side : {QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(path + side);
    std::error_code ec;
    // Replaces the old file in one step, without a delete first. The UTF-16 conversion keeps
    // folder names of any script intact, and the error_code form reports a failure without
    // throwing, so it can be raised as a FileWriteError naming the path.
    std::filesystem::rename(std::filesystem::path(building.toStdU16String()),
                            std::filesystem::path(path.toStdU16String()), ec);
    if (ec) throw FileWriteError(path, QString::fromStdString(ec.message()));
    PrivateFiles::restrictFile(path);
    // Empty when there was no database file to copy, as on a first restore into a new folder.
    return QFileInfo::exists(aside) ? aside : QString();
}

}  // namespace tijorix
