#pragma once

#include <QString>
#include <string_view>

namespace tijorix {

class SqliteConnection;

// The schema's history, one numbered step per change. PRAGMA user_version
// holds the number of the last step a file has taken; opening a file runs
// the steps after it in order, each in its own transaction together with
// raising user_version, so a file is always at one step or the next.
//
//   step | what it adds
//   -----+--------------------------------------------------------------------
//     2  | the nine record tables (local_users ... settings) and the sector
//        | column of businesses; files of version 0 and 1 gain what they miss
//     3  | indexes for the app's queries; running totals (business_totals,
//        | sales_by_hour) with their triggers, built from the rows; write
//        | counters of the cached lists (list_versions) with their triggers
//     4  | write counters of entries and invoices too
//     5  | invoices.number_year and number_seq (the financial year and
//        | sequence of the number, filled from the stored numbers) with their
//        | index; a unique index on (business_id, invoice_no), left out when
//        | the file already holds duplicates, and a trigger refusing a clash
//     6  | invoices.place_of_supply (nullable: the state code chosen on a bill)
//     7  | items.barcode (nullable: the code a barcode scanner types)
//     8  | payments to suppliers (expense entries of category
//        | "supplier_payment") left out of the running expenses: the entry
//        | triggers replaced, the stored expenses recomputed from the rows
//     9  | payments received stored by older versions as sales of category
//        | "payments" left out of the running sales and the sales by hour:
//        | their triggers replaced, both recomputed from the rows
//    10  | entries_by_day: each business's entries per local day and kind,
//        | kept by triggers, for the figures of a span of days
//    11  | businesses.city, pin_code and fssai_no (nullable: the shop's place
//        | and food licence, filled in by the owner)
//    12  | the sector counters' records per business: restaurant tables and
//        | kitchen tickets, medicine batches and the Schedule H register,
//        | out-patients, doctors, prescriptions, beds and job cards, with one
//        | write counter ("sector_records") for all of them
//    13  | local_users.role ("owner" for every account stored before; "staff"
//        | and "ca" for team logins) and local_users.business_id (the shop a
//        | team login opens)
//    14  | the cloud backup's log: change_seq on the business, items,
//        | customers, suppliers, entries, invoices and invoice lines (raised
//        | by triggers on every insert and update), cloud_deletions (a row per
//        | deleted record) and cloud_backup_marks (how far each backup got)
//    15  | the sector counters' records join the cloud backup's log; the
//        | Schedule H register and prescriptions get a lasting id column
//        | ("sh_" / "rx_" + rowid, filled by a trigger when not given)
//
// A new step goes at the end of the table in migrations.cpp and raises
// kLatestVersion; a step never changes what an earlier one wrote.
namespace migrations {

constexpr int kLatestVersion = 15;

// Whether the unique index on (business_id, invoice_no) is in the file. A
// file that held duplicate invoice numbers when it took step 5 lacks it.
bool hasUniqueInvoiceNumbers(SqliteConnection& conn);

// The file's user_version.
int version(SqliteConnection& conn);

// Whether `table` (a fixed name of the schema, never outside text) has
// `column`.
bool hasColumn(SqliteConnection& conn, const char* table, std::string_view column);

// Before the first step a file takes, a copy of it is kept beside it as
// copyBeforeMigratingPath(file, target version), once: a file that fails
// or is cut short midway can be taken back to how it was. A new file (no
// tables yet) is not copied.
QString copyBeforeMigratingPath(const QString& dbPath, int toVersion);
void keepCopyBeforeMigrating(SqliteConnection& conn, int toVersion);

// Refuses (DbError "... made by a newer version ...") a file whose version
// is higher than this build knows. Reads only.
void refuseNewer(SqliteConnection& conn);

// Brings the file to kLatestVersion. A file whose version is higher than
// this build knows is refused (DbError "... made by a newer version ...")
// before anything is written to it.
void migrate(SqliteConnection& conn);

// The nine record tables, each created when missing, then the sector column.
void ensureTables(SqliteConnection& conn);

// Adds businesses.sector when missing. Never fails: an error is logged and
// the ALTER TABLE tried once more with its error ignored.
void ensureSectorColumn(SqliteConnection& conn);

}  // namespace migrations
}  // namespace tijorix
