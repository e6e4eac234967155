/*
 * Takes the command line through a shop's ordinary work and its common mistakes: invoices,
 * payments, spoken sales, wrong arguments, help, the demo shop and a file that is no database.
 * Every test begins with an empty folder, and each call is a fresh process, so later steps see
 * only what earlier ones saved. The order of calls within a test therefore counts, and ids are
 * read from the program's output and passed on to the next command. Expected balances and totals
 * are the running sum of the steps before them.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cli_fixture.h"

namespace {

// One long story: the figures at the end depend on every step, so adding or moving a command means
// working out the later sums again.
TEST_F(CliTest, ShopFromScratch) {
    Result r = cli({"business", "set", "--name", "Ram Kirana Store", "--upi", "ram@okaxis", "--sector", "retail"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["name"].toString(), QStringLiteral("Ram Kirana Store"));
    EXPECT_TRUE(QFile::exists(dir.filePath("tijorix_offline.db")));

    // Quotes, Devanagari and an emoji in the name test the way through arguments, database and
    // JSON; the name is compared again near the end.
    ASSERT_EQ(cli({"customer", "add", "--name", "Ramesh \"Bhai\" रमेश 🙏", "--balance", "500"}).code, 0);
    ASSERT_EQ(cli({"supplier", "add", "--name", "Agarwal Traders", "--balance", "2000"}).code, 0);
    ASSERT_EQ(cli({"item", "add", "--name", "Fortune Tel 1L", "--hsn", "1507", "--rate", "150", "--stock", "20"}).code, 0);
    // Only one customer and one supplier exist at this point, so the first in each list is the one
    // just added.
    const QString cust = firstId("customers");
    const QString supp = firstId("suppliers");

    // A line reads name, quantity, rate and GST percent. 2 x 150 + 1 x 100 gives the subtotal 400;
    // tax is 15 + 18 = 33, split into 16.5 CGST and 16.5 SGST, for a total of 433.
    r = cli({"invoice", "save", "--customer-name", "Ramesh", "--customer-id", cust, "--status", "CREDIT",
             "--line", "Fortune Tel 1L|2|150|5", "--line", "Service|1|100|18"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject inv = r.json().toObject();
    EXPECT_EQ(inv["invoice_no"].toString(), QStringLiteral("25-26/0001"));
    EXPECT_DOUBLE_EQ(inv["subtotal"].toDouble(), 400);
    EXPECT_DOUBLE_EQ(inv["cgst"].toDouble(), 16.5);
    EXPECT_DOUBLE_EQ(inv["total"].toDouble(), 433);
    // The line carried no HSN code; it is taken from the stock item of the same name.
    EXPECT_EQ(inv["lines"].toArray().at(0).toObject()["hsn"].toString(), QStringLiteral("1507"));
    // Tax is also kept per line: 5% of 300 is 15, and half of that is 7.5.
    EXPECT_DOUBLE_EQ(inv["lines"].toArray().at(0).toObject()["cgst"].toDouble(), 7.5);

    // Inter-state: IGST only.
    r = cli({"invoice", "save", "--customer-name", "", "--place-of-supply", "29", "--line", "Atta|1|100|5"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // An empty customer name is replaced, not refused.
    EXPECT_EQ(r.json()["customer_name"].toString(), QStringLiteral("Counter Sale"));
    EXPECT_DOUBLE_EQ(r.json()["igst"].toDouble(), 5);
    EXPECT_DOUBLE_EQ(r.json()["cgst"].toDouble(), 0);
    // Two invoices have been saved, so the third number is next.
    EXPECT_EQ(cli({"invoice", "next-no"}).json()["invoice_no"].toString(), QStringLiteral("25-26/0003"));

    ASSERT_EQ(cli({"entry", "add", "--type", "expense", "--amount", "300", "--description", "Bijli"}).code, 0);
    ASSERT_EQ(cli({"pay", "customer", cust, "200"}).code, 0);
    r = cli({"pay", "supplier", supp, "500"});
    ASSERT_EQ(r.code, 0);
    // Paying a supplier lowers what the shop owes: 2000 - 500 = 1500.
    EXPECT_DOUBLE_EQ(r.json()["supplier"]["balance"].toDouble(), 1500);

    // The 240 is the price of both packets together, not of one. The customer comes from the
    // option, as the sentence names nobody.
    r = cli({"voice", "commit", "2 packet tel 240 becha", "--customer", cust});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["alerts"].toArray().at(0).toObject()["title"].toString(), QStringLiteral("Sale Recorded"));

    const QJsonObject c = cli({"list", "customers"}).json().toArray().at(0).toObject();
    EXPECT_EQ(c["name"].toString(), QStringLiteral("Ramesh \"Bhai\" रमेश 🙏"));
    // Opening balance, plus the credit invoice, less the payment, plus the spoken sale: 973. The
    // 105 counter sale has no customer and so does not count here.
    EXPECT_DOUBLE_EQ(c["balance"].toDouble(), 500 + 433 - 200 + 240);
    // 20, less 2 on the invoice and 2 in the spoken sale.
    EXPECT_DOUBLE_EQ(cli({"list", "items"}).json().toArray().at(0).toObject()["stock"].toDouble(), 16);

    const QJsonObject stats = cli({"stats"}).json().toObject();
    // Both invoices count with their tax included, and the spoken sale is added: 778. The 200
    // received from the customer is not a sale.
    EXPECT_DOUBLE_EQ(stats["total_sales"].toDouble(), 433 + 105 + 240);
    // The payment to the supplier settles a payable: no expense.
    EXPECT_DOUBLE_EQ(stats["total_expenses"].toDouble(), 300);
    // Two from the invoices, one each however many lines they have, then the expense, the two
    // payments and the spoken sale.
    EXPECT_EQ(cli({"list", "entries"}).json().toArray().size(), 6);
}

// Saving under an existing id replaces the invoice: it keeps its number, and the entry that
// belongs to it is not doubled.
TEST_F(CliTest, ResaveInvoiceWithNewLines) {
    ASSERT_EQ(cli({"business", "set", "--name", "Shop"}).code, 0);
    const QString id = cli({"invoice", "save", "--customer-name", "A", "--line", "X|1|100|0"}).json()["id"].toString();
    const Result r = cli({"invoice", "save", "--id", id, "--customer-name", "A", "--line", "X|2|100|0"});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.json()["invoice_no"].toString(), QStringLiteral("25-26/0001"));
    // The new line stands alone, 2 x 100 = 200; had the old line stayed, the total would be 300.
    EXPECT_DOUBLE_EQ(r.json()["total"].toDouble(), 200);
    EXPECT_EQ(cli({"list", "invoices"}).json().toArray().size(), 1);
    EXPECT_EQ(cli({"list", "entries"}).json().toArray().size(), 1);
    // An id that does not exist is an error and does not start a new invoice.
    EXPECT_EQ(cli({"invoice", "save", "--id", "inv_nope", "--customer-name", "A", "--line", "X|1|1|0"}).code, 1);
}

TEST_F(CliTest, BadInputFailsCleanlyAndWritesNothing) {
    ASSERT_EQ(cli({"business", "set", "--name", "Shop"}).code, 0);
    struct Case {
        QStringList args;
        int code;
        const char* message;
    };
    // Exit code 1 means a well-formed command whose values were refused, 2 a command that was put
    // together wrongly. The message is only a fragment that must occur in standard error. "nan"
    // and "inf" are listed because number parsers often accept them, and a balance could not
    // recover from either.
    const QList<Case> cases{
        {{"entry", "add", "--type", "sale", "--amount", "12abc"}, 1, "not a number"},
        {{"entry", "add", "--type", "refund", "--amount", "10"}, 1, "unknown entry type"},
        {{"entry", "add", "--type", "sale", "--amount", "10", "--customer", "cust_404"}, 1, "no customer"},
        {{"pay", "customer", "cust_404", "10"}, 1, "no customer"},
        {{"pay", "supplier", "supp_404", "nan"}, 1, "not a number"},
        {{"customer", "add", "--name", "A", "--balance", "lots"}, 1, "not a number"},
        {{"item", "add", "--name", "A", "--rate", "inf"}, 1, "not a number"},
        {{"item", "delete", "item_404"}, 1, "no item"},
        {{"invoice", "save", "--customer-name", "A", "--line", "X|1|0|18"}, 1, "Item ka naam aur rate"},
        {{"invoice", "save", "--customer-name", "A", "--line", "X|1|10|18", "--place-of-supply", "99"}, 1, "state code"},
        {{"invoice", "save", "--customer-name", "A", "--line", "X|1|10|18", "--status", "MAYBE"}, 1, "PAID or CREDIT"},
        {{"business", "set", "--name", "A", "--sector", "kiosk"}, 1, "unknown sector"},
        {{"config", "set-ai-base-url", "ftp://x"}, 1, "http"},
        {{"entry", "add", "--amount", "10"}, 2, "--type is required"},
        {{"entry", "add", "--type", "sale", "--amount", "1", "--bogus", "x"}, 2, "unknown option"},
        {{"invoice", "save", "--customer-name", "A"}, 2, "--line"},
        {{"list", "everything"}, 2, "cannot list"},
        {{"frobnicate"}, 2, "unknown command"},
    };
    // The checks do not stop the loop, so one run shows every case that fails.
    for (const Case& c : cases) {
        const Result r = cli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.args.join(' ').toStdString();
    }
    // All the cases ran against the same shop, so a single row left by any of them shows up here.
    EXPECT_EQ(cli({"list", "entries"}).json().toArray().size(), 0);
    EXPECT_EQ(cli({"list", "invoices"}).json().toArray().size(), 0);
    EXPECT_EQ(cli({"list", "customers"}).json().toArray().size(), 0);
    EXPECT_EQ(cli({"list", "items"}).json().toArray().size(), 0);
}

TEST_F(CliTest, HelpOnEveryCommand) {
    for (const char* c : {"business", "customer", "supplier", "item", "entry", "pay", "invoice", "voice", "list",
                          "stats", "config", "seed-demo", "inventory"}) {
        const Result r = cli({QString::fromLatin1(c), "--help"});
        EXPECT_EQ(r.code, 0) << c;
        EXPECT_TRUE(r.out.contains("tijorix-cli " + QByteArray(c))) << c;
    }
    // Every command with options of its own is named in the overall help.
    const Result all = cli({"--help"});
    EXPECT_EQ(all.code, 0);
    // The newline and two spaces before the name and the space after it match only the start of a
    // line in the command list. The word "stock" inside some description would not do.
    for (const char* c : {"business", "customer", "supplier", "inventory", "item", "entry", "pay", "invoice", "upi",
                          "hsn", "ask", "summary", "receipt", "stock", "team", "restaurant", "pharmacy", "clinic",
                          "workshop", "voice", "list", "stats", "check", "config", "cloud", "seed-demo", "report",
                          "export", "credit", "update", "restore"})
        EXPECT_TRUE(all.out.contains("\n  " + QByteArray(c) + ' ')) << c;
    // Without a command only the options added by the fixture are passed, and that counts as wrong
    // usage.
    EXPECT_EQ(cli({}).code, 2);
}

TEST_F(CliTest, VoiceParseAndKeyNeverPrinted) {
    Result r = cli({"voice", "parse", "Ramesh ko 2 packet tel 240 cash diya"});
    ASSERT_EQ(r.code, 0);
    const QJsonObject d = r.json().toObject();
    EXPECT_EQ(d["type"].toString(), QStringLiteral("sale"));
    EXPECT_DOUBLE_EQ(d["amount"].toDouble(), 240);
    EXPECT_DOUBLE_EQ(d["quantity"].toDouble(), 2);
    // Worked out from the sentence: 240 for 2 packets makes 120 each.
    EXPECT_DOUBLE_EQ(d["rate"].toDouble(), 120);
    EXPECT_EQ(d["unit"].toString(), QStringLiteral("pkt"));
    // Blank speech gives a JSON null. Printing nothing would fail here, since json() then returns
    // Undefined, which is not null.
    EXPECT_TRUE(cli({"voice", "parse", "   "}).json().isNull());

    r = cli({"config", "set-ai-key", "gsk_secret_123"});
    ASSERT_EQ(r.code, 0);
    // The reply may say that a key is set but must not repeat it, as output can end up in logs.
    EXPECT_FALSE(r.out.contains("gsk_secret_123"));
    EXPECT_TRUE(r.json()["ai_key_set"].toBool());
}

TEST_F(CliTest, SeedDemoOpensStraightOnTheShop) {
    Result r = cli({"seed-demo", "--entries", "300"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["entries"].toInt(), 300);
    const QJsonObject biz = cli({"business", "show"}).json().toObject();
    // The demo shop must be the one that other commands then work on, not just one more row.
    EXPECT_EQ(biz["id"].toString(), r.json()["business_id"].toString());
    EXPECT_GT(cli({"list", "customers"}).json().toArray().size(), 0);
    // Reads the preferences file directly, to show that the demo also marks the first-run steps as
    // done. The stored text carries a prefix, b: before true and s: before the version.
    QSettings prefs(dir.filePath("preferences.ini"), QSettings::IniFormat);
    EXPECT_EQ(prefs.value("onboarding_completed").toString(), QStringLiteral("b:true"));
    EXPECT_EQ(prefs.value("legal_accepted_version").toString(), QStringLiteral("s:1.0.0"));
    EXPECT_EQ(prefs.value("local_session").toString(), QStringLiteral("b:true"));
    // A second seed would mix two shops: refused.
    EXPECT_EQ(cli({"seed-demo"}).code, 1);
}

TEST_F(CliTest, NotADatabaseIsReportedAndLeftAlone) {
    // Written and closed before the program starts, so that all the bytes are on disk when it
    // looks.
    QFile f(dir.filePath("tijorix_offline.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is a shopping list, not a database\n");
    f.close();
    const Result r = cli({"stats"});
    EXPECT_EQ(r.code, 1);
    // The message has to name the file, so that the user knows which one to look at.
    EXPECT_TRUE(r.err.contains(QStringLiteral("tijorix_offline.db"))) << r.err.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A program that took the file for a broken database and started afresh would destroy the
    // user's text; every byte must still be there.
    EXPECT_EQ(f.readAll(), QByteArray("this is a shopping list, not a database\n"));
}

}  // namespace
