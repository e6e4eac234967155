/*
 * Runs one command of the command line and turns its outcome into printed text and an exit code.
 * Control enters at `run`, which expects the command as the first word, answers help, version and
 * unknown commands before touching the services, and then either calls a handler here or passes
 * the words to the `full` callback. Handlers return JSON or throw: a `UsageError` ends in exit
 * code 2 with the command's help, another standard exception in 1. The help table doubles as the
 * list of known commands, and `isPlainCommand` decides which side handles a command, so both must
 * agree with the dispatch in `run`. The functions on command words can be asked beforehand,
 * without any services.
 */
#include "cli_app.h"

#include "auth/role.h"

#include "tijorix_version.h"

#include "cli_support.h"
#include "cmd_check.h"
#include "row_json.h"
#include "shop_reader.h"

#include "settings/api_config.h"
#include "db/db_service.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "platform/secret_store.h"
#include "demo/demo_data.h"
#include "business/backup_restore.h"
#include "state/session_settings.h"
#include "settings/start_settings.h"
#include "legal/legal_service.h"
#include "foundation/log.h"
#include "foundation/ordered_json.h"
#include "foundation/string_lists.h"

#include <QHash>
#include <QIODevice>
#include <cmath>
#include <stdexcept>

namespace tijorix::cli {

namespace {

// ---- help texts ---------------------------------------------------------------------

const QHash<QString, QString>& helpTexts() {
    // Built on the first call by the lambda and kept for the life of the program, so the returned
    // reference stays valid. The keys are also the known commands: `run` and `needsFullProgram`
    // look them up, and a command without an entry here is refused as unknown even when code
    // exists to handle it.
    static const QHash<QString, QString> h = [] {
        // Each key is the first word of a command; its sub-commands share that one text. "invoice
        // pdf --help" and "invoice save --help" therefore print the same help.
        const std::pair<const char*, const char*> texts[] = {
        {"business",
         "tijorix-cli business set --name N [--gstin G] [--address A] [--phone P] [--upi U]\n"
         "                         [--sector retail|restaurant|hospital|pharmacy|services]\n"
         "                         [--state CODE]   (GST state code; default: from the GSTIN, else 27)\n"
         "                         [--city C] [--pin PINCODE] [--fssai NO]   (\"\" clears one)\n"
         "tijorix-cli business show\n"
         "  Creates or updates the shop profile, or prints it."},
        {"customer",
         "tijorix-cli customer add --name N [--phone P] [--gstin G] [--address A]\n"
         "                         [--credit-limit X] [--balance X]\n"
         "tijorix-cli customer remind ID\n"
         "  Adds a customer; --balance is the opening udhaar (negative: an advance).\n"
         "  remind prints the WhatsApp reminder link (with the UPI payment link)\n"
         "  for a customer who owes the shop."},
        {"supplier",
         "tijorix-cli supplier add --name N [--phone P] [--gstin G] [--address A] [--balance X]\n"
         "tijorix-cli supplier list\n"
         "  Adds a supplier; --balance is what the shop owes. list prints the suppliers\n"
         "  (by name) as JSON objects keyed by their column names."},
        {"inventory",
         "tijorix-cli inventory valuation\n"
         "  Values the stock: at cost (the purchase rate, or 75% of the selling rate\n"
         "  when none is known), at the selling rates, the estimated gross profit\n"
         "  between them, the items to reorder (low stock) and the six most valuable\n"
         "  stock positions."},
        {"item",
         "tijorix-cli item add --name N [--hsn H] [--rate X] [--purchase-rate X] [--gst X]\n"
         "                     [--stock X] [--threshold X] [--unit U]\n"
         "tijorix-cli item delete ID\n"
         "tijorix-cli item list [--low]\n"
         "tijorix-cli item step ID DELTA\n"
         "  Adds or deletes an item (defaults: GST 18, low-stock level 5, unit pc).\n"
         "  list prints the items by name (--low: only those at or below their\n"
         "  low-stock level); step moves an item's stock by DELTA (kept within 0 to\n"
         "  999999) and prints the item."},
        {"entry",
         "tijorix-cli entry add --type T --amount X [--description D] [--category C]\n"
         "                      [--customer ID] [--supplier ID]\n"
         "  Records a typed-in day-book entry. T is one of sale, expense, purchase,\n"
         "  inventoryAdd, stockUpdate, paymentReceived."},
        {"pay",
         "tijorix-cli pay customer ID AMOUNT\n"
         "tijorix-cli pay supplier ID AMOUNT\n"
         "  Records a payment received from a customer or paid to a supplier."},
        {"invoice",
         "tijorix-cli invoice save [--id ID] --customer-name N [--customer-id ID] [--gstin G]\n"
         "                         [--phone P] [--place-of-supply CODE] [--status PAID|CREDIT]\n"
         "                         --line \"NAME|QTY|RATE|GST%\" [--line ...]\n"
         "tijorix-cli invoice next-no\n"
         "tijorix-cli invoice pdf ID [--out FILE]\n"
         "tijorix-cli invoice receipt ID --paper 58|80 --format text|escpos [--out FILE]\n"
         "tijorix-cli invoice whatsapp ID\n"
         "  Saves a GST invoice (CGST+SGST inside the shop's state, IGST otherwise) with\n"
         "  its ledger entry; --id re-saves an existing invoice with new lines.\n"
         "  pdf writes the A4 invoice document and prints its path; receipt writes the\n"
         "  thermal receipt as text or as the printer's byte stream (to standard output\n"
         "  without --out); whatsapp prints the invoice summary's WhatsApp link."},
        {"upi",
         "tijorix-cli upi payload --amount X [--name N] [--note T] [--ref R]\n"
         "tijorix-cli upi qr --amount X [--name N] [--note T] [--ref R] --out FILE.png\n"
         "  Prints the UPI payment request for the shop's UPI id, or writes it as a QR\n"
         "  code image. The shop's UPI id must be set (business set --upi)."},
        {"hsn",
         "tijorix-cli hsn find NAME\n"
         "  Suggests the HSN code and GST rate for an item name."},
        {"ask",
         "tijorix-cli ask TEXT\n"
         "  Asks the shop's assistant a question (Hindi, Hinglish or English) and prints\n"
         "  {\"question\", \"context\", \"answer\"}: the answer is Markdown, from the cloud AI\n"
         "  when a key is configured, else the offline report of the shop's figures.\n"
         "  At most 2000 characters."},
        {"summary",
         "tijorix-cli summary daily\n"
         "  Today's closing summary: the day's sales, expenses, purchases and profit\n"
         "  (payments received are not sales, payments to suppliers are not expenses),\n"
         "  the pending udhaar of all customers, and the assistant's summary text."},
        {"receipt",
         "tijorix-cli receipt parse FILE.txt\n"
         "tijorix-cli receipt scan IMAGE\n"
         "  Reads a shop bill: parse reads its text lines from a UTF-8 text file; scan\n"
         "  reads a photo (JPG, PNG) by the cloud AI service when an AI key is set, and\n"
         "  by the offline text recognition (Tesseract) otherwise. Prints the total,\n"
         "  taxable value, tax, store, GSTIN, bill number, date and item lines found.\n"
         "  Writes nothing."},
        {"stock",
         "tijorix-cli stock parse TEXT\n"
         "tijorix-cli stock apply TEXT\n"
         "  Reads a spoken or typed stock count (\"atta 5 bori, dal das kilo\") into lines\n"
         "  matched to the shop's items, or applies it: each counted item's stock is set\n"
         "  to the count (its unit too when one was said); unknown names become new\n"
         "  items. parse writes nothing; apply prints the items as stored."},
        {"team",
         "tijorix-cli team add --email E --role staff|ca [--password-stdin]\n"
         "tijorix-cli team list\n"
         "  Team logins of the shop on this computer. add makes a login that opens this\n"
         "  shop with the role staff (billing, customers, stock) or ca (read-only); its\n"
         "  password is one line on standard input, never an option. Nothing is sent.\n"
         "  list prints the logins (email, role), oldest first."},
        {"restaurant",
         "tijorix-cli restaurant list\n"
         "tijorix-cli restaurant table add ID\n"
         "tijorix-cli restaurant order --table T --dish \"NAME|QTY|PRICE[|PORTION]\" [--dish ...] [--notes N]\n"
         "tijorix-cli restaurant settle --table T --mode cash|upi\n"
         "tijorix-cli restaurant settle [--token T] --dish \"NAME|QTY|PRICE[|PORTION]\" [--dish ...]\n"
         "                              [--notes N] --mode cash|upi\n"
         "tijorix-cli restaurant kot-status KOT-ID pending|cooking|ready|served\n"
         "  order sends dishes to the kitchen (a KOT) on a table's running bill (a table\n"
         "  of that name is opened when there is none). settle --table bills the table's\n"
         "  running order; settle --dish bills a counter order paid at once with its KOT.\n"
         "  A settlement writes one sale with 5% GST on food (CGST+SGST)."},
        {"pharmacy",
         "tijorix-cli pharmacy list [--search TEXT] [--near-expiry]\n"
         "tijorix-cli pharmacy schedule-h\n"
         "tijorix-cli pharmacy batch add --name N --mrp X [--salt S] [--batch B] [--expiry YYYY-MM-DD]\n"
         "                               [--stock STRIPS] [--strip-size N] [--schedule-h]\n"
         "tijorix-cli pharmacy sell --line \"BATCH_ID|STRIPS[|TABLETS]\" [--line ...] --mode cash|upi\n"
         "                          [--patient P --doctor D --reg NO]\n"
         "  Medicine batches (defaults: 50 strips of 10, expiry a year on) and counter\n"
         "  sales. A sale lowers each batch's stock (loose tablets come from an opened\n"
         "  strip) and is refused beyond it; a Schedule H medicine needs patient, doctor\n"
         "  and the doctor's registration number and is entered in the register. One\n"
         "  sale is written, GST (12%) included in the MRP."},
        {"clinic",
         "tijorix-cli clinic list\n"
         "tijorix-cli clinic register --name N --age A [--gender G] [--phone P] [--department D]\n"
         "                            [--complaint C] [--bp X] [--pulse N] [--temp X]\n"
         "tijorix-cli clinic prescribe UHID --doctor D [--diagnosis X]\n"
         "                             [--medicine \"NAME|DOSE|TIMING|DAYS\" ...] [--lab TEST ...] [--advice A]\n"
         "tijorix-cli clinic fee UHID --mode cash|upi [--amount X]   (default 500)\n"
         "tijorix-cli clinic bed add BED --ward W [--rate X]\n"
         "tijorix-cli clinic bed admit BED --patient N [--uhid U]\n"
         "  OPD patients with tokens and vitals, prescriptions (the patient is then\n"
         "  Completed), beds. fee writes one GST-exempt sale, once per patient."},
        {"workshop",
         "tijorix-cli workshop job list\n"
         "tijorix-cli workshop job add --customer N [--phone P] [--vehicle V] [--service S]\n"
         "                             [--technician T] [--parts-cost X] [--part \"NAME|QTY|RATE\" ...]\n"
         "                             [--labor X] [--complaint C]\n"
         "tijorix-cli workshop job deliver JOB-ID --mode cash|upi\n"
         "  Job cards; with --part lines the parts cost is their sum. deliver writes one\n"
         "  sale of parts and labour (GST 18% included in the total) and marks the job\n"
         "  delivered; parts named like the shop's items lower their stock."},
        {"voice",
         "tijorix-cli voice parse TEXT\n"
         "tijorix-cli voice commit TEXT [--customer ID]\n"
         "tijorix-cli voice transcribe FILE.wav [--language CODE]\n"
         "  Turns a spoken sentence into a draft entry, or drafts and records it.\n"
         "  transcribe sends a recording to the cloud speech service (needs the AI key)\n"
         "  and prints the transcript on one line; CODE (en, hi, ...) defaults to the\n"
         "  app's language. Writes nothing."},
        {"list",
         "tijorix-cli list customers|suppliers|items|entries|invoices\n"
         "  Prints the records as JSON objects keyed by their column names\n"
         "  (entries and invoices: the newest 100)."},
        {"stats",
         "tijorix-cli stats\n"
         "  Prints total sales, expenses, profit and GST payable. A payment to a supplier\n"
         "  settles what a purchase already counted: it is no expense."},
        {"check",
         "tijorix-cli check\n"
         "  Checks the data file (SQLite's quick_check) without writing to it and prints\n"
         "  {\"file\", \"ok\", \"problems\"}; exits 1 when the file is damaged."},
        {"config",
         "tijorix-cli config show\n"
         "tijorix-cli config set-ai-key KEY\n"
         "tijorix-cli config set-ai-base-url URL\n"
         "tijorix-cli config set-cloud PROJECT [KEY]\n"
         "tijorix-cli config set-cloud-urls STORE_URL IDENTITY_URL\n"
         "  Shows which service keys are set and where they are kept (never their values), or stores\n"
         "  the cloud AI key, the AI service address, the cloud backup's project and key, or the\n"
         "  cloud's addresses (https; plain http only to this computer)."},
        {"cloud",
         "tijorix-cli cloud backup\n"
         "tijorix-cli cloud status\n"
         "tijorix-cli cloud pull-count\n"
         "  Backs up what changed since the last backup (every record of the business), shows the\n"
         "  cloud settings and the last backup's outcome, or counts the business's items in the cloud."},
        {"seed-demo",
         "tijorix-cli seed-demo [--entries N]\n"
         "  Fills an empty data folder with a realistic sample shop and signs in to it."},
        {"report",
         "tijorix-cli report daybook [--date YYYY-MM-DD]\n"
         "tijorix-cli report pnl|gstr1|gstr3b|itr [--period YYYY-MM | --fy YYYY-YY | --from D --to D]\n"
         "tijorix-cli report balance-sheet\n"
         "  Prints a statement or return as JSON. Defaults: the day book of today, the\n"
         "  profit and loss and the income-tax estimate (itr) of the financial year to\n"
         "  date, the returns of this month."},
        {"export",
         "tijorix-cli export gstr1 --period YYYY-MM [--format csv|json] [--out FILE]\n"
         "tijorix-cli export ca-package [--out FILE]\n"
         "tijorix-cli export ondc [--out FILE]\n"
         "  Writes the month's GSTR-1 invoice register (csv) or return in the GST\n"
         "  portal's offline-tool shape (json), or the CA compliance package\n"
         "  (to the documents folder without --out) and prints {\"path\", \"bytes\"}.\n"
         "  ondc writes the item list as an ONDC catalogue (JSON) for a seller app;\n"
         "  nothing is sent to the network."},
        {"credit",
         "tijorix-cli credit score\n"
         "  Prints the indicative cash-flow readiness score (300-900) from the shop's\n"
         "  own books, its band, the working-capital limit and the monthly rate.\n"
         "  Not a bureau score: no lender is contacted and no money moves."},
        {"update",
         "tijorix-cli update show | update check [--force] | update download [--out DIR]\n"
         "  | update set-manifest-url URL\n"
         "  show: the installed version, the release manifest's address and the\n"
         "  time of the last check. set-manifest-url (or set-url): sets the address\n"
         "  (https only; \"\" switches checks off). check: fetches the manifest and\n"
         "  prints whether a newer release is available (status available,\n"
         "  up-to-date or no-channel); without --force a manifest fetched less than\n"
         "  a day ago is not fetched again (status checked-recently) and a skipped\n"
         "  version is not offered. download: fetches the newer release's installer\n"
         "  into the temporary folder (or DIR), verifies its SHA-256 and prints its\n"
         "  path; it is never started. A check or download that cannot be made\n"
         "  fails (exit 1)."},
        {"restore",
         "tijorix-cli restore FILE [--replace]\n"
         "  Reads a full backup (the JSON file of Profile > Backup) back into a data\n"
         "  folder without a shop. With --replace the shop of this data folder is\n"
         "  replaced; a copy of its file is kept first (printed as kept_copy)."},
        };
        QHash<QString, QString> out;
        // The literals are decoded as UTF-8. `insert` replaces an existing key, so of two entries
        // for one command the later text would win.
        for (const auto& [command, text] : texts) out.insert(QString::fromUtf8(command), QString::fromUtf8(text));
        return out;
    }();
    return h;
}


// ---- commands ------------------------------------------------------------------------------------

OrderedJson cmdEntry(AppServices& services, const QStringList& raw) {
    // `value(0)` gives an empty string for an empty list, so a bare "entry" lands in this usage
    // error instead of reading past the end.
    if (raw.value(0) != QLatin1String("add")) throw UsageError(QStringLiteral("expected: entry add"), commandHelp("entry"));
    // `mid(1)` drops the word "add". The list names the options this command takes; a new option
    // has to be added here before it can be read below.
    const Args a = parseArgs(raw.mid(1), {"--type", "--amount", "--description", "--category", "--customer", "--supplier"},
                             QStringLiteral("entry"));
    // Zero positional words: what belongs to the entry is given through options.
    expectPositional(a, 0, QStringLiteral("entry"));
    const QString typeName = required(a, "--type", "entry");
    // An unknown type is a `Failure`, not a `UsageError`: the command had the right shape but a
    // bad value, so it ends with one line and exit code 1 instead of the whole help text.
    const auto type = entryTypeFromName(typeName);
    if (!type) throw Failure(QStringLiteral("--type: unknown entry type \"") + typeName +
                             QStringLiteral("\" (sale, expense, purchase, inventoryAdd, stockUpdate, paymentReceived)"));
    // Type and amount are parsed before the shop reader is made, so a mistyped number is reported
    // without looking at the shop.
    const double amount = parseNumber(required(a, "--amount", "entry"), QStringLiteral("--amount"));
    // One entry written: nothing of the shop is read but its business and
    // the customer or supplier named.
    ShopReader shop(services);
    // Both stay optional values up to `addManual`, so an option that was not given is passed on as
    // absent and not as an empty id.
    const auto customerId = a.optional("--customer");
    const auto supplierId = a.optional("--supplier");
    // The returned customer is not used. The call is made for the lookup itself, and it stands
    // before `addManual` so that the named customer, and likewise the supplier below, is looked up
    // before the entry is written.
    if (customerId) shop.customer(*customerId);
    if (supplierId) shop.supplier(*supplierId);
    // `type` holds a value here, because the check above has thrown otherwise; that is what
    // permits the dereference.
    return toJson(shop.addManual(*type, a.optional("--description"), a.optional("--category"), amount, customerId,
                                 supplierId));
}

}  // namespace

// Reads one bill line of the form NAME|QTY|RATE|GST%. "Atta|2|250|5%" gives quantity 2, rate 250
// and GST 5; "Atta||250" gives quantity 1, rate 250 and GST 18, since a blank quantity and a
// missing GST have defaults. It stands outside the unnamed namespaces, so other source files can
// call it too.
BillLine parseLine(const QString& lineText) {
    // `split` keeps empty parts, which is what lets "Atta||250" count as three parts with a blank
    // quantity.
    const QStringList p = lineText.split(QLatin1Char('|'));
    // Three parts mean the GST was left out, four that it was given. A name that itself contains
    // "|" adds a part and shifts the ones after it, so the separator cannot be used inside a name.
    if (p.size() < 3 || p.size() > 4)
        throw Failure(QStringLiteral("--line \"") + lineText + QStringLiteral("\": expected NAME|QTY|RATE|GST%"));
    const QString name = p.at(0).trimmed();
    const QString qtyText = p.at(1).trimmed();
    // Blank means one piece. The text is trimmed first, so a part made of spaces counts as blank
    // too.
    const double qty = qtyText.isEmpty() ? 1 : parseNumber(qtyText, QStringLiteral("--line quantity"));
    const double rate = parseNumber(p.at(2), QStringLiteral("--line rate"));
    // `value(3)` is an empty string when the line has three parts, so a missing GST and a blank
    // one take the same path to the default below.
    QString gstText = p.value(3).trimmed();
    // One percent sign is removed, so "5%" and "5" both reach the number parser as "5".
    if (gstText.endsWith(QLatin1Char('%'))) gstText.chop(1);
    // Just a blank text takes the 18 percent default. A typed 0 stays 0, which is how a line
    // without tax is given.
    const double gst = gstText.isEmpty() ? 18 : parseNumber(gstText, QStringLiteral("--line GST%"));
    // Unlike quantity and GST, name and rate have no default. A rate of 0 is refused along with
    // negative ones.
    if (name.isEmpty() || rate <= 0)
        throw Failure(QStringLiteral("--line \"") + lineText +
                      QStringLiteral("\": Item ka naam aur rate (₹) likhiye, phir Add dabayein."));
    // Both ends are allowed: 0 and 100 pass, 100.5 does not.
    if (gst < 0 || gst > 100) throw Failure(QStringLiteral("--line \"") + lineText + QStringLiteral("\": GST% must be 0 to 100"));
    return BillLine{name, qty, rate, gst};
}

namespace {

// `run` hands over the words after "list", so the one positional word expected here is "entries"
// itself. `isPlainCommand` has already made sure of it; the other kinds of list go to the full
// program.
OrderedJson cmdListEntries(AppServices& services, const QStringList& raw) {
    const Args a = parseArgs(raw, {}, QStringLiteral("list"));
    expectPositional(a, 1, QStringLiteral("list"));
    ShopReader shop(services);
    // A data folder without a shop prints an empty list and counts as success. The test comes
    // before `businessId()` is asked for.
    if (!shop.business()) return listJson(QList<LedgerEntry>{});
    // At most `ShopData::kRecent` entries are requested, so the command does not load a whole day
    // book.
    return listJson(shop.db().getRecentEntries(shop.businessId(), ShopData::kRecent));
}

// `run` has cut off "next-no" before the call, so `raw` holds just what follows it and no
// positional word is expected.
OrderedJson cmdInvoiceNextNo(AppServices& services, const QStringList& raw) {
    const Args a = parseArgs(raw, {}, QStringLiteral("invoice"));
    expectPositional(a, 0, QStringLiteral("invoice"));
    ShopReader shop(services);
    OrderedJson o = OrderedJson::object();
    o.set("invoice_no", shop.db().nextInvoiceNo(shop.businessId()));
    return o;
}

OrderedJson cmdStats(AppServices& services, const QStringList& raw) {
    const Args a = parseArgs(raw, {}, QStringLiteral("stats"));
    expectPositional(a, 0, QStringLiteral("stats"));
    // The running totals' one row.
    ShopReader shop(services);
    // Without a shop a freshly made `DashboardStats` is printed, so a caller gets the same JSON
    // shape from an empty data folder as from a used one.
    return toJson(shop.business() ? shop.db().getStats(shop.businessId()) : DashboardStats{});
}

// Checks the options, then that the folder is empty, then writes the sample shop, and opens a
// session on it last. `err` is there for progress lines, which keeps standard output to the single
// JSON document.
OrderedJson cmdSeedDemo(AppServices& services, const QStringList& raw, QTextStream& err) {
    const Args a = parseArgs(raw, {"--entries"}, QStringLiteral("seed-demo"));
    expectPositional(a, 0, QStringLiteral("seed-demo"));
    DemoOptions opt = DemoOptions::demo();
    // Without the option the entry count chosen by `DemoOptions::demo()` stays in force; with it
    // the options are built again for the given number.
    if (a.has("--entries")) {
        const double n = parseNumber(a.value("--entries"), QStringLiteral("--entries"));
        // The range is checked on the double before the cast below, because converting a value
        // that does not fit an integer is undefined. 2.5 fails the comparison with its floor, as
        // does NaN, and infinity fails the upper limit. 0 and 10000000 are both accepted.
        if (n < 0 || n != std::floor(n) || n > 10'000'000) throw Failure(QStringLiteral("--entries: expected a whole number from 0 to 10000000"));
        opt = DemoOptions::demo(static_cast<qint64>(n));
    }
    DbService& db = services.db();
    // Counts the businesses in the file, not just the active one, and stands before the seeding so
    // that sample records are never mixed into a folder that already has a shop.
    if (db.countBusinesses() > 0)
        throw Failure(QStringLiteral("this data folder already has a shop; seed-demo needs an empty one"));
    // Decided by the entry count: 20000 entries report progress, 19999 run silently.
    const bool big = opt.entries >= 20000;
    // The callback holds `err` by reference. That works because it is used by the seeding below,
    // while this call and its stream are still alive.
    if (big)
        opt.progress = [&err](qint64 done, qint64 total) {
            // Without the flush the text stream could hold these lines in its buffer and show them
            // together at the end, when progress no longer helps.
            err << "seed-demo: " << done << " / " << total << " records\n";
            err.flush();
        };
    // Runs before any session setting is touched: if seeding throws, the session still points
    // where it did before.
    const DemoResult r = DemoData::seed(db, opt);

    // Signed in to the sample shop as a local session, introduction seen and
    // legal documents accepted, so the app opens straight on the shop.
    SessionSettings session;
    // The business id comes from the seeding result, the user id from the options the shop was
    // seeded with. The two have to belong to the same seeded shop for the session to fit it.
    session.markLocalSessionOpen();
    session.setActiveBusinessId(r.businessId);
    session.setActiveUserId(opt.ownerId);
    StartSettings().setOnboardingCompleted(true);
    services.legal().acceptCurrent();
    // Stands before the result is built, so that a problem with writing the preferences is
    // reported instead of a success.
    Platform::prefs().checkWritten();

    // The counts are those the seeding reported, not the number asked for with --entries.
    OrderedJson o = OrderedJson::object();
    o.set("business_id", r.businessId);
    o.set("customers", r.customers);
    o.set("suppliers", r.suppliers);
    o.set("items", r.items);
    o.set("entries", r.entries);
    o.set("invoices", r.invoices);
    o.set("invoice_lines", r.invoiceLines);
    return o;
}

// The order matters: read the backup, check the permission, write the shop, then move the session.
// An unreadable file or a refused permission therefore leaves both the books and the session as
// they were.
OrderedJson cmdRestore(AppServices& services, const QStringList& raw) {
    // A copy, because the flag is taken out of the list and `raw` is constant.
    QStringList rest = raw;
    // `removeAll` returns how many it removed, so the flag may stand before or after the file
    // name, and giving it twice is the same as once. After this the file name should be the one
    // word left.
    const bool replace = rest.removeAll(QStringLiteral("--replace")) > 0;  // a flag without a value
    const Args a = parseArgs(rest, {}, QStringLiteral("restore"));
    expectPositional(a, 1, QStringLiteral("restore"));
    // Every record is read and checked before anything is written.
    const BackupContents backup = BackupRestore::read(a.positional.first());
    // The permission below is judged for the user who is active now. It has to come before the
    // session change further down, where the active user can become the owner named in the backup.
    DbService& db = services.db();
    // Putting a backup in place is the owner's alone, as on the screens.
    requirePermission(sessionRole(db, SessionSettings().activeUserId()), Permission::changeSettings);
    // Stays empty unless the shop is replaced; the result below uses that to tell whether there is
    // a copy to report.
    QString kept;
    // Both branches write the contents already read above; neither goes back to the backup file.
    // Just the replacing branch needs the current time and yields a path for `kept`.
    if (replace)
        kept = BackupRestore::replaceInto(db, backup, Platform::clock().now());
    else
        BackupRestore::writeInto(db, backup);

    // The data folder now opens on the restored shop.
    SessionSettings session;
    // A local session that is already open is left alone. It is opened anew when the user had
    // signed out, or when the session in place was not a local one.
    if (session.loggedOut() || !session.localSession()) session.markLocalSessionOpen();
    // Without this the session would go on naming the business that was active before the restore.
    session.setActiveBusinessId(backup.business.id);
    // A backup may carry no owner id. The active user is then kept, since overwriting it with an
    // empty id would leave the session without a user.
    if (!backup.business.ownerId.isEmpty()) session.setActiveUserId(backup.business.ownerId);
    // The restored session has to be on disk before success is printed, or the next start could
    // open on the former shop.
    Platform::prefs().checkWritten();

    // The figures are read back from the database after the write, while the record counts below
    // are the sizes of the lists in the backup.
    const DashboardStats stats = db.getStats(backup.business.id);
    OrderedJson o = OrderedJson::object();
    o.set("business_id", backup.business.id);
    o.set("customers", static_cast<qint64>(backup.customers.size()));
    o.set("suppliers", static_cast<qint64>(backup.suppliers.size()));
    o.set("items", static_cast<qint64>(backup.items.size()));
    o.set("entries", static_cast<qint64>(backup.entries.size()));
    o.set("invoices", static_cast<qint64>(backup.invoices.size()));
    o.set("stats", toJson(stats));
    // The key is present in both cases: the path of the kept copy after a replacement, otherwise
    // an empty JSON value. Readers of the output need not test whether it exists.
    o.set("kept_copy", kept.isEmpty() ? OrderedJson() : OrderedJson(kept));
    return o;
}

}  // namespace

// An unknown command gives an empty string, not an error.
QString commandHelp(const QString& command) { return helpTexts().value(command); }

// The service settings: in the full program, which keeps the keys in the
// system's credential store when one is reachable.
OrderedJson cmdConfig(AppServices& services, const QStringList& raw) {
    // The branches below match on the first word and on the number of words together. What matches
    // none of them drops through to the two-word commands at the end, and from there to the usage
    // error.
    const Args a = parseArgs(raw, {}, QStringLiteral("config"));
    ApiConfig& cfg = services.apiConfig();
    // Comes before the first read or change of a setting, as the branches below all work on this
    // one configuration object.
    cfg.init();
    OrderedJson o = OrderedJson::object();
    // Names the place where keys are kept, for the user's information. Printed results carry this
    // name and yes-or-no values in place of the keys themselves.
    const QString keyStore = Platform::secrets().isSystemStore() ? QStringLiteral("credential store")
                                                                 : QStringLiteral("preferences file");
    // The size is checked too, so "config show extra" is not taken for "config show".
    if (a.positional.value(0) == QLatin1String("show") && a.positional.size() == 1) {
        o.set("ai_key_set", cfg.hasGroqKey());
        o.set("ai_base_url", cfg.aiBaseUrl());
        // The project is printed just when one was chosen; otherwise the key holds an empty JSON
        // value, so that the program's own choice is not mistaken for the user's.
        o.set("cloud_project", cfg.hasChosenCloudProject() ? OrderedJson(cfg.firebaseProject()) : OrderedJson());
        o.set("cloud_key_set", !cfg.firebaseApiKey().isEmpty());
        o.set("cloud_store_url", cfg.cloudStoreUrl());
        o.set("cloud_identity_url", cfg.cloudIdentityUrl());
        o.set("key_store", keyStore);
        return o;
    }
    // Two words are the command and the project, three add the key.
    if (a.positional.value(0) == QLatin1String("set-cloud") &&
        (a.positional.size() == 2 || a.positional.size() == 3)) {
        // `trimmed()` serves the test alone, so that a project of spaces is refused before
        // anything is stored; the argument is passed on as typed.
        if (a.positional.at(1).trimmed().isEmpty()) throw Failure(QStringLiteral("the cloud project id is empty"));
        // `value(2)` is an empty string when no key was given, where `at(2)` would be out of
        // range.
        cfg.setFirebaseConfig(a.positional.at(1), a.positional.value(2));
        Platform::prefs().checkWritten();
        // Read back from the configuration instead of repeating the argument, so the output shows
        // the setting as it now stands.
        o.set("cloud_project", cfg.firebaseProject());
        o.set("cloud_key_set", !cfg.firebaseApiKey().isEmpty());
        o.set("key_store", keyStore);
        return o;
    }
    // Both addresses are required. "set-cloud-urls A" has two words, skips this branch, passes the
    // count check below and ends in the usage error, with nothing changed.
    if (a.positional.value(0) == QLatin1String("set-cloud-urls") && a.positional.size() == 3) {
        // The setter answers false for an address it does not accept; the command then fails
        // before the preferences are checked or a result is printed.
        if (!cfg.setCloudUrls(a.positional.at(1), a.positional.at(2)))
            throw Failure(QStringLiteral("not an https address (plain http only to this computer: localhost, "
                                         "127.0.0.1, ::1)"));
        Platform::prefs().checkWritten();
        o.set("cloud_store_url", cfg.cloudStoreUrl());
        o.set("cloud_identity_url", cfg.cloudIdentityUrl());
        return o;
    }
    // The two commands that remain take exactly one value each. The `at(0)` and `at(1)` below rely
    // on this count, which also covers a bare "config" with no words at all.
    expectPositional(a, 2, QStringLiteral("config"));
    if (a.positional.at(0) == QLatin1String("set-ai-key")) {
        cfg.setGroqKey(a.positional.at(1));
        Platform::prefs().checkWritten();  // "set" only once it is on disk
        // Reports whether a key is set, never the key, so it does not end up in a terminal log or
        // a script's output.
        o.set("ai_key_set", cfg.hasGroqKey());
        o.set("ai_key_store", Platform::secrets().isSystemStore() ? "credential store" : "preferences file");
        return o;
    }
    if (a.positional.at(0) == QLatin1String("set-ai-base-url")) {
        // The refused address is repeated in the message, since it is what the user has to
        // correct.
        if (!cfg.setAiBaseUrl(a.positional.at(1)))
            throw Failure(QStringLiteral("not an https address (plain http only to this computer: localhost, "
                                         "127.0.0.1, ::1): ") + a.positional.at(1));
        Platform::prefs().checkWritten();
        o.set("ai_base_url", cfg.aiBaseUrl());
        return o;
    }
    // Reached with two words of which the first is not a known setting, for example "config
    // set-color red".
    throw UsageError(QStringLiteral("expected: config show|set-ai-key|set-ai-base-url|set-cloud|set-cloud-urls"),
                     commandHelp("config"));
}

// Written by hand apart from the help table: a new command needs a line here as well as an entry
// there. `run` prints it on standard output when asked for, and on standard error when the command
// is missing or unknown.
QString usage() {
    return QStringLiteral(
        "usage: tijorix-cli [--data-dir DIR] [--now YYYY-MM-DDTHH:MM:SS] COMMAND ...\n"
        "       tijorix-cli --version\n"
        "\n"
        "Drives the shop's books without a screen. Prints one JSON document on\n"
        "standard output; a failure prints one line on standard error (exit 1);\n"
        "a usage error exits 2.\n"
        "\n"
        "commands:\n"
        "  business set|show       the shop profile\n"
        "  customer add|remind     a customer (udhaar), a WhatsApp reminder\n"
        "  supplier add|list       suppliers (what the shop owes them)\n"
        "  item add|delete|list|step  items and stock\n"
        "  entry add               a typed-in day-book entry\n"
        "  pay customer|supplier   a payment in or out\n"
        "  invoice save|next-no|pdf|receipt|whatsapp\n"
        "                          GST invoices, documents, receipts\n"
        "  stock parse|apply       a spoken stock count, read or applied\n"
        "  team add|list           staff and CA logins on this computer\n"
        "  voice parse|commit|transcribe  a spoken sentence as an entry; a recording as text\n"
        "  list KIND               customers, suppliers, items, entries, invoices\n"
        "  stats                   sales, expenses, profit, GST payable\n"
        "  inventory valuation     stock at cost and selling rates, reorder list\n"
        "  check                   the data file's integrity (read-only)\n"
        "  config                  show, set-ai-key, set-ai-base-url, set-cloud, set-cloud-urls\n"
        "  cloud                   backup, status, pull-count\n"
        "  seed-demo               a sample shop in an empty data folder\n"
        "  restore FILE            a full backup read back into the data folder\n"
        "  upi payload|qr          a UPI payment request, as text or QR image\n"
        "  hsn find                HSN code and GST rate for an item name\n"
        "  ask TEXT                a question to the shop's assistant\n"
        "  summary daily           today's figures and closing summary\n"
        "  receipt parse|scan      a shop bill's total, tax and items from text or a photo\n"
        "  report daybook|pnl|balance-sheet|gstr1|gstr3b|itr  statements and returns\n"
        "  export gstr1|ca-package|ondc  files for the accountant and an ONDC seller app\n"
        "  credit score            indicative cash-flow readiness score (no money moves)\n"
        "  update show|check|download|set-manifest-url  software updates\n"
        "  restaurant list|table|order|settle|kot-status   tables, KOTs, bills\n"
        "  pharmacy list|schedule-h|batch add|sell         batches, sales, register\n"
        "  clinic list|register|prescribe|fee|bed          OPD patients, Rx, beds\n"
        "  workshop job add|deliver|list                   job cards\n"
        "\n"
        "Run 'tijorix-cli COMMAND --help' for the options of a command.\n");
}

// Gives the words in the form `run`, `isPlainCommand` and `needsFullProgram` expect, with the
// command first. "--data-dir D stats" and "stats --data-dir=D" both become just "stats".
QStringList commandWords(const QStringList& args) {
    // The global options may stand anywhere; with their values they are not
    // the command's words.
    QStringList words;
    // The index is also moved inside the loop, so this cannot become a range-based loop as it
    // stands.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--data-dir") || a == QLatin1String("--now")) {
            // Skips the option's value as well. When the option is the last word, the index passes
            // the end and the loop simply stops.
            ++i;
            continue;
        }
        // In this form the value is part of the same word, so nothing further is skipped.
        if (a.startsWith(QLatin1String("--data-dir=")) || a.startsWith(QLatin1String("--now="))) continue;
        // Other options stay in the list, in their order; they belong to the command and are
        // parsed by its handler.
        words << a;
    }
    return words;
}

// Takes the raw arguments and strips the global options itself, unlike the two functions below,
// which expect that to be done. True for "invoice pdf" and "upi qr", so it can be asked before any
// service exists.
bool drawsPictures(const QStringList& args) {
    const QStringList words = commandWords(args);
    const QString command = words.value(0);
    const QString sub = words.value(1);
    return (command == QLatin1String("invoice") && sub == QLatin1String("pdf")) ||
           (command == QLatin1String("upi") && sub == QLatin1String("qr"));
}

// True for the commands handled in this file's own dispatch. It has to match the chain of branches
// in `run`: a command called plain here but without a branch there would run nothing and print an
// empty result.
bool isPlainCommand(const QStringList& words) {
    const QString command = words.value(0);
    const QString sub = words.value(1);
    // These are plain whatever follows them. A wrong sub-command, such as "entry remove", is still
    // plain and is refused by its handler.
    static const QStringList plain =
        fromUtf8List({"entry", "stats", "seed-demo", "restore", "check"});
    if (plain.contains(command)) return true;
    // For "invoice" and "list" the second word decides: "invoice next-no" is plain, "invoice pdf"
    // is not.
    if (command == QLatin1String("invoice")) return sub == QLatin1String("next-no");
    if (command == QLatin1String("list")) return sub == QLatin1String("entries");
    return false;
}

// Tells beforehand whether `run` would need its `full` callback: true for "upi qr --amount 10",
// false for "upi qr --help" and for "stats".
bool needsFullProgram(const QStringList& words) {
    // The first test guards `first()`, which must not be called on an empty list. "--version" has
    // no help entry and so falls under this line as well.
    if (words.isEmpty() || !helpTexts().contains(words.first())) return false;  // usage, help, unknown
    const QStringList rest = words.mid(1);
    // The same test as in `run`, where help is answered before any dispatch. If one changes, the
    // other has to follow, or the two would disagree about what a command needs.
    if (rest.contains(QStringLiteral("--help")) || rest.contains(QStringLiteral("-h"))) return false;
    return !isPlainCommand(words);
}

namespace {

// Invoice numbers that more than one invoice of a shop carries can only be in
// a file that held them before numbers were made unique; every command that
// opened the books names them on standard error until they are sorted out.
void warnDuplicateNumbers(AppServices& services, QTextStream& err) {
    // Called after the result has been printed. It writes to `err` alone, so the JSON on standard
    // output is not disturbed.
    DbService& db = services.db();
    // A command that never opened the database does not get it opened just for this warning.
    if (!db.isOpen()) return;
    // An exception is caught here and goes to the log. Let through, it would reach the handlers in
    // `run` and turn a finished command into exit code 1.
    try {
        // One line for each number and business, with the count of invoices that share it.
        for (const InvoiceNumberUse& d : db.duplicateInvoiceNumbers())
            err << "tijorix-cli: warning: invoice number " << d.invoiceNo << " is used by " << d.count
                << " invoices of business " << d.businessId << "\n";
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("duplicate invoice numbers not checked: ") + QString::fromUtf8(e.what()));
    }
}

}  // namespace

// Expects the global options already removed, as `commandWords` does, and returns the process exit
// code: 0 for success, 1 for a failure, 2 for wrong usage, or the code a command sets in its
// result. `full` may be empty; commands that need it then fail with a message.
int run(AppServices& services, const QStringList& args, QTextStream& out, QTextStream& err, FullCommand full) {
    // Calling without a command is a usage error, so the text goes to standard error with code 2.
    // The same text asked for by "help" goes to standard output with code 0.
    if (args.isEmpty()) {
        err << usage();
        return 2;
    }
    const QString command = args.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        out << usage();
        return 0;
    }
    if (command == QLatin1String("--version")) {
        out << "tijorix-cli " << TIJORIX_DISPLAY_VERSION << "\n";
        return 0;
    }
    const QStringList rest = args.mid(1);
    // Comes before the test for --help, so "foo --help" is an unknown command with code 2 and not
    // an empty help text.
    if (!helpTexts().contains(command)) {
        err << "tijorix-cli: unknown command \"" << command << "\"\n\n" << usage();
        return 2;
    }
    // The help option is found at any position after the command, and nothing is executed even
    // when the other words are complete. No service has been used up to this point.
    if (rest.contains(QStringLiteral("--help")) || rest.contains(QStringLiteral("-h"))) {
        out << commandHelp(command) << "\n";
        return 0;
    }
    // Handlers report problems by throwing, so dispatch, printing and the warning all stand inside
    // this block. The access mode is set first, before a handler gets to use the database.
    try {
        // A command that only prints never changes the file.
        if (onlyReads(args)) services.db().setAccess(DbService::Access::ReadOnly);
        // The handlers here that return JSON are converted to a `CommandResult` on assignment;
        // `raw` and an exit code matter for commands that set them.
        CommandResult result;
        // The full program gets the command and all the words after it, sub-command included. In
        // the branches below just "invoice" has its sub-command cut off, while "list" and "entry"
        // keep theirs and check it.
        if (!isPlainCommand(args)) {
            // The same `run` serves a program built without the full commands; there the callback
            // is empty and the command ends in exit code 1.
            if (!full) throw Failure(QStringLiteral("this command is not part of this program"));
            result = full(services, command, rest, err);
        } else if (command == QLatin1String("entry")) result = cmdEntry(services, rest);
        else if (command == QLatin1String("invoice")) result = cmdInvoiceNextNo(services, rest.mid(1));
        else if (command == QLatin1String("list")) result = cmdListEntries(services, rest);
        else if (command == QLatin1String("stats")) result = cmdStats(services, rest);
        else if (command == QLatin1String("seed-demo")) result = cmdSeedDemo(services, rest, err);
        else if (command == QLatin1String("restore")) result = cmdRestore(services, rest);
        else if (command == QLatin1String("check")) result = checkCommand(services, rest, err);
        if (result.raw) {
            // A receipt or a printer byte stream goes out exactly as made.
            out.flush();
            // The bytes go straight to the device, past the stream's text encoding, which could
            // alter printer codes. That is why the stream is flushed first: buffered text would
            // otherwise come out after them. A stream without a device, such as one writing to a
            // string, gets them decoded as UTF-8.
            if (QIODevice* dev = out.device()) dev->write(*result.raw);
            else out << QString::fromUtf8(*result.raw);
        } else {
            out << result.json.toString(2) << "\n";
        }
        // Reached only when the command did not throw; after a failure its own message stands
        // alone.
        warnDuplicateNumbers(services, err);
        // The code comes from the result because a command can print a complete answer and still
        // signal trouble: "check" reports a damaged file as JSON and exits with 1.
        return result.exitCode;
    } catch (const UsageError& e) {
        // This handler stands first because handlers are tried in order and the next one is more
        // general. It adds the help text carried by the exception.
        err << "tijorix-cli " << command << ": " << QString::fromUtf8(e.what()) << "\n\n" << e.help << "\n";
        return 2;
    } catch (const std::exception& e) {
        // One line without help, as the words were understood and the work itself failed.
        err << "tijorix-cli " << command << ": " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}

}  // namespace tijorix::cli
