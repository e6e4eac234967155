// Database benchmark: the DbService operations the counter uses most, each
// beside the same SQL issued straight through the SQLite C API on the same
// file in the same run, for shops of 10,000, 100,000 and (with --full or
// TIJORIX_BENCH_FULL=1) 1,000,000 ledger entries.
//
//   build-bench/tijorix_bench [--full] [--reps=N] [Google Benchmark flags]
//
// Each shop is generated once (DemoData, bench preset) into
// $TIJORIX_BENCH_DIR (default /tmp/tijorix_bench) and reused by later runs;
// every run works on a fresh copy of it, so the writes of one run do not
// grow the next run's books. After the runs a table compares the medians.

#include "db/db_service.h"
#include "records/invoice.h"
#include "records/ledger_entry.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "demo/demo_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tijorix;

namespace {

// Bumped whenever the generator's output changes, so stale shops are rebuilt.
constexpr int kShopVersion = 2;
// The seed is part of the shop's folder name in ensureShop, so another seed makes a shop in a
// folder of its own instead of reusing this one.
constexpr quint64 kSeed = 20250401;
// The direct write benchmarks bind this text unchanged as created_at, while benchNow parses it for
// the service side, so it has to stay in the form the database stores and parse without error.
const char* const kNow = "2026-03-15T10:30:00.000";

// Some days into the next financial year, before its first invoice.
const char* const kNewYear = "2026-04-20T10:30:00.000";

// The parse result is dereferenced without a check, so kNow must hold a valid time. The value does
// not follow benchClock: it stays the same while a benchmark has moved the clock.
Timestamp benchNow() { return *Timestamp::parse(QString::fromLatin1(kNow)); }

// One clock object is shared by main, which hands it to Platform, and by dbNextInvoiceNoNewYear,
// which moves it. Setting the time through this reference therefore takes effect without
// installing another clock.
std::shared_ptr<FixedClock>& benchClock() {
    static std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(benchNow());
    return clock;
}

// Ends the process with status 2, apart from the 1 that main returns for unknown arguments. Locals
// of the callers are not destroyed, so a working copy can stay on disk; ensureShop removes it at
// the next start.
[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "tijorix_bench: %s\n", what.c_str());
    std::exit(2);
}

// ---- the SQLite C API side ------------------------------------------------------------

class Stmt {
public:
    Stmt() = default;
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK)
            die(std::string("prepare failed: ") + sqlite3_errmsg(db) + " in " + sql);
    }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    Stmt(Stmt&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    // The swap leaves the old statement in the right-hand object. When that is a temporary, as in
    // closeShop, its destructor finalizes the old statement at the end of the assignment, before
    // the next line runs.
    Stmt& operator=(Stmt&& o) noexcept {
        std::swap(s_, o.s_);
        return *this;
    }
    // Finalizing a null pointer does nothing, so default-built and moved-from objects need no
    // check.
    ~Stmt() { sqlite3_finalize(s_); }

    // sqlite3_reset keeps the bound values, so they are cleared separately and a parameter left
    // unbound reads as NULL rather than as the last iteration's value. The reset has to come
    // before binding, since SQLite refuses to bind to a statement that is in the middle of its
    // rows.
    Stmt& reset() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the string may go away
    // before the statement is stepped. Parameter numbers start at 1, unlike the column numbers
    // used when reading.
    Stmt& text(int i, const std::string& v) {
        sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& real(int i, double v) {
        sqlite3_bind_double(s_, i, v);
        return *this;
    }
    Stmt& integer(int i, sqlite3_int64 v) {
        sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    Stmt& null(int i) {
        sqlite3_bind_null(s_, i);
        return *this;
    }
    // True means a row is ready to read, false that the statement has finished. Every other result
    // code ends the program, so a failed statement cannot pass as a quick one in the timings.
    bool step() {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) die(std::string("step failed: ") + sqlite3_errmsg(sqlite3_db_handle(s_)));
        return false;
    }
    void run() {
        while (step()) {
        }
    }
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

// One row as the direct side takes it out: every column copied.
struct DirectValue {
    // Tells which of the other two fields is filled: number for integers and floats, text for
    // text. For NULL and for a blob both keep their defaults.
    int type = SQLITE_NULL;
    double number = 0;
    std::string text;
};
using DirectRow = std::vector<DirectValue>;

// Expects a statement that has been reset and bound, and leaves resetting it afterwards to the
// caller. The rows are copies and stay valid after that reset.
std::vector<DirectRow> readAll(Stmt& st) {
    std::vector<DirectRow> out;
    sqlite3_stmt* s = st.get();
    while (st.step()) {
        const int n = sqlite3_column_count(s);
        DirectRow row(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            DirectValue& v = row[static_cast<size_t>(i)];
            // The type is asked for before the value, because SQLite leaves the reported type
            // undefined once a column function has converted the value.
            v.type = sqlite3_column_type(s, i);
            if (v.type == SQLITE_INTEGER || v.type == SQLITE_FLOAT) {
                v.number = sqlite3_column_double(s, i);
            } else if (v.type == SQLITE_TEXT) {
                // SQLite's pointer holds only until the next step or reset, so the bytes are
                // copied here.
                v.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                              static_cast<size_t>(sqlite3_column_bytes(s, i)));
            }
        }
        out.push_back(std::move(row));
    }
    return out;
}

// ---- one generated shop ------------------------------------------------------------------

struct Shop {
    // The number of entries asked for. It names the shop's folder and is the last part of its
    // benchmarks' names.
    qint64 n = 0;
    // The generated file, kept from run to run. The benchmarks work on the copy in work, and
    // reopenFresh goes back to this one.
    QString pristine;
    QString work;
    QString businessId;
    QString customerId;
    std::unique_ptr<DbService> svc;
    // A second connection to the same working file as svc. It is a plain pointer: closeShop closes
    // it, the destructor of Shop does not.
    sqlite3* raw = nullptr;

    // All of these are prepared on raw and must be finalized before it is closed. A statement
    // added here also needs a line in openShop and one in closeShop.
    Stmt stats, recent, invoices, insertEntry, adjustCustomer, begin, commit,
        insertInvoice, deleteLines, insertLine, nextNumber;
    // Not set back by reopenFresh, so ids keep growing through all repetitions and both variants:
    // the first is benchNow in microseconds plus 1, the next plus 2.
    qint64 counter = 0;
    // Read anew from the file by openShop, so it goes back with each fresh copy. If the service's
    // next number ends in "/0042", the part after the slash gives 42 and this becomes 41; the
    // increment before use then hands out 42.
    qint64 sequence = 0;  // the last invoice number of the year used so far

    std::string biz() const { return businessId.toStdString(); }
    std::string cust() const { return customerId.toStdString(); }
    // Ids after every generated one (the generator's ids are times before now).
    qint64 nextId() { return benchNow().micros() + ++counter; }
};

// An empty variable counts as unset, which keeps the shop folders from landing at the root of the
// file system.
QString benchDir() {
    const QByteArray env = qgetenv("TIJORIX_BENCH_DIR");
    return env.isEmpty() ? QStringLiteral("/tmp/tijorix_bench") : QString::fromLocal8Bit(env);
}

// The side files go with the database, because SQLite could otherwise take a leftover -wal or
// -journal as belonging to the new file of the same name. Files that do not exist are passed over.
void removeDb(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

// Generates the shop once; a marker file written after success lets later
// runs reuse it.
void ensureShop(Shop& shop) {
    // For 10,000 entries the folder is n10000-seed20250401-v2. A change of size, seed or version
    // leads to a new folder and leaves the old one on the disk.
    const QString dir = benchDir() + QStringLiteral("/n%1-seed%2-v%3").arg(shop.n).arg(kSeed).arg(kShopVersion);
    shop.pristine = dir + QStringLiteral("/shop.db");
    shop.work = dir + QStringLiteral("/work.db");
    const QString marker = dir + QStringLiteral("/complete");
    if (!QFileInfo::exists(marker) || !QFileInfo::exists(shop.pristine)) {
        QDir().mkpath(dir);
        removeDb(shop.pristine);
        // The old marker goes before generation starts, so a run that is cut short leaves a folder
        // without one and the next run starts over.
        QFile::remove(marker);
        std::fprintf(stderr, "Generating a shop with %lld entries in %s ...\n", static_cast<long long>(shop.n),
                     qPrintable(dir));
        const auto t0 = std::chrono::steady_clock::now();
        DemoOptions opt = DemoOptions::bench(shop.n);
        opt.seed = kSeed;
        opt.now = benchNow();
        // Starting at -1 makes the first report print even at 0%. After that a line appears when
        // the tens digit changes: 19% is tenth 1 and silent after 10%, 20% is tenth 2 and printed.
        int lastTenth = -1;
        opt.progress = [&](qint64 done, qint64 total) {
            // The max keeps a total of zero from dividing by zero. 25,000 of 100,000 records gives
            // 25.
            const int percent = static_cast<int>(done * 100 / std::max<qint64>(1, total));
            if (percent / 10 != lastTenth) {
                lastTenth = percent / 10;
                std::fprintf(stderr, "  %3d%% (%lld of %lld records)\n", percent, static_cast<long long>(done),
                             static_cast<long long>(total));
            }
        };
        DemoResult result;
        {
            DbService gen(shop.pristine);
            try {
                result = DemoData::seed(gen, opt);
            } catch (const std::exception& e) {
                // Leaves before the marker is written, so the half-filled file is not taken for a
                // finished shop later.
                die(std::string("generating the shop failed: ") + e.what());
            }
            gen.close();  // checkpoints the WAL into the file
        }
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::fprintf(stderr, "  done in %.1f s: %lld entries, %lld invoices, %d customers, %d items\n", secs,
                     static_cast<long long>(result.entries), static_cast<long long>(result.invoices),
                     result.customers, result.items);
        // Written last, once the generating service is closed and gone. Later runs look only at
        // whether the file exists; the seconds in it are for a human reader.
        QFile m(marker);
        if (!m.open(QIODevice::WriteOnly)) die("cannot write " + marker.toStdString());
        m.write(QByteArray::number(secs));
    }
    {
        // A shop generated by an earlier build takes the newer schema steps
        // once, here, so no working copy pays for them.
        DbService upgrade(shop.pristine);
        try {
            upgrade.open();
        } catch (const std::exception& e) {
            die(std::string("opening the generated shop failed: ") + e.what());
        }
    }
    // QFile::copy does not overwrite, so the old working copy has to go first. It also takes the
    // main database file alone, which is why copying waits until the block above has let go of the
    // pristine shop.
    removeDb(shop.work);
    if (!QFile::copy(shop.pristine, shop.work)) die("cannot copy the shop to " + shop.work.toStdString());
}

// The read statements as DbService issues them.
const char* const kStatsSql = "SELECT sales, expenses, purchases, gst FROM business_totals WHERE business_id = ?";
// The second parameter is the row limit, bound to 100 by directRecent to match the service call.
// readAll copies every column named here, so the length of this list is part of the direct side's
// time.
const char* const kRecentSql =
    "SELECT id, business_id, type, amount, description, customer_id, supplier_id, source, category, payment_mode, "
    "voucher_no, created_at FROM entries WHERE business_id = ? ORDER BY created_at DESC LIMIT ?";
const char* const kInvoicesSql =
    "SELECT id, business_id, invoice_no, customer_id, customer_name, customer_gstin, customer_phone, invoice_date, "
    "due_date, subtotal, cgst, sgst, igst, total, status, invoice_type, notes, created_at, place_of_supply FROM invoices "
    "WHERE business_id = ? ORDER BY created_at DESC LIMIT ?";

// Opens the working file twice, first through DbService and then as a plain SQLite connection, and
// fills every field the benchmarks rely on. ensureShop must have made the copy. reopenFresh calls
// this too, so the one-call timings below are printed again for every fresh copy.
void openShop(Shop& shop) {
    shop.svc = std::make_unique<DbService>(shop.work);
    const auto b = shop.svc->getBusiness();
    if (!b) die("the generated shop has no business");
    shop.businessId = b->id;
    // The whole-list reads the app makes after each change, timed once for scale.
    const auto t0 = std::chrono::steady_clock::now();
    const auto customers = shop.svc->getCustomers(shop.businessId);
    const auto t1 = std::chrono::steady_clock::now();
    const auto items = shop.svc->getItems(shop.businessId);
    const auto t2 = std::chrono::steady_clock::now();
    std::fprintf(stderr, "N=%lld: getCustomers (%lld rows) %.1f ms, getItems (%lld rows) %.1f ms, one call each\n",
                 static_cast<long long>(shop.n), static_cast<long long>(customers.size()),
                 std::chrono::duration<double, std::milli>(t1 - t0).count(), static_cast<long long>(items.size()),
                 std::chrono::duration<double, std::milli>(t2 - t1).count());
    // Checked before the list is indexed, since at() needs an index inside the list.
    if (customers.isEmpty()) die("the generated shop has no customers");
    // The middle customer of the list, for example index 250 of 500. Both variants book on this
    // one, so they update the same row.
    shop.customerId = customers.at(customers.size() / 2).id;
    // The benchmark's invoices continue the year's numbering, as the app's do.
    shop.sequence = shop.svc->nextInvoiceNo(shop.businessId).section(QLatin1Char('/'), -1).toLongLong() - 1;

    // Opened without the create flag, so a missing working file is an error here instead of a new,
    // empty database.
    if (sqlite3_open_v2(shop.work.toUtf8().constData(), &shop.raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        die("cannot open " + shop.work.toStdString());
    // The synchronous level and the busy timeout belong to a connection, so this one needs its
    // own. With FULL in WAL mode each commit waits for the log to reach the disk, and that wait is
    // part of the write timings.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA busy_timeout=5000"}) {
        Stmt p(shop.raw, pragma);
        p.run();
    }
    sqlite3* r = shop.raw;
    // The statements are prepared once, outside the timed loops, so the direct side's times hold
    // binding, stepping and copying but no SQL parsing.
    shop.stats = Stmt(r, kStatsSql);
    shop.recent = Stmt(r, kRecentSql);
    shop.invoices = Stmt(r, kInvoicesSql);
    // Column order as DbService writes a record's row.
    shop.insertEntry = Stmt(r,
                            "INSERT OR REPLACE INTO entries (id, business_id, type, amount, description, customer_id, "
                            "supplier_id, source, category, payment_mode, voucher_no, created_at) "
                            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    // Adds to the stored balance inside the database, so no read has to come first. The parameters
    // are the amount, the time and the customer's id.
    shop.adjustCustomer = Stmt(r, "UPDATE customers SET balance = balance + ?, updated_at = ? WHERE id = ?");
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not at the first insert.
    shop.begin = Stmt(r, "BEGIN IMMEDIATE");
    shop.commit = Stmt(r, "COMMIT");
    shop.insertInvoice = Stmt(r,
                              "INSERT OR REPLACE INTO invoices (id, business_id, invoice_no, customer_id, "
                              "customer_name, customer_gstin, customer_phone, invoice_date, due_date, subtotal, cgst, "
                              "sgst, igst, total, status, invoice_type, notes, created_at) "
                              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    shop.deleteLines = Stmt(r, "DELETE FROM invoice_items WHERE invoice_id = ?");
    shop.insertLine = Stmt(r,
                           "INSERT INTO invoice_items (id, invoice_id, business_id, item_name, hsn, qty, unit, "
                           "rate, gst_rate, amount, cgst, sgst, igst) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // The statement DbService::nextInvoiceNo issues.
    shop.nextNumber = Stmt(r, "SELECT MAX(number_seq) FROM invoices WHERE business_id = ? AND number_year = ?");
}

// A write benchmark measures at the size it names: each repetition starts
// from a fresh copy of the generated shop, not from one its earlier
// repetitions (or the other side's) grew.
void reopenFresh(Shop& shop);

// Undoes openShop. Each assignment finalizes one statement, and all of them must be gone before
// the connection closes: sqlite3_close refuses with SQLITE_BUSY while a statement is left and
// keeps the connection open.
void closeShop(Shop& shop) {
    shop.stats = Stmt();
    shop.recent = Stmt();
    shop.invoices = Stmt();
    shop.insertEntry = Stmt();
    shop.adjustCustomer = Stmt();
    shop.begin = Stmt();
    shop.commit = Stmt();
    shop.insertInvoice = Stmt();
    shop.deleteLines = Stmt();
    shop.insertLine = Stmt();
    shop.nextNumber = Stmt();
    sqlite3_close(shop.raw);
    shop.raw = nullptr;
    shop.svc.reset();
}

// Both connections are closed before the files are replaced, as they would otherwise go on working
// on the deleted ones. The statements, ids and sequence are set again by openShop, so callers must
// read them after this call. It runs ahead of the benchmark loop and is not timed.
void reopenFresh(Shop& shop) {
    closeShop(shop);
    removeDb(shop.work);
    if (!QFile::copy(shop.pristine, shop.work)) die("cannot copy the shop to " + shop.work.toStdString());
    openShop(shop);
}

// ---- the operations ----------------------------------------------------------------------

const std::string kNowText = kNow;

InvoiceLines benchLines() {
    InvoiceLines lines;
    const struct {
        const char* item;
        const char* hsn;
        double qty, rate, gst;
    } src[] = {{"Tata Salt 1kg", "2501", 2, 28, 0},
               {"Aashirvaad Atta 5kg", "1101", 1, 285, 5},
               {"Surf Excel Easy Wash 1kg", "3402", 3, 135, 18}};
    for (const auto& s : src) {
        const double amount = s.qty * s.rate;
        // Dividing by 200 turns the percentage into a fraction and halves it. Three packs at 135
        // make 405, and 405 * 18 / 200 = 36.45 goes to CGST and the same to SGST.
        const double half = amount * s.gst / 200.0;
        lines << InvoiceLine{.itemName = QString::fromLatin1(s.item),
                             .hsn = QString::fromLatin1(s.hsn),
                             .qty = s.qty,
                             .rate = s.rate,
                             .gstRate = s.gst,
                             .amount = amount,
                             .cgst = half,
                             .sgst = half};
    }
    return lines;
}

void dbStats(benchmark::State& st, Shop* shop) {
    for (auto _ : st) benchmark::DoNotOptimize(shop->svc->getStats(shop->businessId));
}

// The id is converted once before the loop, so the conversion is not charged to the SQL.
void directStats(benchmark::State& st, Shop* shop) {
    const std::string biz = shop->biz();
    for (auto _ : st) {
        double sums[4] = {0, 0, 0, 0};
        shop->stats.reset().text(1, biz);
        // Without a totals row the sums stay zero.
        if (shop->stats.step())
            for (int i = 0; i < 4; ++i) sums[i] = sqlite3_column_double(shop->stats.get(), i);
        // One step leaves the statement standing on its row with the read still open. The reset
        // ends that read, so it does not hold back a checkpoint of the WAL.
        shop->stats.reset();
        benchmark::DoNotOptimize(sums);
    }
}

// The limit of 100 appears here, in directRecent and in the operation's name in kOps; the three
// have to change together.
void dbRecent(benchmark::State& st, Shop* shop) {
    for (auto _ : st) benchmark::DoNotOptimize(shop->svc->getRecentEntries(shop->businessId, 100));
}

void directRecent(benchmark::State& st, Shop* shop) {
    const std::string biz = shop->biz();
    for (auto _ : st) {
        shop->recent.reset().text(1, biz).integer(2, 100);
        benchmark::DoNotOptimize(readAll(shop->recent));
        shop->recent.reset();
    }
}

void dbInvoices(benchmark::State& st, Shop* shop) {
    for (auto _ : st) benchmark::DoNotOptimize(shop->svc->getInvoices(shop->businessId, 100));
}

void directInvoices(benchmark::State& st, Shop* shop) {
    const std::string biz = shop->biz();
    for (auto _ : st) {
        shop->invoices.reset().text(1, biz).integer(2, 100);
        benchmark::DoNotOptimize(readAll(shop->invoices));
        shop->invoices.reset();
    }
}

// directAddEntry binds these same values as literals, so a change here needs the same change there
// or the two sides write different rows. The id is left to the caller, which needs a new one per
// iteration.
LedgerEntry benchEntry(const Shop& shop) {
    LedgerEntry e;
    e.businessId = shop.businessId;
    e.type = EntryType::sale;
    e.amount = 240;
    e.description = QStringLiteral("Tel 2 pkt");
    e.customerId = shop.customerId;
    e.source = QStringLiteral("manual");
    e.category = QStringLiteral("sales");
    e.paymentMode = QStringLiteral("CREDIT");
    e.voucherNo = QStringLiteral("V-4242");
    e.createdAt = benchNow();
    return e;
}

// Timed as a pair: one iteration stores the entry and then moves the customer's balance by the
// same 240.
void dbAddEntry(benchmark::State& st, Shop* shop) {
    reopenFresh(*shop);
    LedgerEntry e = benchEntry(*shop);
    for (auto _ : st) {
        e.id = QStringLiteral("e_") + QString::number(shop->nextId());
        shop->svc->addEntry(e);
        shop->svc->adjustCustomerBalance(shop->customerId, 240);
    }
}

// No transaction is opened, so SQLite commits the insert and the balance update separately: two
// commits per iteration.
void directAddEntry(benchmark::State& st, Shop* shop) {
    reopenFresh(*shop);
    const std::string biz = shop->biz(), cust = shop->cust();
    for (auto _ : st) {
        const std::string id = "e_" + std::to_string(shop->nextId());
        shop->insertEntry.reset()
            .text(1, id)
            .text(2, biz)
            .text(3, "sale")
            .real(4, 240)
            .text(5, "Tel 2 pkt")
            .text(6, cust)
            .null(7)
            .text(8, "manual")
            .text(9, "sales")
            .text(10, "CREDIT")
            .text(11, "V-4242")
            .text(12, kNowText)
            .run();
        shop->adjustCustomer.reset().real(1, 240).text(2, kNowText).text(3, cust).run();
    }
}

// The id and the invoice number are filled in by the caller for each iteration. The other values
// are repeated as literals in directSaveInvoice and must be kept equal there.
Invoice benchInvoice(const Shop& shop) {
    Invoice inv;
    inv.businessId = shop.businessId;
    inv.customerId = shop.customerId;
    inv.customerName = QStringLiteral("Ramesh Patil");
    inv.customerPhone = QStringLiteral("9822012345");
    inv.invoiceDate = benchNow();
    inv.subtotal = 1026;
    inv.cgst = 43.58;
    inv.sgst = 43.58;
    inv.total = 1113.16;
    return inv;
}

void dbSaveInvoice(benchmark::State& st, Shop* shop) {
    reopenFresh(*shop);
    Invoice inv = benchInvoice(*shop);
    const InvoiceLines lines = benchLines();
    for (auto _ : st) {
        const qint64 id = shop->nextId();
        inv.id = QStringLiteral("inv_") + QString::number(id);
        // Padded with zeros to four digits, so 42 becomes 25-26/0042, while 12345 keeps its five
        // digits. The fixed year fits kNow, since March 2026 belongs to the financial year that
        // began in April 2025.
        inv.invoiceNo = QStringLiteral("25-26/%1").arg(++shop->sequence, 4, 10, QLatin1Char('0'));
        shop->svc->saveInvoice(inv, lines);
    }
}

// The invoice, the removal of old lines and the three new lines share one transaction, so an
// iteration has a single commit.
void directSaveInvoice(benchmark::State& st, Shop* shop) {
    reopenFresh(*shop);
    const std::string biz = shop->biz(), cust = shop->cust();
    // The first ten characters of the time, 2026-03-15, serve as the invoice date.
    const std::string date = kNowText.substr(0, 10);
    const InvoiceLines lines = benchLines();
    for (auto _ : st) {
        const qint64 n = shop->nextId();
        const std::string id = "inv_" + std::to_string(n);
        const qint64 number = ++shop->sequence;
        shop->begin.reset().run();
        shop->insertInvoice.reset()
            .text(1, id)
            .text(2, biz)
            .text(3, QStringLiteral("25-26/%1").arg(number, 4, 10, QLatin1Char('0')).toStdString())
            .text(4, cust)
            .text(5, "Ramesh Patil")
            .null(6)
            .text(7, "9822012345")
            .text(8, date)
            .null(9)
            .real(10, 1026)
            .real(11, 43.58)
            .real(12, 43.58)
            .real(13, 0)
            .real(14, 1113.16)
            .text(15, "PAID")
            .text(16, "TAX_INVOICE")
            .null(17)
            .text(18, kNowText)
            .run();
        // Clearing the lines first lets an invoice be saved again under its id without leaving old
        // lines or clashing with their ids, which are the invoice's id plus _1, _2 and _3. Here
        // the id is new and nothing matches, but the statement still costs its time.
        shop->deleteLines.reset().text(1, id).run();
        int k = 1;
        for (const InvoiceLine& l : lines) {
            shop->insertLine.reset()
                .text(1, id + "_" + std::to_string(k++))
                .text(2, id)
                .text(3, biz)
                .text(4, l.itemName.toStdString())
                .text(5, l.hsn.value_or(QString()).toStdString())
                .real(6, l.qty)
                .text(7, "pc")
                .real(8, l.rate)
                .real(9, l.gstRate)
                .real(10, l.amount)
                .real(11, l.cgst)
                .real(12, l.sgst)
                .real(13, 0)
                .run();
        }
        // The wait for the disk falls here, because the connection runs with synchronous=FULL.
        shop->commit.reset().run();
    }
}

void dbNextInvoiceNo(benchmark::State& st, Shop* shop) {
    for (auto _ : st) benchmark::DoNotOptimize(shop->svc->nextInvoiceNo(shop->businessId));
}

// In the first days of a financial year every number of the past year is
// longer than (or as long as) the new year's, none of them in its range.
void dbNextInvoiceNoNewYear(benchmark::State& st, Shop* shop) {
    // This is the clock main gave to Platform, so from here on the application's time is April
    // 2026.
    benchClock()->set(*Timestamp::parse(QString::fromLatin1(kNewYear)));
    for (auto _ : st) benchmark::DoNotOptimize(shop->svc->nextInvoiceNo(shop->businessId));
    // Put back for the benchmarks that follow, which expect kNow.
    benchClock()->set(benchNow());
}

// The same statement as DbService::nextInvoiceNo, for the year's prefix.
void directNumber(benchmark::State& st, Shop* shop, int year) {
    const std::string biz = shop->biz();
    for (auto _ : st) {
        shop->nextNumber.reset().text(1, biz).integer(2, year);
        // MAX answers with one row even when no invoice matches. Its value is then NULL, which
        // sqlite3_column_int64 reads as 0, so the numbering of year 26 starts at 26-27/0001.
        const sqlite3_int64 highest = shop->nextNumber.step() ? sqlite3_column_int64(shop->nextNumber.get(), 0) : 0;
        shop->nextNumber.reset();
        char out[64];
        std::snprintf(out, sizeof out, "%d-%d/%04lld", year, (year + 1) % 100, static_cast<long long>(highest + 1));
        benchmark::DoNotOptimize(out);
    }
}

// The year is the two-digit start of the financial year and is passed in, so neither direct
// variant depends on the clock: 25 belongs to kNow, 26 to kNewYear.
void directNextInvoiceNo(benchmark::State& st, Shop* shop) { directNumber(st, shop, 25); }
void directNextInvoiceNoNewYear(benchmark::State& st, Shop* shop) { directNumber(st, shop, 26); }

// ---- results ---------------------------------------------------------------------------------

struct Op {
    // Goes into the benchmark's name through key() and is also the label in the table.
    const char* name;
    void (*viaService)(benchmark::State&, Shop*);
    void (*direct)(benchmark::State&, Shop*);
    bool scaleGoal;  // its time at N must stay within 1.5x of its time at 10,000
};

// Each row becomes two benchmarks per shop in main and one table line per size. The order counts:
// the first three only read and stand before the writes, so in a full run they see the copy before
// any benchmark has added to it.
const Op kOps[] = {
    {"getStats", dbStats, directStats, false},
    {"getRecentEntries(100)", dbRecent, directRecent, false},
    {"getInvoices(100)", dbInvoices, directInvoices, false},
    {"addEntry+adjustCustomerBalance", dbAddEntry, directAddEntry, true},
    {"saveInvoice(3 lines)", dbSaveInvoice, directSaveInvoice, true},
    {"nextInvoiceNo", dbNextInvoiceNo, directNextInvoiceNo, true},
    {"nextInvoiceNo (new FY)", dbNextInvoiceNoNewYear, directNextInvoiceNoNewYear, true},
};

struct Timing {
    double real = 0;  // microseconds, median
    double cpu = 0;
};
// Benchmark name "op|variant|N" -> median times.
std::map<std::string, Timing> gMedians;

// The reporter's times are in the unit the benchmark was registered with. That is microseconds in
// main, which takes the default branch; the other cases keep the table right if a registration
// changes.
double toMicros(double t, benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond: return t / 1000.0;
    case benchmark::kMillisecond: return t * 1000.0;
    case benchmark::kSecond: return t * 1e6;
    default: return t;
    }
}

// Prints the usual console output and, on the way, stores one timing per benchmark in gMedians for
// printTable.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    explicit CollectingReporter(bool aggregatesOnly) : aggregatesOnly_(aggregatesOnly) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // A failed run stores nothing, and printTable then leaves its line out.
            if (r.error_occurred) continue;
            const bool median = r.aggregate_name == "median";
            // With several repetitions only the median row is kept, not the mean or the deviation.
            // A single repetition has no aggregates, so its plain run, the one with an empty
            // aggregate name, stands in for the median.
            if (aggregatesOnly_ ? !median : !r.aggregate_name.empty()) continue;
            // function_name is the name as registered, without suffixes such as /real_time, so it
            // equals the text that key() builds.
            gMedians[r.run_name.function_name] = {toMicros(r.GetAdjustedRealTime(), r.time_unit),
                                                  toMicros(r.GetAdjustedCPUTime(), r.time_unit)};
        }
    }

private:
    bool aggregatesOnly_;
};

// Gives names such as getStats|DbService|10000. main registers with it and printTable looks up
// with it, so both must pass the same variant words.
std::string key(const char* op, const char* variant, qint64 n) {
    return std::string(op) + "|" + variant + "|" + std::to_string(n);
}

// The format must take exactly one double. Results longer than 63 characters are cut.
std::string fmt(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// Wall-clock medians decide (writes wait for the disk); the CPU-time ratio
// beside them is steadier when other work shares the machine.
void printTable(const std::vector<qint64>& sizes) {
    std::printf("\n%-31s %8s %13s %12s %6s %6s %9s  %s\n", "operation", "N", "DbService us", "direct us",
                "ratio", "<=1.5x", "cpu ratio", "DbService at N vs 10k");
    for (const Op& op : kOps) {
        for (qint64 n : sizes) {
            const auto a = gMedians.find(key(op.name, "DbService", n));
            const auto b = gMedians.find(key(op.name, "direct", n));
            // A line needs both sides; a --benchmark_filter that leaves one out drops it from the
            // table.
            if (a == gMedians.end() || b == gMedians.end()) continue;
            // Above 1 the service is the slower side: 300 us against 200 us gives 1.50, which
            // still counts as a yes.
            const double ratio = a->second.real / b->second.real;
            const double cpuRatio = b->second.cpu > 0 ? a->second.cpu / b->second.cpu : 0;
            // Time at N against time at 10,000; the direct side's and the CPU
            // time's growth beside it tell the disk's moods from real growth.
            std::string scale = "-";
            if (op.scaleGoal) {
                // The 10,000-entry shop is its own base and shows 1.00x. If either base was not
                // measured, the column keeps its dash.
                const auto base = gMedians.find(key(op.name, "DbService", 10000));
                const auto directBase = gMedians.find(key(op.name, "direct", 10000));
                if (base != gMedians.end() && directBase != gMedians.end()) {
                    // With 100 us at 10,000 entries, 120 us at N prints 1.20x ok and 160 us prints
                    // 1.60x SLOW.
                    const double sc = a->second.real / base->second.real;
                    scale = fmt("%.2fx", sc) + (sc <= 1.5 ? " ok" : " SLOW") +
                            fmt(" (direct %.2fx", b->second.real / directBase->second.real) +
                            fmt(", cpu %.2fx)", a->second.cpu / base->second.cpu);
                }
            }
            std::printf("%-31s %8lld %13.1f %12.1f %6.2f %6s %9.2f  %s\n", op.name, static_cast<long long>(n),
                        a->second.real, b->second.real, ratio, ratio <= 1.5 ? "yes" : "NO", cpuRatio, scale.c_str());
        }
    }
    std::fflush(stdout);
}

}  // namespace

// Prepares all shops before any benchmark is registered, runs them, prints the table and then
// removes the working copies. The generated shops stay for the next run.
int main(int argc, char** argv) {
    tijorix::Platform::prepareProcess();
    QCoreApplication app(argc, argv);

    bool full = qgetenv("TIJORIX_BENCH_FULL") == "1";
    int reps = 5;
    // Our own flags; the rest goes to Google Benchmark.
    std::vector<char*> rest{argv[0]};
    // Our own flags are taken out first, because ReportUnrecognizedArguments below would reject
    // them. A --reps value that is zero, negative or not a number becomes 1.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--full") == 0)
            full = true;
        else if (std::strncmp(argv[i], "--reps=", 7) == 0)
            reps = std::max(1, std::atoi(argv[i] + 7));
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    // Removes the flags it knows from the list and lowers restCount. Whatever remains is unknown
    // and ends the program before a shop is generated.
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 1;

    // Set before the shops are made and opened, so code that asks Platform for the time gets kNow
    // from the start.
    Platform::setClock(benchClock());
    // A fixed number of iterations per run (one run, no estimate runs before
    // it), for counting instructions: bench/callgrind_ratio.sh.
    const int iterations = qEnvironmentVariableIntValue("TIJORIX_BENCH_ITERATIONS");

    // The 10,000 size has to stay in the list, since printTable measures growth against it.
    std::vector<qint64> sizes{10000, 100000};
    if (full) sizes.push_back(1000000);
    else std::fprintf(stderr, "(1,000,000 entries skipped: pass --full or set TIJORIX_BENCH_FULL=1)\n");

    // The registered benchmarks keep plain pointers to these shops, so each lives at a fixed
    // address of its own and the list must outlast the run.
    std::vector<std::unique_ptr<Shop>> shops;
    for (qint64 n : sizes) {
        auto shop = std::make_unique<Shop>();
        shop->n = n;
        ensureShop(*shop);
        openShop(*shop);
        shops.push_back(std::move(shop));
    }

    for (auto& shop : shops) {
        for (const Op& op : kOps) {
            for (const char* variant : {"DbService", "direct"}) {
                auto fn = std::strcmp(variant, "DbService") == 0 ? op.viaService : op.direct;
                Shop* s = shop.get();
                auto* b = benchmark::RegisterBenchmark(key(op.name, variant, shop->n).c_str(),
                                                       [fn, s](benchmark::State& st) { fn(st, s); });
                // Real time is used to choose the iteration count and to report, since writes
                // spend time waiting for the disk that CPU time would not show.
                b->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(reps)->ReportAggregatesOnly(reps > 1);
                if (iterations > 0) b->Iterations(iterations);
            }
        }
    }

    // Must follow the same condition as ReportAggregatesOnly above. Told to expect plain runs
    // while only aggregates are reported, it would store nothing and the table would be empty.
    CollectingReporter reporter(reps > 1);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(sizes);

    for (auto& shop : shops) {
        // Both connections are closed before the files are deleted.
        closeShop(*shop);
        removeDb(shop->work);
    }
    benchmark::Shutdown();
    return 0;
}
