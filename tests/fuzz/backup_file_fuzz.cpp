// A full backup file as `tijorix-cli restore` and the profile screen's
// restore read it: any bytes are either refused as a whole with a reason
// (BackupFileError), or give records that write into an empty shop in one
// go, whose figures are finite and which back up and read back to the same
// records. What an accepted input writes is rolled back, so one database
// serves the whole run.

#include "business/backup_export.h"
#include "business/backup_restore.h"
#include "db/db_error.h"
#include "db/db_service.h"
#include "support/fuzz_support.h"

#include <QDateTime>
#include <cmath>

using namespace tijorix;

namespace {

struct Shop {
    DbService db{fuzz::scratchDir() + QStringLiteral("/restore.db")};
};

Shop& shop() {
    static Shop s;  // made once (after the application), kept for the run
    return s;
}

// Thrown to undo what an accepted backup wrote.
struct Undo {};

void checkCounts(const BackupContents& a, const BackupContents& b, const QString& input) {
    fuzz::check(a.customers.size() == b.customers.size() && a.suppliers.size() == b.suppliers.size() &&
                    a.items.size() == b.items.size() && a.invoices.size() == b.invoices.size() &&
                    a.entries.size() == b.entries.size(),
                "a restored shop backs up to the same records", input);
    qsizetype linesA = 0, linesB = 0;
    for (const InvoiceLines& l : a.invoiceLines) linesA += l.size();
    for (const InvoiceLines& l : b.invoiceLines) linesB += l.size();
    fuzz::check(linesA == linesB, "a restored shop backs up to the same invoice lines", input);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ensureApp();
    shop();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString input = QString::fromUtf8(bytes);
    BackupContents contents;
    try {
        contents = BackupRestore::parse(bytes);
    } catch (const BackupFileError& e) {
        fuzz::check(!e.message().isEmpty(), "a refusal says why", input);
        return 0;
    }

    DbService& db = shop().db;
    try {
        db.inTransaction([&] {
            BackupRestore::writeInto(db, contents);
            const DashboardStats s = db.getStats(contents.business.id);
            fuzz::check(std::isfinite(s.totalSales) && std::isfinite(s.totalExpenses) && std::isfinite(s.profit) &&
                            std::isfinite(s.gstPayable),
                        "the restored shop's figures are finite", input);
            const QDateTime at(QDate(2026, 3, 15), QTime(10, 30));
            const QByteArray again =
                BackupExport::build(db, contents.business, Timestamp::fromDateTime(at)).toJson(2);
            try {
                checkCounts(contents, BackupRestore::parse(again), input);
            } catch (const BackupFileError& e) {
                fuzz::check(false, "a restored shop's own backup reads back", input + QStringLiteral("\n") +
                                                                                  e.message());
            }
            throw Undo{};
        });
    } catch (const Undo&) {
    } catch (const DbError& e) {
        fuzz::check(false, "a backup that was read writes into an empty shop",
                    input + QStringLiteral("\n") + QString::fromUtf8(e.what()));
    }
    fuzz::check(db.countBusinesses() == 0, "nothing stays behind once undone", input);
    return 0;
}
