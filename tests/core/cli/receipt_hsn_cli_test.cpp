/*
 * Covers two commands: the thermal receipt of a saved invoice, as text or as printer bytes, and
 * the lookup of a product's HSN code and GST rate. The receipt tests start from the same saved
 * invoice and compare what goes to standard output with what goes to a file. The lookup tests need
 * no shop: a name is answered from the table or, failing that, with a default.
 */
#include "cli_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class ReceiptHsnCliTest : public CliTest {
protected:
    // A shop with a UPI id and one intra-state invoice of 550 + 5 % GST.
    QString shopWithInvoice() {
        EXPECT_EQ(cli({"business", "set", "--name", "Ram Kirana Store", "--upi", "ram@okaxis"}).code, 0);
        const Result r = cli({"invoice", "save", "--customer-name", "Ramesh", "--line", "Atta|2|250|5",
                              "--line", "Soap|1|50|5"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.json()["id"].toString();
    }
};

TEST_F(ReceiptHsnCliTest, ReceiptAsTextOrBytesToStandardOutputOrAFile) {
    const QString id = shopWithInvoice();

    Result text = cli({"invoice", "receipt", id, "--paper", "58", "--format", "text"});
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    const QStringList lines = QString::fromUtf8(text.out).split('\n');
    // Paper of 58 mm holds 32 characters a line. The name has 16, so (32 - 16) / 2 = 8 spaces
    // centre it.
    EXPECT_EQ(lines.value(0), QStringLiteral("        RAM KIRANA STORE"));
    // Label on the left, amount on the right, filled to the full width: 9 + 13 + 10 = 32.
    EXPECT_TRUE(lines.contains(QStringLiteral("Subtotal:") + QString(13, ' ') + QStringLiteral("Rs. 550.00")));
    // 2 × 250 + 1 × 50 = 550, and 5 % of that is 27.50.
    EXPECT_TRUE(lines.contains(QStringLiteral("GRAND TOTAL:          Rs. 577.50")));
    // The payment link needs the shop's UPI id, which the helper sets. The amount is written
    // without a trailing zero here, and the spaces in the name are percent-encoded.
    EXPECT_TRUE(lines.contains(QStringLiteral("upi://pay?pa=ram@okaxis&pn=Ram%20Kirana%20Store&am=577.5&cu=INR")));

    const Result wide = cli({"invoice", "receipt", id, "--paper", "80", "--format", "text"});
    // 80 mm paper holds 48 characters, so the rule is 48 dashes long.
    EXPECT_EQ(QString::fromUtf8(wide.out).split('\n').value(1), QString(48, '-'));  // name, then the rule

    const Result bytes = cli({"invoice", "receipt", id, "--paper", "80", "--format", "escpos"});
    ASSERT_EQ(bytes.code, 0) << bytes.err.toStdString();
    // ESC @ resets the printer and ESC a 1 centres what follows, so settings left by an earlier
    // job do not carry over.
    EXPECT_TRUE(bytes.out.startsWith(QByteArray("\x1b\x40\x1b\x61\x01", 5)));
    // Four line feeds move the last line out, then GS V 65 feeds and cuts the paper.
    EXPECT_TRUE(bytes.out.endsWith(QByteArray("\x0a\x0a\x0a\x0a\x1d\x56\x41\x10", 8)));
    // The length is given because the sequence holds a zero byte, at which a QByteArray made from
    // the bare literal would end.
    EXPECT_TRUE(bytes.out.contains(QByteArray("\x1d\x28\x6b\x03\x00\x31\x43\x06", 8)));  // 80 mm QR modules

    const QString file = dir.filePath("receipt.bin");
    const Result saved = cli({"invoice", "receipt", id, "--paper", "80", "--format", "escpos", "--out", file});
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    EXPECT_EQ(saved.json()["path"].toString(), file);
    EXPECT_EQ(saved.json()["bytes"].toInt(), bytes.out.size());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Both ways out must carry the same bytes; a text-mode write or a conversion on the way to the
    // file would show here.
    EXPECT_EQ(f.readAll(), bytes.out);
}

TEST_F(ReceiptHsnCliTest, ReceiptRefusesBadOptionsAndUnknownInvoices) {
    const QString id = shopWithInvoice();
    // In turn: an unsupported paper width, an unsupported format, no --paper at all, and no
    // invoice id. These are usage errors, so the code is 2.
    for (const QStringList& bad : {QStringList{"invoice", "receipt", id, "--paper", "72", "--format", "text"},
                                   QStringList{"invoice", "receipt", id, "--paper", "58", "--format", "pdf"},
                                   QStringList{"invoice", "receipt", id, "--format", "text"},
                                   QStringList{"invoice", "receipt", "--paper", "58", "--format", "text"}}) {
        const Result r = cli(bad);
        EXPECT_EQ(r.code, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // The options are valid this time, so the call gets as far as looking for the invoice and
    // fails there with 1.
    const Result r = cli({"invoice", "receipt", "inv_nope", "--paper", "58", "--format", "text"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no invoice with id inv_nope"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    // A file that cannot be written is a failure, not a success.
    const Result w = cli({"invoice", "receipt", id, "--paper", "58", "--format", "text", "--out",
                          dir.filePath("no/such/folder/r.txt")});
    // The missing folders on the way to the file are not created.
    EXPECT_EQ(w.code, 1);
}

TEST_F(ReceiptHsnCliTest, HsnFindFromTheTableOrTheDefault) {
    Result r = cli({"hsn", "find", "Aashirvaad Atta 5kg"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The exact text is compared, which fixes the order of the members, the indent of two spaces,
    // the rate printed as 0 and the newline at the end. The brand and the pack size in the name do
    // not prevent the match.
    EXPECT_EQ(QString::fromUtf8(r.out),
              QStringLiteral("{\n  \"code\": \"1001\",\n  \"description\": \"Wheat & flour\",\n  \"gst_rate\": 0,\n"
                             "  \"source\": \"table\"\n}\n"));
    // The name may be given as several arguments without quotes.
    r = cli({"hsn", "find", "cold", "drink"});
    EXPECT_EQ(r.json()["gst_rate"].toDouble(), 40);

    r = cli({"hsn", "find", "Zebra Gadget"});  // no AI key here
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["code"].toString(), QString());
    // When nothing matches, the code stays empty, the words typed come back as the description and
    // the rate is 18. The source field lets a caller tell this from a real match.
    EXPECT_EQ(r.json()["description"].toString(), QStringLiteral("Zebra Gadget"));
    EXPECT_EQ(r.json()["gst_rate"].toDouble(), 18);
    EXPECT_EQ(r.json()["source"].toString(), QStringLiteral("default"));

    EXPECT_EQ(cli({"hsn", "find"}).code, 2);
    EXPECT_EQ(cli({"hsn", "lookup", "atta"}).code, 2);
}

}  // namespace
