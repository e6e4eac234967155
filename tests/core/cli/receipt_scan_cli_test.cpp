/*
 * Feeds files to the receipt commands: parse reads the text of a bill into fields, scan expects a
 * picture. The tests write their input into the data folder through the fixture's helper and hand
 * the path to the command. A readable text without any bill in it still succeeds with empty
 * fields, while a wrong file exits with 1 and wrong usage with 2, both with nothing on standard
 * output.
 */
#include "cli_fixture.h"

#include "receipts/receipt_samples.h"

#include <QFile>

namespace {

class ReceiptScanCliTest : public CliTest {
protected:
    // Returns the full path, ready to be passed as an argument. The QFile is closed when the
    // function returns, so the bytes are on disk before the command opens the file.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

TEST_F(ReceiptScanCliTest, ParseReadsABillsTextFile) {
    // The rows are joined with a carriage return and an extra blank line between them. The
    // raw_text check below expects single newlines, so parsing must drop both.
    const QString bill = write(QStringLiteral("bill.txt"),
                               tijorix::receiptsamples::wholesaleBill().join(QStringLiteral("\r\n\n")).toUtf8());
    const Result r = cli({QStringLiteral("receipt"), QStringLiteral("parse"), bill});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = r.json().toObject();
    // The three amounts agree with each other: 27000 + 1350 = 28350.
    EXPECT_EQ(o.value("total").toDouble(), 28350);
    EXPECT_EQ(o.value("subtotal").toDouble(), 27000);
    EXPECT_EQ(o.value("tax_total").toDouble(), 1350);
    EXPECT_EQ(o.value("store_name").toString(), QStringLiteral("MAHALAXMI WHOLESALE TRADERS"));
    EXPECT_EQ(o.value("gstin").toString(), QStringLiteral("27AAAPM1234C1ZR"));
    EXPECT_EQ(o.value("bill_number").toString(), QStringLiteral("B2B-4412"));
    EXPECT_EQ(o.value("date").toString(), QStringLiteral("10/09/2026"));
    const QJsonArray items = o.value("items").toArray();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(1)["name"].toString(), QStringLiteral("Basmati Rice 25kg"));
    EXPECT_EQ(items.at(1)["quantity"].toDouble(), 5);
    EXPECT_EQ(items.at(1)["amount"].toDouble(), 11000);
    EXPECT_EQ(o.value("raw_text").toString(), tijorix::receiptsamples::wholesaleBill().join(QLatin1Char('\n')));
    // Members in a fixed order, for scripts that read the text.
    qsizetype at = -1;
    // The search runs on the printed bytes because a parsed QJsonObject sorts its keys and would
    // hide the order. The quotes keep "total" from matching inside "subtotal". A missing key gives
    // -1, which is not greater than the last position, so it fails too.
    for (const char* key : {"\"total\"", "\"subtotal\"", "\"tax_total\"", "\"store_name\"", "\"gstin\"",
                            "\"bill_number\"", "\"date\"", "\"items\"", "\"raw_text\""}) {
        const qsizetype next = r.out.indexOf(key);
        EXPECT_GT(next, at) << key;
        at = next;
    }

    const Result nothing = cli({QStringLiteral("receipt"), QStringLiteral("parse"),
                                write(QStringLiteral("empty.txt"), "Since 1998\nTel 411002\n")});
    ASSERT_EQ(nothing.code, 0);
    const QJsonObject n = nothing.json().toObject();
    // Neither the year 1998 nor the number 411002 is taken for an amount.
    EXPECT_EQ(n.value("total").toDouble(), 0);
    // A key left out would read as undefined, for which isNull() is false, so the members must be
    // present with the value null.
    EXPECT_TRUE(n.value("subtotal").isNull());
    EXPECT_TRUE(n.value("gstin").isNull());
    EXPECT_EQ(n.value("store_name").toString(), QStringLiteral("Store Receipt / Bill"));
}

TEST_F(ReceiptScanCliTest, BadFilesAndUsage) {
    struct Case {
        const char* what;
        QStringList args;
        int code;
        const char* message;
    };
    // The .jpg holds plain text, so its name alone does not make it a picture. An empty message
    // matches any error text: for that row the code and the empty output are what is checked.
    const Case cases[] = {
        {"not a picture", {QStringLiteral("scan"), write(QStringLiteral("bill.jpg"), "plain text")}, 1, "photo nahi hai"},
        {"missing file", {QStringLiteral("parse"), dir.path() + QStringLiteral("/none.txt")}, 1, "no such file"},
        {"a folder", {QStringLiteral("scan"), dir.path()}, 1, "not a file"},
        {"no file", {QStringLiteral("parse")}, 2, ""},
        {"unknown sub-command", {QStringLiteral("read"), QStringLiteral("x")}, 2, "expected: receipt parse"},
    };
    for (const Case& c : cases) {
        const Result r = cli(QStringList{QStringLiteral("receipt")} + c.args);
        EXPECT_EQ(r.code, c.code) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.what;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.what << ": " << r.err.toStdString();
    }
}

}  // namespace
