// tijorix_crash_harness: proves that the books survive a crash, a full disk
// and several writers at once.
//
//   crash [--ops a,b] [--random N]   every bookkeeping operation in a child
//                                    process killed at each disk write and
//                                    sync in turn (and, with --random, at N
//                                    random moments per operation)
//   disk-full [--ops a,b]            the same with the disk full from the
//                                    k-th write on
//   concurrency --writers N --rounds R
//                                    N processes issuing invoices, payments
//                                    and entries at once
//
// After every trial the file is opened and checked: integrity_check is ok,
// the running totals equal the sums of the rows, invoice numbers are unique,
// and the books are exactly as before the operation or exactly as after it
// (the same rows, balances and stock as an undisturbed run): an operation
// reported done is there whole, and none is ever half there. Prints one line
// per operation with the trials, crash points and losses; exits 1 on any
// finding.

#include "fault_vfs.h"

#include "ai/draft_entry.h"
#include "billing/billing_service.h"
#include "db/db_service.h"
#include "foundation/ids.h"
#include "foundation/owner_message.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/text_to_speech.h"
#include "services/app_services.h"
#include "state/app_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <cstdio>
#include <unistd.h>

namespace tijorix::harness {
namespace {

// These ids are also spelled out as literals in the SQL of reference and concurrencyMain, so a
// changed id must change there too.
const char* const kBusiness = "biz_harness";
const char* const kCustomer = "cust_harness";
const char* const kSupplier = "supp_harness";
const char* const kItem = "item_harness";
// Exit codes of a child that ended by itself: 3 after an operation threw, 4 when the shop could
// not be loaded. They have to differ from kExitKilled, which crashMain takes as proof that the
// planned crash point was reached.
constexpr int kExitFailed = 3;
constexpr int kExitLoad = 4;

// The operations run when --ops is not given. kTornPayment is left out, so a plain run is not
// failed by it; crashMain accepts it when it is named.
const QStringList& allOps() {
    static const QStringList ops = {QStringLiteral("entry"),   QStringLiteral("pay_in"), QStringLiteral("pay_out"),
                                    QStringLiteral("invoice"), QStringLiteral("item"),   QStringLiteral("stock"),
                                    QStringLiteral("customer")};
    return ops;
}

// What an undisturbed run of each operation changes: the harness customer's
// balance, the supplier's, the item's stock, and how many rows it adds.
struct Expected {
    // expectedOf fills these by position, so the order of the fields here is part of its table.
    // The first three are changes, not final values: a customer figure of 250 means the balance
    // goes from 500 to 750.
    double customer = 0, supplier = 0, stock = 0;
    int entries = 0, invoices = 0, customers = 0, items = 0;
};

// Not a real operation: a payment written the way that once tore (the entry
// and the balance move as two separate writes), so that the harness shows it
// finds such a fault (CTest expects it to fail on this one).
const QString kTornPayment = QStringLiteral("torn_payment");

// The figures follow from the literals in runOp and the opening shop in makeBase; change one and
// the matching row here must follow, or reference reports the operation before any trial is run.
Expected expectedOf(const QString& op) {
    // 2 kg at 125 is a sale of 250 on the customer's account, and the 2 kg leave the stock.
    if (op == QLatin1String("entry")) return {250, 0, -2, 1, 0, 0, 0};
    if (op == QLatin1String("pay_in") || op == kTornPayment) return {-100, 0, 0, 1, 0, 0, 0};
    if (op == QLatin1String("pay_out")) return {0, -80, 0, 1, 0, 0, 0};
    // 3 at 50 is 150, and 5 percent tax adds 7.5, hence 157.5 on the balance. One invoice also
    // adds one ledger entry and takes 3 from the stock.
    if (op == QLatin1String("invoice")) return {157.5, 0, -3, 1, 1, 0, 0};  // the bill names the item
    if (op == QLatin1String("item")) return {0, 0, 0, 0, 0, 0, 1};
    if (op == QLatin1String("stock")) return {0, 0, 10, 0, 0, 0, 0};
    return {0, 0, 0, 0, 0, 1, 0};  // customer
}

void say(const QByteArray& line) {
    // The parent splits the output at newlines and compares whole lines, so text and newline go
    // out together in one call.
    const QByteArray l = line + '\n';
    // Straight to the descriptor: the process may end at the next write.
    [[maybe_unused]] const auto n = ::write(1, l.constData(), static_cast<size_t>(l.size()));
}

// ---- the child: one operation on a copy of the shop -------------------------------

void runOp(AppState& state, DbService& db, const QString& op) {
    // Each branch uses fixed amounts, so that two runs from the same base give the same books. New
    // rows get fresh ids on each run, which is why books leaves ids out of the comparison. An
    // exception leaves through the caller, which turns it into a FAILED line.
    const QString customer = QString::fromLatin1(kCustomer);
    if (op == kTornPayment) {
        LedgerEntry e;
        e.id = ids::micro(QString::fromLatin1(ids::kEntry));
        e.businessId = state.businessId();
        e.type = EntryType::paymentReceived;
        e.amount = 100;
        e.description = QStringLiteral("Customer Payment Received");
        e.category = QStringLiteral("payment_in");
        e.customerId = customer;
        e.createdAt = Platform::clock().now();
        // A crash after this write and before the next leaves the entry stored with the balance
        // still at 500 instead of 400. That matches neither the books before nor those after, so
        // judge counts it as half there.
        db.addEntry(e);
        db.adjustCustomerBalance(customer, -100);
    } else if (op == QLatin1String("entry")) {
        DraftEntry d;
        d.type = EntryType::sale;
        d.amount = 250;
        d.item = QStringLiteral("Chawal");
        d.quantity = 2;
        d.rate = 125;
        d.unit = QStringLiteral("kg");
        state.commitEntry(d, customer);
    } else if (op == QLatin1String("pay_in")) {
        state.recordCustomerPayment(customer, 100);
    } else if (op == QLatin1String("pay_out")) {
        // The payment call takes the supplier record and not its id, so the record is looked up in
        // the loaded state. Were the id not found, nothing would be paid and reference would
        // report a supplier balance that moved by 0, not -80.
        for (const Supplier& s : state.suppliers())
            if (s.id == QLatin1String(kSupplier)) state.recordSupplierPayment(s, 80);
    } else if (op == QLatin1String("invoice")) {
        Bill bill;
        bill.customerId = customer;
        bill.customerName = QStringLiteral("Harness Customer");
        bill.status = QStringLiteral("CREDIT");
        bill.placeOfSupply = QStringLiteral("27");
        bill.lines << BillLine{QStringLiteral("Chawal"), 3, 50, 5};
        state.issueInvoice(bill);
    } else if (op == QLatin1String("item")) {
        Item i;
        i.id = ids::micro(QString::fromLatin1(ids::kItem));
        i.businessId = state.businessId();
        i.name = QStringLiteral("Harness New Item");
        i.rate = 20;
        i.stock = 5;
        state.saveItem(i);
    } else if (op == QLatin1String("stock")) {
        DraftEntry d;
        d.type = EntryType::inventoryAdd;
        d.item = QStringLiteral("Chawal");
        d.quantity = 10;
        d.unit = QStringLiteral("kg");
        state.commitEntry(d, std::nullopt);
    } else if (op == QLatin1String("customer")) {
        Customer c;
        c.id = ids::micro(QString::fromLatin1(ids::kCustomer));
        c.businessId = state.businessId();
        c.name = QStringLiteral("Harness New Customer");
        // This opening balance belongs to the new customer. Expected.customer follows the harness
        // customer alone, so the operation shows there as 0 and as one more row in customers.
        c.balance = 300;
        state.saveCustomer(c);
    } else {
        throw std::invalid_argument("unknown operation");
    }
}

// child op DIR OP kill|full|none K   (K < 0: wait for a line on standard input first)
// child writer DIR INDEX ROUNDS
int childMain(const QStringList& args) {
    // The parent starts this same program again with these arguments, and the two talk through
    // lines on standard output: READY, DONE, FAILED and CALLS for an operation, INVOICE, PAY,
    // ENTRY and ERROR for a writer, LOADFAIL for both.
    const QString mode = args.value(0);
    QStringList platformArgs = {QStringLiteral("--data-dir"), args.value(1)};
    // The data folder has to be set before AppServices is built, so that the child works on its
    // own copy of the shop.
    Platform::configureFromArguments(platformArgs);
    Platform::setTts(std::make_shared<SilentTextToSpeech>());
    // Must come before the database is opened, because SQLite picks the VFS of a connection when
    // it opens it. Writers skip this and run on the ordinary VFS.
    if (mode == QLatin1String("op")) installFaultVfs();

    int code = 0;
    {
        // The inner block ends the life of state and then of services before the CALLS line is
        // printed. The fault is still armed at that time, so writes made while closing are crash
        // points as well.
        AppServices services;
        AppState::Options o;
        o.loadOnStart = false;
        o.autoSync = false;
        AppState state(services, o);
        // Loading is called here by hand, with the automatic start turned off, so that it is over
        // before the fault is armed and its writes are not counted.
        state._loadInitialState();
        if (state.loadError() || !state.business()) {
            say("LOADFAIL");
            return kExitLoad;
        }

        if (mode == QLatin1String("writer")) {
            const int rounds = args.value(3).toInt();
            for (int r = 0; r < rounds; ++r) {
                try {
                    // The three kinds of work take turns: 30 rounds give 10 invoices, 10 payments
                    // and 10 sales. The amounts 157.5, 100 and 250 are repeated in the expected
                    // balance of concurrencyMain.
                    switch (r % 3) {
                    case 0: {
                        Bill bill;
                        bill.customerId = QString::fromLatin1(kCustomer);
                        bill.customerName = QStringLiteral("Harness Customer");
                        bill.status = QStringLiteral("CREDIT");
                        bill.placeOfSupply = QStringLiteral("27");
                        bill.lines << BillLine{QStringLiteral("Chawal"), 3, 50, 5};
                        // The line is printed once issueInvoice has returned, so the parent counts
                        // invoices that were reported as issued, and gets the number to look for
                        // duplicates.
                        say("INVOICE " + state.issueInvoice(bill).invoice.invoiceNo.toUtf8());
                        break;
                    }
                    case 1:
                        state.recordCustomerPayment(QString::fromLatin1(kCustomer), 100);
                        say("PAY");
                        break;
                    default:
                        state.addManual(EntryType::sale, QStringLiteral("Harness sale"), QStringLiteral("sales"), 250,
                                        QString::fromLatin1(kCustomer));
                        say("ENTRY");
                    }
                } catch (const std::exception& e) {
                    // A failed round is reported and the writer goes on; its exit code stays 0.
                    // The parent turns the line into a finding and does not count the round among
                    // those that must be stored.
                    say("ERROR " + QByteArray(e.what()));
                }
            }
            return 0;
        }

        const QString op = args.value(2);
        const QString faultName = args.value(3);
        const long k = args.value(4).toLong();
        say("READY");
        // A negative k makes the child wait here, so that the parent can start its clock at the
        // operation itself and leave out process start and loading.
        if (k < 0) {
            char buf[16];
            [[maybe_unused]] const auto n = ::read(0, buf, sizeof buf);
        }
        const Fault fault = faultName == QLatin1String("kill")   ? Fault::kill
                            : faultName == QLatin1String("full") ? Fault::diskFull
                                                                 : Fault::none;
        // Counting starts at zero here: k = 1 is the first write or sync after loading. With
        // Fault::none the writes are counted but nothing is disturbed.
        armFault(fault, k < 0 ? 0 : k);
        try {
            runOp(state, services.db(), op);
            // From this line on the operation counts as promised to the owner: judge demands that
            // it is in the file even if the process is killed while closing.
            say("DONE");
        } catch (const std::exception& e) {
            say("FAILED " + ownerMessage(QStringLiteral("Save nahi ho paya"), e).toUtf8());
            code = kExitFailed;
        }
        // Closing (the checkpoint of the WAL) is counted too.
    }
    // Reached when the child was not killed. In a disk-full run the parent compares this number
    // with k to learn whether the fault was met at all.
    say("CALLS " + QByteArray::number(static_cast<qlonglong>(faultCalls())));
    return code;
}

// ---- the parent: files and their checks ---------------------------------------------

class File {
public:
    explicit File(const QString& path) {
        // Without the create flag a missing file is an error and not a new, empty database. Read
        // and write access lets SQLite recover a WAL that a killed child left behind.
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) ok_ = false;
    }
    ~File() { sqlite3_close(db_); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool ok() const { return ok_; }

    // Every row of the query, its columns joined by '|', one row a line.
    QString rows(const char* sql) {
        // Errors become part of the returned text. A query that fails is therefore never taken for
        // one without rows, which matters to soundness, where an empty result means that all is
        // well.
        QString out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return QStringLiteral("<error: ") + QString::fromUtf8(sqlite3_errmsg(db_)) + QLatin1Char('>');
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (i) out += QLatin1Char('|');
                // Fixed to four decimals, so that equal amounts give equal text: 157.5 always
                // reads 157.5000. A NULL column gives an empty string.
                if (sqlite3_column_type(st, i) == SQLITE_FLOAT)
                    out += QString::number(sqlite3_column_double(st, i), 'f', 4);
                else
                    out += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            }
            out += QLatin1Char('\n');
        }
        // The loop also ends on a busy or damaged database. The mark makes such a partial result
        // differ from a complete one.
        if (rc != SQLITE_DONE) out += QStringLiteral("<error: ") + QString::fromUtf8(sqlite3_errmsg(db_)) + QLatin1Char('>');
        sqlite3_finalize(st);
        return out;
    }
    // For queries that give one row with one column. The value comes back through the text of
    // rows, so it is rounded to four decimals, and a result that is not a number gives 0.
    double number(const char* sql) { return rows(sql).trimmed().toDouble(); }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = true;
};

// The books as the owner sees them, without ids and times (which differ
// from run to run).
QString books(File& f) {
    // Each query is sorted by what it shows, so the order in which rows were stored plays no part.
    // Two states are equal when the whole text is equal; a column not named here is not compared,
    // and a new one that an operation changes should be added. The running totals are left to
    // soundness.
    return f.rows("SELECT type, amount, COALESCE(description, ''), COALESCE(customer_id, ''), "
                  "COALESCE(supplier_id, '') FROM entries ORDER BY 1, 2, 3, 4, 5") +
           QStringLiteral("--\n") + f.rows("SELECT name, balance FROM customers ORDER BY name, balance") +
           QStringLiteral("--\n") + f.rows("SELECT name, balance FROM suppliers ORDER BY name, balance") +
           QStringLiteral("--\n") + f.rows("SELECT name, stock, rate FROM items ORDER BY name, stock") +
           QStringLiteral("--\n") +
           f.rows("SELECT invoice_no, customer_name, subtotal, cgst, sgst, igst, total, status FROM invoices "
                  "ORDER BY 1, 2") +
           QStringLiteral("--\n") + f.rows("SELECT item_name, qty, rate, amount FROM invoice_items ORDER BY 1, 2");
}

// What must hold of any file, whatever happened to it.
QStringList soundness(File& f) {
    QStringList problems;
    // These checks need no knowledge of the operation or its outcome, so they serve for single
    // trials and for the concurrent run alike. Each returned line is one problem, and an empty
    // list means none was found.
    const QString integrity = f.rows("PRAGMA integrity_check").trimmed();
    if (integrity != QLatin1String("ok")) problems << QStringLiteral("integrity_check: ") + integrity;
    // Sums of floating point amounts may differ in the last digits depending on the order of
    // adding, hence the tolerance of 1e-6. Supplier payments are kept out of the expenses; IS NOT,
    // unlike <>, still counts an expense whose category is NULL.
    const QString totals = f.rows(
        "SELECT t.business_id FROM business_totals t WHERE "
        "abs(t.sales - (SELECT COALESCE(SUM(amount), 0) FROM entries e WHERE e.business_id = t.business_id AND "
        "e.type = 'sale')) > 1e-6 OR "
        "abs(t.expenses - (SELECT COALESCE(SUM(amount), 0) FROM entries e WHERE e.business_id = t.business_id AND "
        "e.type = 'expense' AND e.category IS NOT 'supplier_payment')) > 1e-6 OR "
        "abs(t.purchases - (SELECT COALESCE(SUM(amount), 0) FROM entries e WHERE e.business_id = t.business_id "
        "AND e.type = 'purchase')) > 1e-6 OR "
        "abs(t.gst - (SELECT COALESCE(SUM(COALESCE(cgst, 0) + COALESCE(sgst, 0) + COALESCE(igst, 0)), 0) FROM "
        "invoices i WHERE i.business_id = t.business_id)) > 1e-6");
    if (!totals.isEmpty()) problems << QStringLiteral("running totals differ from the rows: ") + totals.trimmed();
    // The query above starts from the rows of business_totals, so a business with entries but no
    // totals row would not show up in it. This one looks from the other side.
    const QString missingTotals = f.rows(
        "SELECT DISTINCT business_id FROM entries WHERE business_id NOT IN (SELECT business_id FROM business_totals)");
    if (!missingTotals.isEmpty()) problems << QStringLiteral("no running totals for ") + missingTotals.trimmed();
    // The first 13 characters of created_at are the key of the hour. The full outer join keeps
    // hours that exist on one side only; there one count is NULL, and IS NOT reports the pair
    // where <> would drop it.
    const QString hours = f.rows(
        "SELECT business_id, hour FROM (SELECT business_id, substr(created_at, 1, 13) AS hour, SUM(amount) AS s, "
        "COUNT(*) AS c FROM entries WHERE type = 'sale' GROUP BY 1, 2) r FULL OUTER JOIN sales_by_hour h USING "
        "(business_id, hour) WHERE r.c IS NOT h.count OR abs(COALESCE(r.s, 0) - COALESCE(h.total, 0)) > 1e-6");
    if (!hours.isEmpty()) problems << QStringLiteral("sales by hour differ from the rows: ") + hours.trimmed();
    const QString dupes = f.rows(
        "SELECT business_id, invoice_no, COUNT(*) FROM invoices GROUP BY 1, 2 HAVING COUNT(*) > 1");
    if (!dupes.isEmpty()) problems << QStringLiteral("duplicate invoice numbers: ") + dupes.trimmed();
    return problems;
}

// The shop every trial starts from: one business, a customer who owes 500,
// a supplier owed 1000, an item with 50 in stock.
void makeBase(const QString& path) {
    // db goes out of scope at the end of this function, before the file is read or copied. That
    // order matters because freshDir copies base.db alone and not a WAL that an open connection
    // may keep beside it.
    DbService db(path);
    Business b;
    b.id = QString::fromLatin1(kBusiness);
    b.ownerId = QStringLiteral("usr_harness");
    b.name = QStringLiteral("Harness Kirana");
    db.saveBusiness(b);
    Customer c;
    c.id = QString::fromLatin1(kCustomer);
    c.businessId = b.id;
    c.name = QStringLiteral("Harness Customer");
    c.balance = 500;
    db.saveCustomer(c);
    Supplier s;
    s.id = QString::fromLatin1(kSupplier);
    s.businessId = b.id;
    s.name = QStringLiteral("Harness Supplier");
    s.balance = 1000;
    db.saveSupplier(s);
    Item i;
    // The name is what ties this item to the operations: the entry, stock and invoice branches of
    // runOp name Chawal and give no item id.
    i.id = QString::fromLatin1(kItem);
    i.businessId = b.id;
    i.name = QStringLiteral("Chawal");
    i.rate = 50;
    i.stock = 50;
    i.unit = QStringLiteral("kg");
    db.saveItem(i);
}

// What the parent learned of one child. done and failed both stay false when the child died before
// it could report, and calls stays -1 when no CALLS line came.
struct Outcome {
    int exitCode = -1;
    bool done = false;
    bool failed = false;
    QString failure;
    long calls = -1;
};

Outcome parseOutcome(QProcess& p) {
    Outcome o;
    // A child killed by the shim ends through _exit and so counts as a normal exit with
    // kExitKilled. One killed by a signal, as in the random trials, has no exit code of its own
    // and gives -1.
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        // DONE and kExitKilled can come together: the operation was reported and the process died
        // while closing.
        if (line == "DONE") o.done = true;
        if (line.startsWith("FAILED ")) {
            o.failed = true;
            o.failure = QString::fromUtf8(line.mid(7));
        }
        if (line.startsWith("CALLS ")) o.calls = line.mid(6).toLong();
    }
    return o;
}

// Holds the base shop and the two states that judge accepts. before_ is taken once; after_ and
// opMicros_ belong to the operation last passed to reference, so reference must succeed for an
// operation before its trials are judged.
class Harness {
public:
    explicit Harness(QString workDir) : work_(std::move(workDir)) {
        base_ = QDir(work_).filePath(QStringLiteral("base.db"));
        makeBase(base_);
        File f(base_);
        before_ = books(f);
    }

    // A fresh copy of the base shop in its own data folder.
    QString freshDir() {
        // The serial number only grows, so a trial never meets files left by an earlier one, such
        // as a WAL beside the database.
        const QString dir = QDir(work_).filePath(QStringLiteral("t%1").arg(++serial_));
        QDir().mkpath(dir);
        QFile::copy(base_, QDir(dir).filePath(DbService::fileName()));
        return dir;
    }

    // Works in two ways. Without killAfterMicros the child goes ahead by itself and the fault
    // strikes at call k. With it, k must be negative so that the child waits for the GO line; a
    // delay of 0 or more then kills it after that time, and a negative one lets it finish and
    // times it.
    Outcome runChild(const QString& dir, const QString& op, const QString& fault, long k,
                     std::optional<qint64> killAfterMicros = std::nullopt) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("child"), QStringLiteral("op"), dir, op, fault, QString::number(k)});
        // The empty outcome is neither done nor failed, with exit code -1, so crashMain reports it
        // as a finding.
        if (!p.waitForStarted(30000)) return {};
        QElapsedTimer sinceGo;
        if (killAfterMicros) {
            // Wait for READY, then start the operation and (unless the delay
            // is negative: a timed run) kill it a moment in.
            while (!p.canReadLine() && p.state() == QProcess::Running) p.waitForReadyRead(100);
            p.write("GO\n");
            // QProcess buffers what is written to it, and no event loop runs here to send it.
            // Without this wait the child might still be waiting for its line when the clock
            // starts.
            p.waitForBytesWritten(1000);
            sinceGo.start();
            if (*killAfterMicros >= 0) {
                QThread::usleep(static_cast<unsigned long>(*killAfterMicros));
                p.kill();
            }
        }
        p.waitForFinished(120000);
        // The time runs from GO to the end of the process, so it covers the operation and the
        // closing. Runs at a fixed call leave the last figure as it was.
        if (sinceGo.isValid()) lastRunMicros_ = sinceGo.nsecsElapsed() / 1000;
        return parseOutcome(p);
    }

    QString afterOf(const QString& dir) {
        File f(QDir(dir).filePath(DbService::fileName()));
        return books(f);
    }

    // The books after an undisturbed run of op, checked against what the
    // operation must change (balances = opening + what the ledger moved).
    bool reference(const QString& op, QStringList& findings) {
        // Returning false makes crashMain skip the operation, since without a trusted after state
        // no trial could be judged.
        const QString dir = freshDir();
        const Outcome o = runChild(dir, op, QStringLiteral("none"), -1, -1);
        opMicros_ = lastRunMicros_;
        if (!o.done) {
            findings << op + QStringLiteral(": the undisturbed run failed: ") + o.failure;
            return false;
        }
        File f(QDir(dir).filePath(DbService::fileName()));
        after_ = books(f);
        const Expected e = expectedOf(op);
        File b(base_);
        // Counts and balances are compared as differences from the base file, so the opening
        // values of the shop need not be repeated: 657.5 - 500 gives the 157.5 of an invoice.
        auto delta = [&](const char* sql) { return f.number(sql) - b.number(sql); };
        const double moved[] = {
            delta("SELECT balance FROM customers WHERE id = 'cust_harness'"),
            delta("SELECT balance FROM suppliers WHERE id = 'supp_harness'"),
            delta("SELECT stock FROM items WHERE id = 'item_harness'"),
            delta("SELECT COUNT(*) FROM entries"),
            delta("SELECT COUNT(*) FROM invoices"),
            delta("SELECT COUNT(*) FROM customers"),
            delta("SELECT COUNT(*) FROM items"),
        };
        // Must be in the same order as moved. A finding names the figure by its index: 0 is the
        // customer balance, 2 the stock, 4 the number of invoices.
        const double want[] = {e.customer, e.supplier, e.stock, double(e.entries), double(e.invoices),
                               double(e.customers), double(e.items)};
        for (size_t i = 0; i < std::size(want); ++i)
            if (std::abs(moved[i] - want[i]) > 1e-9) {
                findings << op + QStringLiteral(": an undisturbed run moved figure %1 by %2, not %3")
                                     .arg(i)
                                     .arg(moved[i])
                                     .arg(want[i]);
                return false;
            }
        // An unsound file is recorded, but the reference still counts as usable and the trials go
        // on.
        for (const QString& p : soundness(f)) findings << op + QStringLiteral(" (undisturbed): ") + p;
        return true;
    }

    // Checks one trial's file; returns false on a finding.
    bool judge(const QString& op, const QString& what, const QString& dir, const Outcome& o, QStringList& findings,
               int& losses, int& halves) {
        File f(QDir(dir).filePath(DbService::fileName()));
        bool good = true;
        for (const QString& p : soundness(f)) {
            findings << op + QLatin1Char(' ') + what + QStringLiteral(": ") + p;
            good = false;
        }
        const QString now = books(f);
        // First rule: the file must equal one of the two known states. A child killed without a
        // word may have left either, since it can die just after the commit and before saying
        // DONE.
        if (now != before_ && now != after_) {
            ++halves;
            findings << op + QLatin1Char(' ') + what + QStringLiteral(": the operation is half there");
            good = false;
        } else if (o.done && now != after_) {
            ++losses;
            findings << op + QLatin1Char(' ') + what + QStringLiteral(": reported done but not there");
            good = false;
        } else if (o.failed && now != before_) {
            findings << op + QLatin1Char(' ') + what + QStringLiteral(": reported failed but stored");
            good = false;
        }
        return good;
    }

    const QString& before() const { return before_; }
    qint64 opMicros() const { return opMicros_; }

private:
    QString work_;
    QString base_;
    QString before_;
    QString after_;
    qint64 opMicros_ = 0;
    qint64 lastRunMicros_ = 0;
    int serial_ = 0;
};

QStringList opsFrom(const QStringList& args) {
    const int at = static_cast<int>(args.indexOf(QStringLiteral("--ops")));
    if (at < 0) return allOps();
    return args.value(at + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// A missing option gives the fallback; a value that is missing or not a number gives 0.
int optionInt(const QStringList& args, const QString& name, int fallback) {
    const int at = static_cast<int>(args.indexOf(name));
    return at < 0 ? fallback : args.value(at + 1).toInt();
}

void report(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    // Flushed line by line, so that progress shows during a long run even when the output goes to
    // a pipe.
    std::fflush(stdout);
}

int crashMain(const QStringList& args, bool diskFull) {
    QTemporaryDir work;
    Harness h(work.path());
    const int randomTrials = optionInt(args, QStringLiteral("--random"), 0);
    QStringList findings;
    int totalPoints = 0, totalLosses = 0, totalHalves = 0;
    for (const QString& op : opsFrom(args)) {
        // An unknown name ends the whole run with 2, which keeps a wrong command line apart from
        // the 1 that stands for findings.
        if (!allOps().contains(op) && op != kTornPayment) {
            report(QStringLiteral("unknown operation ") + op);
            return 2;
        }
        if (!h.reference(op, findings)) continue;
        int points = 0, losses = 0, halves = 0, doneAfterKill = 0, failedReported = 0;
        // Every write (and, for a crash, every sync) in turn, until the
        // operation and the closing run through untouched.
        for (long k = 1;; ++k) {
            const QString dir = h.freshDir();
            const Outcome o = h.runChild(dir, op, diskFull ? QStringLiteral("full") : QStringLiteral("kill"), k);
            const QString what = QStringLiteral("at call %1").arg(k);
            if (diskFull) {
                if (o.failed) {
                    ++failedReported;
                    // It is not enough that the operation fails: the message from ownerMessage
                    // must tell the owner that the disk is full.
                    if (!o.failure.contains(QStringLiteral("disk bhar gaya")))
                        findings << op + QLatin1Char(' ') + what + QStringLiteral(": a full disk reported as: ") +
                                        o.failure;
                }
                // A full disk does not end the process, so the child must always have reported one
                // way or the other.
                if (!o.done && !o.failed) findings << op + QLatin1Char(' ') + what + QStringLiteral(": no outcome");
            } else if (o.exitCode != kExitKilled && !o.done) {
                findings << op + QLatin1Char(' ') + what + QStringLiteral(": ended with %1").arg(o.exitCode);
            }
            // Judged before the loop can end, so the untouched run is checked as well.
            h.judge(op, what, dir, o, findings, losses, halves);
            QDir(dir).removeRecursively();
            // With a full disk, DONE alone does not prove an untouched run: the operation may be
            // stored and a write while closing refused. The count must also be below k, that is,
            // no write got as far as the failing one.
            const bool untouched = diskFull ? (o.done && o.calls < k) : o.exitCode != kExitKilled;
            if (untouched) break;
            ++points;
            // These points lie in the closing, after the operation was reported.
            if (o.done && !diskFull) ++doneAfterKill;
            // Bounds the loop if no run ever goes through untouched, for example when an operation
            // fails at each k.
            if (k > 5000) {
                findings << op + QStringLiteral(": more than 5000 writes");
                break;
            }
        }
        int randomKilled = 0;
        for (int t = 0; t < randomTrials; ++t) {
            const QString dir = h.freshDir();
            // A moment from 0 up to, but not including, the time measured by reference, with at
            // least 1000 microseconds to draw from, so that a very short operation still gives a
            // usable range.
            const qint64 at =
                QRandomGenerator::global()->bounded(static_cast<qint64>(std::max<qint64>(h.opMicros(), 1000)));
            const Outcome o = h.runChild(dir, op, QStringLiteral("none"), -1, at);
            // A child that had already reported DONE is not counted here, though the kill may
            // still have met it while closing. Its file is judged all the same.
            if (!o.done) ++randomKilled;
            h.judge(op, QStringLiteral("random kill after %1 us").arg(at), dir, o, findings, losses, halves);
            QDir(dir).removeRecursively();
        }
        totalPoints += points;
        totalLosses += losses;
        totalHalves += halves;
        if (diskFull)
            report(QStringLiteral("disk-full %1: %2 full-disk points, %3 reported failed, losses %4, half there %5")
                       .arg(op)
                       .arg(points)
                       .arg(failedReported)
                       .arg(losses)
                       .arg(halves));
        else
            report(QStringLiteral("crash %1: %2 crash points (%3 after done), %4 random kills of %5 trials, "
                                  "losses %6, half there %7")
                       .arg(op)
                       .arg(points)
                       .arg(doneAfterKill)
                       .arg(randomKilled)
                       .arg(randomTrials)
                       .arg(losses)
                       .arg(halves));
    }
    report(QStringLiteral("total: %1 points, losses %2, half there %3, findings %4")
               .arg(totalPoints)
               .arg(totalLosses)
               .arg(totalHalves)
               .arg(findings.size()));
    for (const QString& f : findings) report(QStringLiteral("FINDING ") + f);
    return findings.isEmpty() ? 0 : 1;
}

int concurrencyMain(const QStringList& args) {
    const int writers = optionInt(args, QStringLiteral("--writers"), 2);
    const int rounds = optionInt(args, QStringLiteral("--rounds"), 30);
    QTemporaryDir work;
    Harness h(work.path());
    const QString dir = h.freshDir();
    QList<QProcess*> procs;
    // All writers are started on the same folder before any is waited for; waiting inside this
    // loop would run them one after another.
    for (int w = 0; w < writers; ++w) {
        auto* p = new QProcess;
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("child"), QStringLiteral("writer"), dir, QString::number(w), QString::number(rounds)});
        procs << p;
    }
    QStringList findings;
    QStringList numbers;
    int invoices = 0, pays = 0, entries = 0;
    for (QProcess* p : procs) {
        p->waitForFinished(600000);
        // Failed rounds do not show in the exit code, so this catches writers that crashed or
        // could not load the shop. The lines they printed are still counted below.
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            findings << QStringLiteral("a writer ended with %1").arg(p->exitCode());
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (line.startsWith("INVOICE ")) {
                ++invoices;
                numbers << QString::fromUtf8(line.mid(8));
            } else if (line == "PAY") {
                ++pays;
            } else if (line == "ENTRY") {
                ++entries;
            } else if (line.startsWith("ERROR ") || line == "LOADFAIL") {
                findings << QStringLiteral("a writer reported: ") + QString::fromUtf8(line);
            }
        }
        delete p;
    }
    File f(QDir(dir).filePath(DbService::fileName()));
    for (const QString& p : soundness(f)) findings << p;
    const int storedInvoices = static_cast<int>(f.number("SELECT COUNT(*) FROM invoices"));
    const int storedEntries = static_cast<int>(f.number("SELECT COUNT(*) FROM entries"));
    const double balance = f.number("SELECT balance FROM customers WHERE id = 'cust_harness'");
    // With 2 writers and 30 rounds there are 20 of each kind: 500 + 3150 - 2000 + 5000 = 6650. An
    // update lost between two writers shows up as a difference.
    const double expectedBalance = 500 + invoices * 157.5 - pays * 100 + entries * 250;
    if (storedInvoices != invoices)
        findings << QStringLiteral("%1 invoices reported, %2 stored").arg(invoices).arg(storedInvoices);
    // An invoice writes a ledger entry of its own, so all three kinds count. The base shop is made
    // without entries, so nothing is subtracted.
    if (storedEntries != invoices + pays + entries)
        findings << QStringLiteral("%1 entries reported, %2 stored").arg(invoices + pays + entries).arg(storedEntries);
    if (std::abs(balance - expectedBalance) > 1e-6)
        findings << QStringLiteral("balance %1, opening + ledger %2").arg(balance).arg(expectedBalance);
    // soundness looks at the numbers stored in the file; this looks at those handed back to the
    // writers, which could repeat even if the stored ones did not.
    const int distinct = static_cast<int>(QSet<QString>(numbers.begin(), numbers.end()).size());
    if (distinct != numbers.size())
        findings << QStringLiteral("%1 duplicate invoice numbers issued").arg(numbers.size() - distinct);
    report(QStringLiteral("concurrency: %1 writers x %2 rounds: %3 invoices, %4 payments, %5 entries; %6 findings")
               .arg(writers)
               .arg(rounds)
               .arg(invoices)
               .arg(pays)
               .arg(entries)
               .arg(findings.size()));
    for (const QString& s : findings) report(QStringLiteral("FINDING ") + s);
    return findings.isEmpty() ? 0 : 1;
}

}  // namespace
}  // namespace tijorix::harness

int main(int argc, char** argv) {
    // Needed in parent and child alike; the parent also relies on it for applicationFilePath when
    // it starts this program again.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString mode = args.value(0);
    using namespace tijorix::harness;
    // The mode word is cut off here, so childMain sees op or writer as its first argument. This
    // mode is started by the harness itself and is not listed in the usage text.
    if (mode == QLatin1String("child")) return childMain(args.mid(1));
    if (mode == QLatin1String("crash")) return crashMain(args.mid(1), false);
    if (mode == QLatin1String("disk-full")) return crashMain(args.mid(1), true);
    if (mode == QLatin1String("concurrency")) return concurrencyMain(args.mid(1));
    std::fprintf(stderr,
                 "usage: tijorix_crash_harness crash [--ops a,b] [--random N]\n"
                 "       tijorix_crash_harness disk-full [--ops a,b]\n"
                 "       tijorix_crash_harness concurrency --writers N --rounds R\n");
    return 2;
}
