/*
 * Checks the chat links that carry payment reminders and invoice summaries, and the links for
 * phone calls. The tests build a shop with a customer or an invoice and then look either at the
 * link the service returns or at the URL that reached the launcher. The fixture puts a recording
 * launcher into Platform first, so sending opens nothing. Refusals and launcher failures are
 * expected as false with a message, not as exceptions. Settings and services come from the shared
 * test environment, so a changed preference acts on the service under test.
 */
#include "parties/whatsapp_service.h"

#include "platform/platform.h"
#include "support/fakes.h"
#include "support/test_env.h"

#include <QUrlQuery>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tijorix {
namespace {

class WhatsAppServiceTest : public testing::EnvTest {
protected:
    // The members below have their initialisers run before this body, so urls already points to a
    // launcher when it is handed over.
    WhatsAppServiceTest() { Platform::setUrlLauncher(urls); }

    // Returns a fresh value on each call, so a test can change its copy without touching the
    // others.
    static Business shop() {
        Business b;
        b.id = QStringLiteral("biz_1");
        b.name = QStringLiteral("Sharma Kirana");
        b.phone = QStringLiteral("9876500000");
        b.upiId = QStringLiteral("sharma@okaxis");
        return b;
    }
    // The phone is optional because a customer without one and a customer with a blank one must
    // both be refused.
    static Customer customer(const QString& name, const std::optional<QString>& phone, double balance) {
        Customer c;
        c.id = QStringLiteral("cust_1");
        c.businessId = QStringLiteral("biz_1");
        c.name = name;
        c.phone = phone;
        c.balance = balance;
        return c;
    }
    // The one "text" value of a click-to-chat link, decoded.
    static QString textOf(const QUrl& url) {
        const QUrlQuery q(url);
        // An "&" that slipped through unescaped would split the text into a second item, so the
        // count has to be exactly one.
        EXPECT_EQ(q.queryItems().size(), 1) << url.toString().toStdString();
        // Takes off one layer of percent-encoding. The UPI link inside the message has its own
        // layer, which must survive this.
        return q.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
    }

    // Shared with Platform, so a test can read what was opened and set the result that the
    // launcher reports.
    std::shared_ptr<testing::RecordingUrlLauncher> urls = std::make_shared<testing::RecordingUrlLauncher>();
    WhatsAppService& wa = env.services().whatsApp();
};

TEST_F(WhatsAppServiceTest, ReminderCarriesRoundedBalanceAndTheShopsUpiLink) {
    // The balance of 1250.4 has to appear as 1250 both in the message and in the link's am value:
    // reminders use whole rupees.
    const Customer c = customer(QStringLiteral("Ramesh"), QStringLiteral("+91 98765-43210"), 1250.4);
    const QString expected = QStringLiteral(
        "🙏 *Namaste Ramesh ji,*\n\nYeh *Sharma Kirana* ki taraf se aapke baki hisaab ka reminder hai:\n\n"
        "💰 *Baki Rashi (Balance): ₹1250*\n\nKripya niche diye gaye UPI link se direct payment karein:\n"
        "upi://pay?pa=sharma@okaxis&pn=Sharma%20Kirana&am=1250&cu=INR\n\n"
        "Kisi bhi jankari ke liye hume call ya message karein: 9876500000\nDhanyawad! 💐\n");

    // Starts with old text to show that a successful send clears the error.
    QString error = QStringLiteral("stale");
    ASSERT_TRUE(wa.sendPaymentReminder(shop(), c, &error));
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(urls->opened.size(), 1);
    const QUrl url = urls->opened.at(0);
    const QString encoded = QString::fromUtf8(url.toEncoded());
    EXPECT_TRUE(encoded.startsWith(QStringLiteral(
        "https://wa.me/919876543210?text=%F0%9F%99%8F%20*Namaste%20Ramesh%20ji%2C*%0A%0AYeh%20*Sharma%20Kirana*")))
        << encoded.toStdString();
    // The UPI link's own separators stay inside the one text value.
    EXPECT_TRUE(encoded.contains(QStringLiteral("upi%3A%2F%2Fpay%3Fpa%3Dsharma%40okaxis%26pn%3DSharma%2520Kirana%26am%3D1250")))
        << encoded.toStdString();
    // The escaped blank %2520 in the URL decodes to %20, so the UPI link in the message still has
    // its own escaping and can be used as it stands.
    EXPECT_EQ(textOf(url), expected);

    const auto link = wa.paymentReminderLink(shop(), c);
    // The link's phone is the bare ten-digit number; the 91 is added only in the URL's path.
    EXPECT_EQ(link.phone, QStringLiteral("9876543210"));
    EXPECT_EQ(link.message, expected);
}

TEST_F(WhatsAppServiceTest, WithoutAUpiIdTheReminderAsksForUpiOrCashAndGuessesNoAddress) {
    Business b = shop();
    b.upiId.reset();
    const auto link = wa.paymentReminderLink(b, customer(QStringLiteral("Ramesh"), QStringLiteral("9876543210"), 300));
    ASSERT_TRUE(link.ok()) << link.error.toStdString();
    // The leading colon and newline show that the fallback line stands directly under the request
    // to pay, where the UPI link would be.
    EXPECT_TRUE(link.message.contains(QStringLiteral(":\nUPI / Cash dwara payment karein.\n\n")));
    EXPECT_FALSE(link.message.contains(QStringLiteral("upi://")));
    EXPECT_FALSE(link.message.contains(QStringLiteral("@upi")));

    // An id of blanks only counts as no id, otherwise the link would carry an empty payee.
    b.upiId = QStringLiteral("   ");
    EXPECT_TRUE(wa.paymentReminderLink(b, customer(QStringLiteral("R"), QStringLiteral("9876543210"), 300))
                    .message.contains(QStringLiteral("UPI / Cash dwara payment karein.")));
}

TEST_F(WhatsAppServiceTest, NoReminderWithoutSomethingOwed) {
    // The 0.4 is the edge case: it is above zero but rounds to 0 rupees, so there is nothing to
    // ask for.
    for (double balance : {0.0, -500.0, 0.4}) {
        QString error;
        EXPECT_FALSE(wa.sendPaymentReminder(shop(), customer(QStringLiteral("R"), QStringLiteral("9876543210"), balance),
                                            &error))
            << balance;
        EXPECT_EQ(error, WhatsAppService::nothingOwedMessage()) << balance;
    }
    // The refusal comes before the launcher is called, so not even an empty chat opens.
    EXPECT_TRUE(urls->opened.isEmpty());
}

TEST_F(WhatsAppServiceTest, PhoneNumbers) {
    // Blanks, plus signs and hyphens are ignored. A leading 0, 91 or 0091 comes off where ten
    // digits remain: 09876543210 gives 9876543210, but 9198765432 has only ten digits and keeps
    // its 91. What is left must look like a mobile number.
    const struct {
        std::optional<QString> phone;
        const char* mobile;  // empty: refused
        // Chooses between the two messages: true where no number was given, false where one was
        // given but cannot be used.
        bool blank;
    } cases[] = {
        {QStringLiteral("+91 98765-43210"), "9876543210", false},
        {QStringLiteral("09876543210"), "9876543210", false},
        {QStringLiteral("919876543210"), "9876543210", false},
        {QStringLiteral("0091 98765 43210"), "9876543210", false},
        {QStringLiteral("9198765432"), "9198765432", false},  // a mobile number that begins with 91
        {QStringLiteral("6000000001"), "6000000001", false},
        {QStringLiteral("12345"), "", false},
        {QStringLiteral("5876543210"), "", false},            // no mobile number starts with 5
        {QStringLiteral("98765432101"), "", false},           // 11 digits
        {QStringLiteral("022 2345 6789"), "", false},         // a landline has no WhatsApp chat
        {QStringLiteral("ramesh bhai"), "", false},
        {QStringLiteral(""), "", true},
        {QStringLiteral("   "), "", true},
        {std::nullopt, "", true},
    };
    for (const auto& t : cases) {
        const QString label = t.phone.value_or(QStringLiteral("<none>"));
        const auto link = wa.paymentReminderLink(shop(), customer(QStringLiteral("R"), t.phone, 100));
        // Tests the first character, so an empty string in the table leads to the refusal branch.
        if (*t.mobile) {
            ASSERT_TRUE(link.ok()) << label.toStdString() << ": " << link.error.toStdString();
            EXPECT_EQ(link.phone, QString::fromLatin1(t.mobile)) << label.toStdString();
            EXPECT_EQ(link.url.path(), QStringLiteral("/91") + QString::fromLatin1(t.mobile)) << label.toStdString();
        } else {
            EXPECT_FALSE(link.ok()) << label.toStdString();
            // A refused link has no valid URL, so a caller that skips ok() has no chat address to
            // open.
            EXPECT_FALSE(link.url.isValid()) << label.toStdString();
            EXPECT_EQ(link.error, t.blank ? WhatsAppService::noPhoneMessage() : WhatsAppService::badPhoneMessage())
                << label.toStdString();
        }
    }
}

TEST_F(WhatsAppServiceTest, NoValueCanAddOrChangeAParameter) {
    Business b = shop();
    b.name = QStringLiteral("A&B #1 Store 100% ✓");
    // Unescaped, this id would put a second am parameter of 1 into the payment link ahead of the
    // real 500. The expected link has it as %26am%3D1 inside the pa value.
    b.upiId = QStringLiteral("shop&am=1@upi");
    // The "&text=" would add a parameter to the chat link and the "#" would cut off the rest as a
    // fragment.
    const Customer c = customer(QStringLiteral("Ravi&text=hi#top 🙏"), QStringLiteral("9876543210"), 500);

    EXPECT_EQ(WhatsAppService::reminderUpiLink(b, 500),
              QStringLiteral("upi://pay?pa=shop%26am%3D1@upi&pn=A%26B%20%231%20Store%20100%25%20%E2%9C%93&am=500&cu=INR"));
    const auto link = wa.paymentReminderLink(b, c);
    ASSERT_TRUE(link.ok());
    EXPECT_TRUE(link.url.fragment().isNull()) << "a '#' in a name must not start a fragment";
    // The message keeps the name as typed; escaping happens only when the URL is built, and
    // decoding must give back the same text.
    EXPECT_EQ(textOf(link.url), link.message);
    EXPECT_TRUE(link.message.startsWith(QStringLiteral("🙏 *Namaste Ravi&text=hi#top 🙏 ji,*")));
}

TEST_F(WhatsAppServiceTest, InvoiceSummary) {
    Invoice inv;
    inv.businessId = QStringLiteral("biz_1");
    inv.invoiceNo = QStringLiteral("25-26/0007");
    inv.customerName = QStringLiteral("Asha Traders");
    inv.customerPhone = QStringLiteral("98765 43210");
    // A quarter of an hour before midnight, so a forward shift of the time zone would print
    // 2026-03-15 instead of the 14th.
    inv.invoiceDate = testing::ts(QStringLiteral("2026-03-14T23:45:00"));
    inv.subtotal = 1000;
    inv.cgst = 90;
    // Differs from the CGST so that the sum shows both parts were read: 90 and 90.5 make the
    // ₹180.50 in the GST line.
    inv.sgst = 90.5;
    inv.total = 1180.5;
    // Stored in lower case, printed as CREDIT.
    inv.status = QStringLiteral("credit");

    // Called without an error argument, which is optional.
    ASSERT_TRUE(wa.sendInvoiceSummary(shop(), inv));
    ASSERT_EQ(urls->opened.size(), 1);
    EXPECT_EQ(urls->opened.at(0).host(), QStringLiteral("wa.me"));
    EXPECT_EQ(urls->opened.at(0).path(), QStringLiteral("/919876543210"));
    EXPECT_EQ(textOf(urls->opened.at(0)),
              QStringLiteral("🧾 *Sharma Kirana — Tax Invoice*\n\n*Bill No:* 25-26/0007\n*Date:* 2026-03-14\n"
                             "*Customer:* Asha Traders\n----------------------------\n*Subtotal:* ₹1000.00\n"
                             "*GST:* ₹180.50\n*Total Amount:* ₹1180.50\n*Status:* CREDIT\n"
                             "----------------------------\nHamare sath vyapar karne ke liye dhanyawad! 🙏\n"));

    inv.customerPhone.reset();
    QString error;
    EXPECT_FALSE(wa.sendInvoiceSummary(shop(), inv, &error));
    EXPECT_EQ(error, WhatsAppService::noPhoneMessage());
    // Still the one URL from the first send: the refused invoice added nothing.
    EXPECT_EQ(urls->opened.size(), 1);
}

TEST_F(WhatsAppServiceTest, HostIsASettingButOnlyAPlainHostName) {
    const Customer c = customer(QStringLiteral("R"), QStringLiteral("9876543210"), 100);
    // The service already exists at this point, so the host has to be read when a link is built,
    // not once at the start.
    env.prefs().setString(WhatsAppService::hostKey(), QStringLiteral("api.whatsapp.com"));
    EXPECT_EQ(wa.paymentReminderLink(shop(), c).url.host(), QStringLiteral("api.whatsapp.com"));
    // Each of these is something other than a bare host name: one brings a path and a query, one
    // is empty, one has a blank, one has a user part. All must fall back to wa.me with the
    // number's path unchanged.
    for (const char* bad : {"evil.example/pay?x=", "", "a b", "user@evil.example"}) {
        env.prefs().setString(WhatsAppService::hostKey(), QString::fromLatin1(bad));
        const QUrl url = wa.paymentReminderLink(shop(), c).url;
        EXPECT_EQ(url.host(), QStringLiteral("wa.me")) << bad;
        EXPECT_EQ(url.path(), QStringLiteral("/919876543210")) << bad;
    }
}

TEST_F(WhatsAppServiceTest, LauncherFailureIsReportedNotThrown) {
    class ThrowingLauncher final : public UrlLauncher {
    public:
        // Stands for a platform that throws instead of returning false; callers have to see the
        // same outcome in both cases.
        bool open(const QUrl&) override { throw std::runtime_error("no handler"); }
    };
    const Customer c = customer(QStringLiteral("R"), QStringLiteral("9876543210"), 100);
    urls->result = false;
    QString error;
    EXPECT_FALSE(wa.sendPaymentReminder(shop(), c, &error));
    EXPECT_EQ(error, WhatsAppService::launchFailedMessage());

    // Replaces the recording launcher, so from here on urls no longer sees what is sent.
    Platform::setUrlLauncher(std::make_shared<ThrowingLauncher>());
    EXPECT_FALSE(wa.sendPaymentReminder(shop(), c, &error));
    EXPECT_EQ(error, WhatsAppService::launchFailedMessage());
    // The call path has to swallow the exception too.
    EXPECT_NO_THROW(wa.makePhoneCall(QStringLiteral("9876543210")));
}

TEST_F(WhatsAppServiceTest, PhoneCalls) {
    wa.makePhoneCall(QStringLiteral("+91 98765-43210"));
    wa.makePhoneCall(QStringLiteral("022 2345 6789"));  // a landline keeps its STD code
    wa.makePhoneCall(QStringLiteral("  "));
    wa.makePhoneCall(QString());
    // Four calls but two URLs: the blank and the null number are dropped without opening anything.
    ASSERT_EQ(urls->opened.size(), 2);
    // A mobile number loses its 91 for dialling, whereas the landline below only loses its blanks.
    EXPECT_EQ(urls->opened.at(0).toString(), QStringLiteral("tel:9876543210"));
    EXPECT_EQ(urls->opened.at(1).toString(), QStringLiteral("tel:02223456789"));
}

}  // namespace
}  // namespace tijorix
