#pragma once

#include "foundation/owner_message.h"
#include "foundation/timestamp.h"
#include "records/business.h"
#include "records/invoice.h"
#include "records/invoice_line.h"
#include "records/item.h"
#include "records/ledger_entry.h"
#include "records/party.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QVariantMap>
#include <QString>
#include <optional>

namespace tijorix {

class DbService;

// A backup file that cannot be read back: not a backup, damaged, or holding
// values no shop can have. The message says which, for the owner.
class BackupFileError : public OwnerError {
public:
    using OwnerError::OwnerError;
};

// The records of one full backup (see BackupExport), checked.
struct BackupContents {
    Business business;
    QList<Customer> customers;
    QList<Supplier> suppliers;
    QList<Item> items;
    QList<Invoice> invoices;
    QHash<QString, InvoiceLines> invoiceLines;  // by invoice id, in the file's order
    QList<LedgerEntry> entries;
    // The sector counters' rows by table, in the file's order (none in a
    // backup made before the counters kept their records).
    QList<QPair<QString, QList<QVariantMap>>> sectorRows;
};

// Reads the full backup written by the profile screen back into a shop.
//
// A backup file is outside input: it is refused as a whole (BackupFileError)
// unless it is a JSON object with the backup's members, a business, rows
// every record can be made from, all of that business, no id twice, no
// invoice number twice, every invoice line of an invoice in the file, and
// finite amounts of a size a shop can hold. Nothing is written before all of
// it has been checked.
class BackupRestore {
public:
    // Largest backup file read (a shop of a million entries is far smaller).
    static constexpr qint64 kMaxFileBytes = 2'000'000'000;

    static BackupContents read(const QString& path);
    static BackupContents parse(const QByteArray& json);

    // Writes the records into `db`, which must hold no business (else
    // BackupFileError); one transaction: all of it or nothing. The rows are
    // stored as they were backed up, balances and stock included, so the
    // figures come out as they were.
    static void writeInto(DbService& db, const BackupContents& contents);

    // Replaces the shop in the file of `db` with the backup: first a copy of
    // the current file is kept beside it (returned: "<file>.before-restore-
    // <yyyyMMdd_HHmmss>"), then the backup is written into a new file that
    // is moved over the current one. A failure before the move leaves the
    // current file as it was. `db` is closed and reopens on its next use.
    static QString replaceInto(DbService& db, const BackupContents& contents, const Timestamp& now);
};

}  // namespace tijorix
