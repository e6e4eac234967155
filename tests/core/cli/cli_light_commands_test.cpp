// The commands that print one figure or one list, or write one entry, read
// only what they print: their output must be byte for byte what the whole
// loaded shop printed.

#include "cli_fixture.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace {

// A shop with fixed ids: an orphan entry (adopted into the shop by every
// command), another business's rows, a legacy invoice number.
const char* const kShop = R"sql(
UPDATE businesses SET id = 'biz_gold';
INSERT INTO customers (id, business_id, name, phone, balance, credit_limit) VALUES
 ('cust_g1', 'biz_gold', 'Ramesh "Bhai" रमेश', '98200 00000', 1250.5, 5000);
INSERT INTO entries (id, business_id, type, amount, description, customer_id, supplier_id, source, category,
                     payment_mode, voucher_no, created_at) VALUES
 ('e_g1', 'biz_gold', 'sale', 240, '2 packet tel', 'cust_g1', NULL, 'voice', 'general', 'CASH', 'V-0001',
  '2026-03-14T09:15:00.000'),
 ('e_g2', 'biz_gold', 'expense', 300.25, 'Bijli बिल', NULL, NULL, 'manual', 'utilities', 'UPI', 'V-0002',
  '2026-03-14T18:00:00.500'),
 ('e_g3', 'biz_gold', 'purchase', 1000, NULL, NULL, NULL, 'manual', 'general', 'CASH', NULL, '2026-03-13T11:00:00.000'),
 ('e_g4', 'active_business', 'sale', 99.99, 'orphan', NULL, NULL, 'manual', 'general', 'CASH', 'V-0004',
  '2026-03-15T08:00:00.000'),
 ('e_g5', 'biz_gold', 'paymentReceived', 500, 'Customer Payment Received', 'cust_g1', NULL, 'manual', 'payment_in',
  'CASH', 'V-0005', '2026-03-15T09:00:00.000'),
 ('e_g6', 'biz_other', 'sale', 7, 'other shop', NULL, NULL, 'manual', 'general', 'CASH', NULL,
  '2026-03-15T09:30:00.000');
INSERT INTO invoices (id, business_id, invoice_no, customer_name, invoice_date, subtotal, cgst, sgst, igst, total,
                      created_at) VALUES
 ('inv_g1', 'biz_gold', '25-26/0041', 'Ramesh', '2026-03-14', 400, 16.5, 16.5, 0, 433, '2026-03-14T10:00:00.000'),
 ('inv_g2', 'biz_gold', '25-26/ABC', 'Counter Sale', '2026-03-14', 100, 0, 0, 5, 105, '2026-03-14T11:00:00.000'),
 ('inv_g3', 'biz_other', '25-26/0090', 'X', '2026-03-14', 100, 0, 0, 0, 100, '2026-03-14T11:00:00.000');
)sql";

// Builds the exact text of one entry as it stands inside a printed list, indented by two spaces.
// The amount comes in as text so that its printed form is tested too: 240, not 240.0. Nothing is
// escaped, so the values must not hold quotes or backslashes. The business is fixed to biz_gold
// and the supplier to null.
QByteArray entryJson(const char* id, const char* type, const char* amount, const char* description,
                     const char* customer, const char* source, const char* category, const char* mode,
                     const char* voucher, const char* at) {
    // A null pointer prints as null without quotes, other text in quotes. Only description,
    // customer, category and voucher pass through here, so only those four may be null.
    auto text = [](const char* v) { return v ? "\"" + QByteArray(v) + "\"" : QByteArray("null"); };
    return "  {\n    \"id\": \"" + QByteArray(id) + "\",\n    \"business_id\": \"biz_gold\",\n    \"type\": \"" +
           type + "\",\n    \"amount\": " + amount + ",\n    \"description\": " + text(description) +
           ",\n    \"customer_id\": " + text(customer) + ",\n    \"supplier_id\": null,\n    \"source\": \"" + source +
           "\",\n    \"category\": " + text(category) + ",\n    \"payment_mode\": \"" + mode +
           "\",\n    \"voucher_no\": " + text(voucher) + ",\n    \"created_at\": \"" + at + "\"\n  }";
}

class CliLightCommands : public CliTest {
protected:
    // The program runs first because it creates the tables and the one business row that the SQL
    // then renames to biz_gold. After that the rows go in directly, which allows fixed ids and
    // times, an orphan and another shop's data.
    void writeShop() {
        ASSERT_EQ(cli({"business", "set", "--name", "Ram Kirana"}).code, 0);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.filePath("tijorix_offline.db").toUtf8().constData(), &db), SQLITE_OK);
        char* err = nullptr;
        // Runs all statements in turn and stops at the first that fails; the message is then
        // allocated by SQLite and has to be released with sqlite3_free, which accepts null.
        const int rc = sqlite3_exec(db, kShop, nullptr, nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        // Closed before returning, so that the next run of the program does not meet a second open
        // connection.
        sqlite3_close(db);
    }
};

TEST_F(CliLightCommands, PrintExactlyWhatTheLoadedShopPrinted) {
    writeShop();
    // Rows of no business (the orphan entry) are taken into the shop by the
    // first command that writes; commands that only print never change the
    // file, so one write comes first.
    ASSERT_EQ(cli({"business", "set", "--name", "Ram Kirana"}).code, 0);
    // Sales are 240 + 99.99 = 339.99, which includes the adopted orphan but not the 7 of
    // biz_other. Profit also takes off the purchase: 339.99 - 300.25 - 1000 = -960.26. GST comes
    // from the invoices: 16.5 + 16.5 + 5 = 38.
    EXPECT_EQ(cli({"stats"}).out, QByteArray("{\n  \"total_sales\": 339.99,\n  \"total_expenses\": 300.25,\n"
                                             "  \"profit\": -960.26,\n  \"gst_payable\": 38\n}\n"));
    // 0041 is the highest number that counts. 25-26/ABC has no numeric part to go on from, and
    // 0090 belongs to the other business.
    EXPECT_EQ(cli({"invoice", "next-no"}).out, QByteArray("{\n  \"invoice_no\": \"25-26/0042\"\n}\n"));
    // Newest first by created_at, which is not the order of insertion. The orphan e_g4 now appears
    // under biz_gold, and e_g6 of the other shop is absent.
    const QByteArray entries =
        "[\n" +
        entryJson("e_g5", "paymentReceived", "500", "Customer Payment Received", "cust_g1", "manual", "payment_in",
                  "CASH", "V-0005", "2026-03-15T09:00:00.000") +
        ",\n" +
        entryJson("e_g4", "sale", "99.99", "orphan", nullptr, "manual", "general", "CASH", "V-0004",
                  "2026-03-15T08:00:00.000") +
        ",\n" +
        entryJson("e_g2", "expense", "300.25", "Bijli बिल", nullptr, "manual", "utilities", "UPI", "V-0002",
                  "2026-03-14T18:00:00.500") +
        ",\n" +
        entryJson("e_g1", "sale", "240", "2 packet tel", "cust_g1", "voice", "general", "CASH", "V-0001",
                  "2026-03-14T09:15:00.000") +
        ",\n" +
        entryJson("e_g3", "purchase", "1000", nullptr, nullptr, "manual", "general", "CASH", nullptr,
                  "2026-03-13T11:00:00.000") +
        "\n]\n";
    EXPECT_EQ(cli({"list", "entries"}).out, entries);

    // A new entry: its id is new each time; the rest is fixed.
    Result r = cli({"entry", "add", "--type", "sale", "--amount", "10.5", "--customer", "cust_g1", "--description",
                    "Chai पत्ती"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString id = r.json()["id"].toString();
    // Only the shape can be checked: e_, digits, an underscore, then digits or small letters.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^e_[0-9]+_[0-9a-z]+$")).match(id).hasMatch()) << id.toStdString();
    // A single entry is printed one level less deep than in a list. Replacing takes two spaces off
    // every line after the first, mid(4) cuts the leading two spaces, brace and newline, and the
    // "{\n" in front puts the brace back without indent. The time is the fixed --now of the
    // fixture, and a category that was not given prints as null.
    EXPECT_EQ(r.out, "{\n" + entryJson(id.toUtf8().constData(), "sale", "10.5", "Chai पत्ती", "cust_g1", "manual",
                                       nullptr, "CASH", "V-0", "2026-03-15T10:30:00.000")
                                 .replace("\n  ", "\n")
                                 .mid(4) +
                         "\n");
    // A sale to a customer raises what they owe: 1250.5 + 10.5 = 1261. These values are exact in
    // binary, so plain equality holds.
    EXPECT_EQ(cli({"list", "customers"}).json().toArray().at(0).toObject()["balance"].toDouble(), 1261);
    // The fixed clock says 10:30 on 15 March, later than the 09:00 of e_g5, so the new entry heads
    // the list.
    EXPECT_EQ(cli({"list", "entries"}).json().toArray().at(0).toObject()["id"].toString(), id);
    EXPECT_DOUBLE_EQ(cli({"stats"}).json()["total_sales"].toDouble(), 339.99 + 10.5);

    // A customer or supplier of another shop, or of none, is refused.
    for (const QStringList& args : {QStringList{"entry", "add", "--type", "sale", "--amount", "1", "--customer", "nope"},
                                    QStringList{"entry", "add", "--type", "sale", "--amount", "1", "--supplier", "cust_g1"}}) {
        // The second case passes an id that does exist, but as a customer; given as a supplier it
        // must still be refused.
        r = cli(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(QStringLiteral("no "))) << r.err.toStdString();
    }
}

// Runs in a folder where no business was ever set. The reading commands must answer with zeros, an
// empty list and the first invoice number instead of failing.
TEST_F(CliLightCommands, WithoutAShopPrintTheEmptyFigures) {
    EXPECT_EQ(cli({"stats"}).out, QByteArray("{\n  \"total_sales\": 0,\n  \"total_expenses\": 0,\n  \"profit\": 0,\n"
                                             "  \"gst_payable\": 0\n}\n"));
    EXPECT_EQ(cli({"list", "entries"}).out, QByteArray("[]\n"));
    EXPECT_EQ(cli({"invoice", "next-no"}).out, QByteArray("{\n  \"invoice_no\": \"25-26/0001\"\n}\n"));
    // Writing works without a shop as well: the entry is filed under the id my_business.
    const Result r = cli({"entry", "add", "--type", "expense", "--amount", "5"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["business_id"].toString(), QStringLiteral("my_business"));
    // The missing shop does not loosen the check on customers: c1 exists nowhere, so the entry is
    // refused.
    EXPECT_EQ(cli({"entry", "add", "--type", "sale", "--amount", "5", "--customer", "c1"}).code, 1);
}

}  // namespace

namespace {

// Duplicates are a warning, not a failure: the figures and the exit code stay as they were and
// only standard error says more.
TEST_F(CliLightCommands, DuplicateInvoiceNumbersAreNamedOnStandardError) {
    writeShop();
    const Result clean = cli({"stats"});
    EXPECT_EQ(clean.err, QString());  // unique numbers: nothing to say
    // Kept for comparison after the duplicate goes in. That row has a subtotal and total of 0 and
    // names no tax, so the figures must come out the same to the byte.
    const QByteArray stats = clean.out;
    // As a file that held duplicates before numbers were unique is left.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.filePath("tijorix_offline.db").toUtf8().constData(), &db), SQLITE_OK);
    // The trigger and the unique index have to go first, or they would refuse the second
    // 25-26/0041. A plain index takes the place of the unique one.
    ASSERT_EQ(sqlite3_exec(db,
                           "DROP TRIGGER invoices_number_clash; DROP INDEX idx_invoices_number_unique; "
                           "CREATE INDEX idx_invoices_number ON invoices(business_id, invoice_no); "
                           "INSERT INTO invoices (id, business_id, invoice_no, customer_name, invoice_date, subtotal, "
                           "total, created_at) VALUES ('inv_dup', 'biz_gold', '25-26/0041', 'A', '2026-03-14', 0, 0, "
                           "'2026-03-14T12:00:00.000')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    const Result r = cli({"stats"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, stats);
    // The two are inv_g1 and inv_dup. The whole text is compared, so a warning about any other
    // number, or the same one printed twice, would fail.
    EXPECT_EQ(r.err, QStringLiteral("tijorix-cli: warning: invoice number 25-26/0041 is used by 2 invoices of "
                                    "business biz_gold\n"));
    EXPECT_TRUE(cli({"list", "entries"}).err.contains(QStringLiteral("25-26/0041")));
}

}  // namespace
