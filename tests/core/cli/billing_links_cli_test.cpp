/*
 * Tests the commands that make WhatsApp links and UPI payment requests for a shop. Each test opens
 * a shop, adds the customer or invoice it needs, runs the command and compares the JSON output
 * exactly where the text matters. Much of it is about percent-encoding, so the shop's name holds
 * spaces and an ampersand. Exit code 2 stands for a wrongly formed command, 1 for one that is
 * refused with a reason on the error output.
 */
#include "cli_fixture.h"
#include "support/qr_decode.h"

#include <QDateTime>
#include <QStandardPaths>
#include <QUrlQuery>

namespace {

using tijorix::testing::decodeWithZbar;

class BillingLinksCliTest : public CliTest {
protected:
    // With false, the shop is saved without a UPI id, which the payment commands need.
    void openShop(bool withUpi = true) {
        QStringList args{"business", "set", "--name", "Ram Kirana & Sons", "--phone", "9876500000"};
        if (withUpi) args << "--upi" << "ram@okaxis";
        const Result r = cli(args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    // Returns the new customer's id. It uses EXPECT because ASSERT is not possible in a function
    // that returns a value.
    QString addCustomer(const QString& name, const QString& phone, const QString& balance) {
        QStringList args{"customer", "add", "--name", name, "--balance", balance};
        // The option is left out altogether for a customer without a phone, instead of being
        // passed with an empty value.
        if (!phone.isEmpty()) args << "--phone" << phone;
        const Result r = cli(args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.json()["id"].toString();
    }
};

TEST_F(BillingLinksCliTest, ReminderLinkForACustomerWhoOwes) {
    openShop();
    const QString id = addCustomer(QStringLiteral("Ramesh"), QStringLiteral("+91 98765-43210"), QStringLiteral("1250.4"));
    const Result r = cli({"customer", "remind", id});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = r.json().toObject();
    EXPECT_EQ(o.keys(), (QStringList{"link", "message", "phone"}));
    // The country code, space and hyphen are dropped for display; the link below puts 91 in front
    // of the ten digits again.
    EXPECT_EQ(o["phone"].toString(), QStringLiteral("9876543210"));
    const QString link = o["link"].toString();
    EXPECT_TRUE(link.startsWith(QStringLiteral("https://wa.me/919876543210?text=%F0%9F%99%8F%20*Namaste%20Ramesh%20ji%2C*")))
        << link.toStdString();
    const QString message = o["message"].toString();
    // The reminder asks for whole rupees: a balance of 1250.4 is shown as 1250, and the payment
    // link in the message carries the same amount.
    EXPECT_TRUE(message.contains(QStringLiteral("₹1250*")));
    // The ampersand in the shop's name must be written as %26, or it would end the pn value and
    // start a new parameter.
    EXPECT_TRUE(message.contains(
        QStringLiteral("\nupi://pay?pa=ram@okaxis&pn=Ram%20Kirana%20%26%20Sons&am=1250&cu=INR\n")));
    // The message already holds percent signs from the UPI link. They must be encoded once more in
    // the WhatsApp link, so that decoding it a single time gives back the very same message.
    EXPECT_EQ(QUrlQuery(QUrl(link)).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), message);
}

TEST_F(BillingLinksCliTest, RemindAndSummaryRefuseWithAReason) {
    openShop();
    // The first two cases owe money and fail on the phone alone; the last two have a good phone
    // and fail on the balance. A negative balance means nothing is owed, just like zero.
    const struct {
        const char* phone;
        const char* balance;
        const char* why;
    } cases[] = {
        {"", "500", "Phone number nahi hai"},
        {"12345", "500", "Phone number sahi nahi hai"},
        {"9876543210", "0", "Koi udhaar baki nahi hai"},
        {"9876543210", "-200", "Koi udhaar baki nahi hai"},
    };
    for (const auto& t : cases) {
        const QString id = addCustomer(QStringLiteral("X"), QString::fromLatin1(t.phone), QString::fromLatin1(t.balance));
        const Result r = cli({"customer", "remind", id});
        EXPECT_EQ(r.code, 1) << t.phone << " " << t.balance;
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(t.why))) << r.err.toStdString();
    }
    EXPECT_EQ(cli({"customer", "remind", "cust_nope"}).code, 1);
    EXPECT_EQ(cli({"invoice", "whatsapp", "inv_nope"}).code, 1);
}

TEST_F(BillingLinksCliTest, InvoiceSummaryLink) {
    openShop();
    // Two units at 100 make 200, GST at 5 percent adds 10, and the total is 210. The phone's
    // leading zero is dropped in the output.
    Result r = cli({"invoice", "save", "--customer-name", "Asha", "--phone", "09876543210", "--status", "CREDIT",
                    "--line", "Atta|2|100|5"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The id is read from the old result before the assignment replaces it.
    r = cli({"invoice", "whatsapp", r.json()["id"].toString()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["phone"].toString(), QStringLiteral("9876543210"));
    // Compared as a whole, so a change to any line, blank line or rule of the message shows up.
    // The bill number is the first one in a new shop.
    EXPECT_EQ(r.json()["message"].toString(),
              QStringLiteral("🧾 *Ram Kirana & Sons — Tax Invoice*\n\n*Bill No:* 25-26/0001\n*Date:* 2026-03-15\n"
                             "*Customer:* Asha\n----------------------------\n*Subtotal:* ₹200.00\n*GST:* ₹10.00\n"
                             "*Total Amount:* ₹210.00\n*Status:* CREDIT\n----------------------------\n"
                             "Hamare sath vyapar karne ke liye dhanyawad! 🙏\n"));
    EXPECT_TRUE(r.json()["link"].toString().startsWith(QStringLiteral("https://wa.me/919876543210?text=%F0%9F%A7%BE%20*Ram%20Kirana%20%26%20Sons")));
}

TEST_F(BillingLinksCliTest, UpiPayloadText) {
    openShop();
    Result r = cli({"upi", "payload", "--amount", "500", "--ref", "POS42"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The amount gets two decimals, unlike in the reminder. Without --name and --note, the shop's
    // name and a standard note are used.
    EXPECT_EQ(r.json()["payload"].toString(),
              QStringLiteral("upi://pay?pa=ram@okaxis&pn=Ram%20Kirana%20%26%20Sons&am=500.00&cu=INR&tn=Tijorix%20POS%20Bill&tr=POS42"));

    // Characters that have a meaning in a link are put into every free text field: = must become
    // %3D, & %26, # %23 and / %2F. The given name replaces the shop's, while the UPI id still
    // comes from the shop.
    r = cli({"upi", "payload", "--amount", "99.5", "--name", "A=B&c", "--note", "Bill #25-26/0007", "--ref", "R&x=1"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["payload"].toString(),
              QStringLiteral("upi://pay?pa=ram@okaxis&pn=A%3DB%26c&am=99.50&cu=INR&tn=Bill%20%2325-26%2F0007&tr=R%26x%3D1"));

    // Without --ref: "POS" and the command's current time in milliseconds.
    r = cli({"upi", "payload", "--amount", "1"});
    // Built as local time, matching the fixed moment at which the commands run, so the test does
    // not depend on the machine's time zone.
    const qint64 ms = QDateTime(QDate(2026, 3, 15), QTime(10, 30)).toMSecsSinceEpoch();
    EXPECT_TRUE(r.json()["payload"].toString().endsWith(QStringLiteral("&tr=POS") + QString::number(ms)))
        << r.out.toStdString();
}

TEST_F(BillingLinksCliTest, UpiRefusesBadAmountsAndAShopWithoutUpiId) {
    openShop(false);
    Result r = cli({"upi", "payload", "--amount", "500"});
    EXPECT_EQ(r.code, 1);
    // The amount is fine here, so the refusal is about the shop and tells the user which command
    // puts it right.
    EXPECT_TRUE(r.err.contains(QStringLiteral("set the shop's UPI id first: business set --upi ID"))) << r.err.toStdString();
    ASSERT_EQ(cli({"business", "set", "--name", "Ram Kirana & Sons", "--upi", "ram@okaxis"}).code, 0);
    // Beyond plain zero and negatives: 0.001 is positive but comes to 0.00 at two decimals, nan
    // and inf are words a number parser may accept, and 1e999 is too large for a double.
    for (const char* amount : {"0", "-5", "0.001", "abc", "nan", "inf", "1e999"}) {
        r = cli({"upi", "payload", "--amount", amount});
        EXPECT_EQ(r.code, 1) << amount;
        EXPECT_TRUE(r.err.contains(QStringLiteral("--amount"))) << amount << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << amount;
    }
    EXPECT_EQ(cli({"upi", "payload"}).code, 2);
    EXPECT_EQ(cli({"upi", "qr", "--amount", "5"}).code, 2) << "--out is required";
    // The option --out belongs to the image command, so the text command rejects it instead of
    // ignoring it.
    EXPECT_EQ(cli({"upi", "payload", "--amount", "5", "--out", "x.png"}).code, 2);
    EXPECT_EQ(cli({"upi", "send"}).code, 2);
}

TEST_F(BillingLinksCliTest, UpiQrImageScansToThePayload) {
    openShop();
    const QString out = dir.filePath(QStringLiteral("pay.png"));
    const Result r = cli({"upi", "qr", "--amount", "1250.5", "--note", "Bill #7", "--ref", "POS7", "--out", out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString payload = r.json()["payload"].toString();
    EXPECT_EQ(payload, QStringLiteral("upi://pay?pa=ram@okaxis&pn=Ram%20Kirana%20%26%20Sons&am=1250.50&cu=INR&tn=Bill%20%237&tr=POS7"));
    EXPECT_EQ(r.json()["path"].toString(), out);
    ASSERT_TRUE(QFile::exists(out));
    // The scan needs an outside program. The payload, the path and the file's existence are
    // checked before this point, so they count even where the program is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) GTEST_SKIP() << "zbarimg not installed";
    // Reads the image back with an independent decoder, which shows that the picture holds the
    // payload printed by the command, percent signs included.
    EXPECT_EQ(decodeWithZbar(out), payload);
}

}  // namespace
