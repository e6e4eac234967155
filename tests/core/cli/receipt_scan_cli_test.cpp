#include "cli_fixture.h"

#include "receipts/receipt_samples.h"

#include <QFile>

namespace {

class ReceiptScanCliTest : public CliTest {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

TEST_F(ReceiptScanCliTest, ParseReadsABillsTextFile) {
    const QString bill = write(QStringLiteral("bill.txt"),
                               tijorix::receiptsamples::wholesaleBill().join(QStringLiteral("\r\n\n")).toUtf8());
    const Result r = cli({QStringLiteral("receipt"), QStringLiteral("parse"), bill});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(
        R"({"total":28350,"subtotal":27000,"tax_total":1350,"store_name":"MAHALAXMI WHOLESALE TRADERS","gstin":"27AAAPM1234C1ZR","bill_number":"B2B-4412","date":"10/09/2026","items":[{"name":"Wheat Bag 50kg","quantity":10,"amount":16000},{"name":"Basmati Rice 25kg","quantity":5,"amount":11000}],"raw_text":"MAHALAXMI WHOLESALE TRADERS\nGala No 14)"))
        << r.out.constData();

    const Result nothing = cli({QStringLiteral("receipt"), QStringLiteral("parse"),
                                write(QStringLiteral("empty.txt"), "Since 1998\nPune 411002\n")});
    ASSERT_EQ(nothing.code, 0);
    const QJsonObject o = nothing.json().toObject();
    EXPECT_EQ(o.value("total").toDouble(), 0);
    EXPECT_TRUE(o.value("subtotal").isNull());
    EXPECT_EQ(o.value("store_name").toString(), QStringLiteral("Store Receipt / Bill"));
}

TEST_F(ReceiptScanCliTest, BadFilesAndUsage) {
    struct Case {
        const char* what;
        QStringList args;
        int code;
        const char* message;
    };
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
