/*
 * Runs the command line's inventory valuation and supplier commands against a fresh shop and
 * checks the JSON they print. Both tests set up the business first, put rows in through the add
 * commands, then read them back through the command under test, so the figures pass through
 * argument parsing, storage and output. Item and supplier names carry quotes, commas, Devanagari
 * and emoji to show that text survives that path unchanged. Exit code 0 means done, and 2 is
 * expected for a missing sub-command or an extra argument.
 */
#include "cli_fixture.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

// Keeps the order of the rows, so comparing the result with a list checks the sorting as well as
// the contents.
QStringList names(const QJsonArray& rows) {
    QStringList out;
    for (const QJsonValue& v : rows) out << v.toObject()["name"].toString();
    return out;
}

QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

TEST_F(CliTest, InventoryValuationValuesTheStockAndWritesNothing) {
    ASSERT_EQ(cli({"business", "set", "--name", "Ram Kirana"}).code, 0);
    // Empty shop: zeros and empty lists, not a failure.
    Result r = cli({"inventory", "valuation"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["items"].toInt(), 0);
    EXPECT_TRUE(r.json()["top_valued"].toArray().isEmpty());

    // The numbers are held as text because they are passed on as command-line arguments.
    struct Add {
        const char *name, *rate, *purchase, *stock, *threshold;
    };
    const Add adds[] = {
        {"Atta 10kg", "100", "0", "10", "5"},     // cost 750 (no purchase rate), worth 1000
        {"Dal \"Toor\", 1kg", "100", "80", "4", "5"},  // cost 320, worth 400, low
        {"घी 🧈", "600", "500", "3", "0"},          // cost 1500, worth 1800
        {"Namak", "20", "15", "0", "2"},           // nothing, low
    };
    for (const Add& a : adds)
        ASSERT_EQ(cli({"item", "add", "--name", QString::fromUtf8(a.name), "--rate", a.rate, "--purchase-rate",
                       a.purchase, "--stock", a.stock, "--threshold", a.threshold})
                      .code,
                  0);
    const QString db = dir.filePath("tijorix_offline.db");
    const QByteArray before = fileHash(db);
    r = cli({"inventory", "valuation"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(fileHash(db), before);
    const QJsonObject v = r.json().toObject();
    // QJsonObject::keys() comes back sorted, so the expected names stand in alphabetical order.
    // The whole list is compared: adding or renaming a field fails here.
    EXPECT_EQ(v.keys(), (QStringList{"cost_valuation", "estimated_gross_profit", "items", "reorder",
                                     "selling_worth", "top_valued"}));
    EXPECT_EQ(v["items"].toInt(), 4);
    // Atta has a purchase rate of 0, so its cost is taken as 75 % of the selling rate: 10 × 100 ×
    // 0.75 = 750. The others use their own purchase rate, for example Dal 4 × 80 = 320.
    EXPECT_DOUBLE_EQ(v["cost_valuation"].toDouble(), 750 + 320 + 1500);
    EXPECT_DOUBLE_EQ(v["selling_worth"].toDouble(), 1000 + 400 + 1800);
    EXPECT_DOUBLE_EQ(v["estimated_gross_profit"].toDouble(), 3200 - 2570);
    // Low means stock under the item's own threshold: Dal has 4 against 5 and Namak 0 against 2,
    // while Ghee with 3 against 0 and Atta with 10 against 5 stay out.
    EXPECT_EQ(names(v["reorder"].toArray()), (QStringList{"Dal \"Toor\", 1kg", "Namak"}));
    const QJsonArray top = v["top_valued"].toArray();
    // Highest selling worth first: 1800, 1000, 400, 0. An item without stock is still listed, at
    // the end.
    EXPECT_EQ(names(top), (QStringList{"घी 🧈", "Atta 10kg", "Dal \"Toor\", 1kg", "Namak"}));
    EXPECT_DOUBLE_EQ(top.at(0).toObject()["stock_value"].toDouble(), 1800);
    EXPECT_DOUBLE_EQ(top.at(0).toObject()["stock"].toDouble(), 3);

    EXPECT_EQ(cli({"inventory"}).code, 2);
    EXPECT_EQ(cli({"inventory", "valuation", "extra"}).code, 2);
}

TEST_F(CliTest, SupplierListAndPaymentsThatAreNoExpense) {
    ASSERT_EQ(cli({"business", "set", "--name", "Ram Kirana"}).code, 0);
    EXPECT_EQ(cli({"supplier", "list"}).json().toArray().size(), 0);
    const QString odd = QString::fromUtf8("Agarwal \"Bhai\", Traders अग्रवाल 🚚");
    ASSERT_EQ(cli({"supplier", "add", "--name", odd, "--phone", "98765 43210", "--gstin", "27ABCDE1234F1Z5"}).code, 0);
    ASSERT_EQ(cli({"supplier", "add", "--name", "Bharat Oil", "--balance", "-200"}).code, 0);
    Result r = cli({"supplier", "list"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray list = r.json().toArray();
    EXPECT_EQ(names(list), (QStringList{odd, "Bharat Oil"}));
    EXPECT_EQ(list.at(0).toObject()["gstin"].toString(), QStringLiteral("27ABCDE1234F1Z5"));
    // A negative opening balance is accepted and keeps its sign.
    EXPECT_DOUBLE_EQ(list.at(1).toObject()["balance"].toDouble(), -200);
    const QString id = list.at(0).toObject()["id"].toString();

    // A purchase of 1000 on credit, then the whole of it paid: the purchase
    // is the cost, the payment none.
    ASSERT_EQ(cli({"entry", "add", "--type", "purchase", "--amount", "1000", "--supplier", id}).code, 0);
    r = cli({"pay", "supplier", id, "1000"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The payment is stored as an entry of type expense, so its category is what tells it apart
    // from a real cost in the totals below.
    EXPECT_EQ(r.json()["entry"]["category"].toString(), QStringLiteral("supplier_payment"));
    EXPECT_EQ(r.json()["entry"]["type"].toString(), QStringLiteral("expense"));
    // The purchase raised what is owed from 0 to 1000, and the payment brings it back to 0.
    EXPECT_DOUBLE_EQ(r.json()["supplier"]["balance"].toDouble(), 0);
    const QJsonObject stats = cli({"stats"}).json().toObject();
    EXPECT_DOUBLE_EQ(stats["total_expenses"].toDouble(), 0);
    // If the payment counted as a cost too, the same 1000 would be taken off twice and the profit
    // would read -2000.
    EXPECT_DOUBLE_EQ(stats["profit"].toDouble(), -1000);

    EXPECT_EQ(cli({"supplier", "list", "extra"}).code, 2);
}

}  // namespace
