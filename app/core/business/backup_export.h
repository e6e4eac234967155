#pragma once

#include "records/business.h"
#include "records/row.h"
#include "foundation/ordered_json.h"
#include "foundation/timestamp.h"

#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace tijorix {

class DbService;

// The full business backup: one JSON document (indented by two spaces) with
// every table of the active business, read straight from the database so that
// nothing is limited to the lists held in memory.
//
// Members, in this order: "business" (its row, or null), "customers",
// "suppliers", "items", "invoices" (invoice headers), "exportDate", then
// "ledgerEntries" (every ledger entry, newest first) and "invoiceItems" (the
// lines of every invoice, each carrying its "invoice_id"). Rows are the
// records' own rows, so a backup can be read back with fromRow.
class BackupExport {
public:
    struct Result {
        bool ok = false;
        QString filePath;  // the written file when ok
        QString error;     // what went wrong otherwise (detail, for the log)
        QString ownerText; // what went wrong, as shown to the owner
    };

    // Builds the document for the business (none: "business" is null and the
    // lists are those filed under "my_business"). Throws DbError when a read
    // fails.
    static OrderedJson build(DbService& db, const std::optional<Business>& business, const Timestamp& now);

    // Builds the document and writes it to `folder` under fileName(); the
    // file appears complete or not at all. Never throws.
    static Result writeTo(DbService& db, const std::optional<Business>& business, const Timestamp& now,
                          const QString& folder);

    // The same on a worker thread of Qt Concurrent, reading through a
    // database connection of its own to `dbFilePath` (used only on that
    // thread), so the window stays responsive while a large shop is read.
    // `done` runs on the thread of `context` (never once it is gone).
    static void writeInBackground(QObject* context, const QString& dbFilePath,
                                  const std::optional<Business>& business, const Timestamp& now,
                                  const QString& folder, std::function<void(Result)> done);

    // "tijorix_backup_<business id>_<yyyyMMdd_HHmmss>.json", with anything but
    // letters, digits, '_' and '-' in the id replaced by '_'.
    static QString fileName(const std::optional<Business>& business, const Timestamp& now);

    // A row as a JSON object: text as strings, numbers as numbers, absent
    // values as null; members in the row's (alphabetical) order.
    static OrderedJson rowToJson(const Row& row);
};

}  // namespace tijorix
