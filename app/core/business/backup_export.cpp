/*
 * Collects the records of one business from the database into a single ordered JSON document and
 * saves it in a folder. writeTo drives the work: build reads the lists, rowToJson turns each
 * record's row into an object, fileName picks the name and PrivateFiles does the writing.
 * writeInBackground runs that same writeTo on a worker with its own database connection and hands
 * the Result to the callback. Without a business, reading and naming both fall back to one fixed
 * id.
 */
#include "business/backup_export.h"

#include "platform/private_files.h"

#include "db/db_service.h"
#include "db/sector_backup.h"
#include "foundation/log.h"
#include "foundation/owner_message.h"
#include "platform/background_task.h"

#include <QDir>
#include <limits>

namespace tijorix {

namespace {

// Passed as the row limit to the reads that take one, so a backup is not cut to a page of recent
// records.
constexpr int kEverything = std::numeric_limits<int>::max();
const QString kNoBusiness = QStringLiteral("my_business");

OrderedJson valueToJson(const QVariant& v) {
    // Nulls are answered before the type switch, where a null text would otherwise come out as an
    // empty string.
    if (!v.isValid() || v.isNull()) return nullptr;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return static_cast<qint64>(v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // An unsigned 64-bit value may exceed qint64, so it goes out as a double; that is exact up
        // to 2^53.
        return v.toDouble();
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    default:
        return v.toString();
    }
}

template <typename List>
OrderedJson rowsOf(const List& records) {
    OrderedJson out = OrderedJson::array();
    for (const auto& r : records) out.append(BackupExport::rowToJson(r.toRow()));
    return out;
}

}  // namespace

OrderedJson BackupExport::rowToJson(const Row& row) {
    OrderedJson o = OrderedJson::object();
    for (auto it = row.cbegin(); it != row.cend(); ++it) o.set(it.key(), valueToJson(it.value()));
    return o;
}

OrderedJson BackupExport::build(DbService& db, const std::optional<Business>& business, const Timestamp& now) {
    const QString bid = business ? business->id : kNoBusiness;
    // Kept in a variable because it is walked twice: once for the headers and once to fetch each
    // invoice's lines.
    const QList<Invoice> invoices = db.getInvoices(bid, kEverything);

    OrderedJson doc = OrderedJson::object();
    doc.set(QStringLiteral("business"), business ? rowToJson(business->toRow()) : OrderedJson());
    doc.set(QStringLiteral("customers"), rowsOf(db.getCustomers(bid)));
    doc.set(QStringLiteral("suppliers"), rowsOf(db.getSuppliers(bid)));
    doc.set(QStringLiteral("items"), rowsOf(db.getItems(bid)));
    doc.set(QStringLiteral("invoices"), rowsOf(invoices));
    doc.set(QStringLiteral("exportDate"), now.toString());
    doc.set(QStringLiteral("ledgerEntries"), rowsOf(db.getRecentEntries(bid, kEverything)));
    OrderedJson lines = OrderedJson::array();
    for (const Invoice& inv : invoices)
        for (const InvoiceLine& line : db.getInvoiceItems(inv.id)) lines.append(rowToJson(line.toRow()));
    doc.set(QStringLiteral("invoiceItems"), std::move(lines));
    // The sector counters' records (tables, tickets, batches, the Schedule H
    // register, patients, prescriptions, beds, job cards), table by table.
    OrderedJson sectors = OrderedJson::object();
    for (const QString& table : sectorbackup::tables()) {
        OrderedJson rows = OrderedJson::array();
        for (const QVariantMap& row : sectorbackup::rows(db.connection(), table, bid)) rows.append(rowToJson(row));
        sectors.set(table, std::move(rows));
    }
    doc.set(QStringLiteral("sectorRecords"), std::move(sectors));
    return doc;
}

QString BackupExport::fileName(const std::optional<Business>& business, const Timestamp& now) {
    QString id = business ? business->id : kNoBusiness;
    // Replaces one character by one, so "biz 1/a" becomes "biz_1_a". The ASCII test is needed
    // because isLetterOrNumber() also accepts letters of other scripts.
    for (QChar& c : id)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'-') c = u'_';
    if (id.size() > 60) id.truncate(60);
    return QStringLiteral("tijorix_backup_%1_%2.json")
        .arg(id, now.toDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
}

namespace {

const QString kWhatFailed = QStringLiteral("Backup nahi ban paya");
const QString kFileReason =
    QStringLiteral(": file save nahi ho payi — Documents folder ki jagah aur permission dekhein.");

}  // namespace

void BackupExport::writeInBackground(QObject* context, const QString& dbFilePath,
                                     const std::optional<Business>& business, const Timestamp& now,
                                     const QString& folder, std::function<void(Result)> done) {
    // The work captures its inputs by value, since the caller's arguments may be gone by the time
    // the worker runs.
    runInBackground<Result>(
        context,
        [dbFilePath, business, now, folder] {
            // A connection of this thread only; closed when the work ends.
            DbService db(dbFilePath);
            return writeTo(db, business, now, folder);
        },
        std::move(done));
}

BackupExport::Result BackupExport::writeTo(DbService& db, const std::optional<Business>& business,
                                           const Timestamp& now, const QString& folder) {
    Result r;
    QByteArray json;
    try {
        // The document is complete in memory before the disk is touched, so a failed read leaves
        // neither folder nor file behind.
        json = build(db, business, now).toJson(2);
    } catch (const std::exception& e) {
        r.error = QString::fromUtf8(e.what());
        r.ownerText = ownerMessage(kWhatFailed, e);
        return r;
    }
    if (!QDir().mkpath(folder)) {
        r.error = QStringLiteral("cannot create the folder ") + folder;
        debugLog(kWhatFailed + QStringLiteral(" error: ") + r.error);
        r.ownerText = kWhatFailed + kFileReason;
        return r;
    }
    const QString path = QDir(folder).filePath(fileName(business, now));
    try {
        PrivateFiles::write(path, json);
    } catch (const FileWriteError& e) {
        r.error = e.reason();
        debugLog(kWhatFailed + QStringLiteral(" error: ") + path + QStringLiteral(": ") + r.error);
        r.ownerText = kWhatFailed + kFileReason;
        return r;
    }
    // Reached only after the write has returned; the earlier exits leave ok false and filePath
    // empty.
    r.ok = true;
    r.filePath = path;
    return r;
}

}  // namespace tijorix
