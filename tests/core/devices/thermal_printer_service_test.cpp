/*
 * Checks a bill's receipt in two forms, plain text and ESC/POS bytes, and the channel that carries
 * those bytes to a printer. shop() and bill() build fixed inputs, while linesFor() and
 * expectedBytes() spell out what must come back, so the layout is stated here a second time and a
 * wanted layout change has to be made here too. The receipt tests call static functions and need
 * no channel. The bridge tests put a fake channel under the service, set its answer first, then
 * look at the result and at the call it recorded.
 */
#include "devices/thermal_printer_service.h"

#include "support/test_env.h"

#include <QStringDecoder>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tijorix {
namespace {

using testing::EnvTest;
using testing::ts;

QString sp(int n) { return QString(n, QLatin1Char(' ')); }

// With withUpi false the upiId stays unset, which is how the tests ask for a receipt without the
// payment block.
Business shop(bool withUpi = true) {
    Business b;
    b.id = QStringLiteral("biz_1");
    b.name = QStringLiteral("Ram Kirana Store");
    b.address = QStringLiteral("Shop 4, MG Road, Pune");
    b.phone = QStringLiteral("9876543210");
    b.gstin = QStringLiteral("27ABCDE1234F1Z5");
    if (withUpi) b.upiId = QStringLiteral("ram@okaxis");
    return b;
}

enum class Tax { intra, inter, none };

// Both taxed kinds come to the same total, 550 + 13.75 + 13.75 or 550 + 27.5 = 577.5, so
// linesFor() needs only two grand totals and kLink serves both.
Invoice bill(Tax tax) {
    Invoice inv;
    inv.id = QStringLiteral("inv_1");
    inv.businessId = QStringLiteral("biz_1");
    inv.invoiceNo = QStringLiteral("INV-2026-001");
    inv.customerName = QStringLiteral("Ramesh Kumar");
    inv.invoiceDate = ts(QStringLiteral("2026-03-15T10:30:00"));
    inv.subtotal = 550;
    if (tax == Tax::intra) inv.cgst = inv.sgst = 13.75;
    if (tax == Tax::inter) inv.igst = 27.5;
    inv.total = inv.subtotal + inv.cgst + inv.sgst + inv.igst;
    return inv;
}

// The name keeps its own case here, though the receipt prints it in capitals, and its blanks
// become %20.
const QString kLink = QStringLiteral("upi://pay?pa=ram@okaxis&pn=Ram%20Kirana%20Store&am=577.5&cu=INR");

// The receipt's two-column lines as they must read at each width.
struct Lines {
    QStringList head;  // invoice heading, before the first "=" rule
    QStringList sums;  // subtotal and taxes
    // Held apart from the sums because expectedBytes() puts it between bold on and bold off, after
    // a rule of its own.
    QString grand;
};

// The gaps are written as counts, not computed, so an error in the padding rule cannot repeat
// itself in the expectation. Left text, gap and right text add up to the roll: the heading is 11 +
// 24 + 13 = 48 or 11 + 8 + 13 = 32.
Lines linesFor(bool is80, Tax tax) {
    Lines l;
    if (is80) {
        l.head << QStringLiteral("TAX INVOICE") + sp(24) + QStringLiteral("#INV-2026-001")
               << QStringLiteral("Date: 15/03/2026 10:30") + sp(9) + QStringLiteral("Type: TAX_INVOICE")
               << QStringLiteral("Customer:") + sp(27) + QStringLiteral("Ramesh Kumar");
        l.sums << QStringLiteral("Subtotal:") + sp(29) + QStringLiteral("Rs. 550.00");
        // A tax of zero gets no line: for Tax::none the sums hold the subtotal alone.
        if (tax == Tax::intra)
            l.sums << QStringLiteral("CGST:") + sp(34) + QStringLiteral("Rs. 13.75")
                   << QStringLiteral("SGST:") + sp(34) + QStringLiteral("Rs. 13.75");
        if (tax == Tax::inter) l.sums << QStringLiteral("IGST:") + sp(34) + QStringLiteral("Rs. 27.50");
        // Both amounts are 10 characters long, so one gap fits either: 12 + 26 + 10 = 48.
        l.grand = QStringLiteral("GRAND TOTAL:") + sp(26) +
                  (tax == Tax::none ? QStringLiteral("Rs. 550.00") : QStringLiteral("Rs. 577.50"));
    } else {
        // The date and the type do not fit on 32 columns: the type follows
        // on its own line, right-aligned.
        l.head << QStringLiteral("TAX INVOICE") + sp(8) + QStringLiteral("#INV-2026-001")
               << QStringLiteral("Date: 15/03/2026 10:30") << sp(15) + QStringLiteral("Type: TAX_INVOICE")
               << QStringLiteral("Customer:") + sp(11) + QStringLiteral("Ramesh Kumar");
        // The narrow roll takes 16 blanks out of each gap: 9 + 13 + 10 = 32.
        l.sums << QStringLiteral("Subtotal:") + sp(13) + QStringLiteral("Rs. 550.00");
        if (tax == Tax::intra)
            l.sums << QStringLiteral("CGST:") + sp(18) + QStringLiteral("Rs. 13.75")
                   << QStringLiteral("SGST:") + sp(18) + QStringLiteral("Rs. 13.75");
        if (tax == Tax::inter) l.sums << QStringLiteral("IGST:") + sp(18) + QStringLiteral("Rs. 27.50");
        l.grand = QStringLiteral("GRAND TOTAL:") + sp(10) +
                  (tax == Tax::none ? QStringLiteral("Rs. 550.00") : QStringLiteral("Rs. 577.50"));
    }
    return l;
}

// The printer's byte stream, step by step.
class Stream {
public:
    // Takes ints so that command bytes can be written as decimals. The cast keeps the low eight
    // bits, which also covers a length byte above 127.
    Stream& bytes(std::initializer_list<int> b) {
        for (int v : b) data_.append(static_cast<char>(v));
        return *this;
    }
    // Text goes out as UTF-8, so a length sent to the printer has to count bytes, not QString
    // units.
    Stream& text(const QString& s) {
        data_ += s.toUtf8();
        return *this;
    }
    Stream& line(const QString& s) { return text(s + QLatin1Char('\n')); }
    QByteArray data() const { return data_; }

private:
    QByteArray data_;
};

// Follows the receipt from top to bottom. The order matters, since centring, size and bold stay on
// in the printer until another command changes them. The link is a parameter because its amount
// depends on the tax kind; with withUpi false it is not used.
QByteArray expectedBytes(bool is80, Tax tax, bool withUpi, const QString& link = kLink) {
    const int w = is80 ? 48 : 32;
    const Lines l = linesFor(is80, tax);
    Stream s;
    // Reset, centre, double size, bold. The reset comes first because it would undo the other
    // three.
    s.bytes({27, 64}).bytes({27, 97, 1}).bytes({29, 33, 17}).bytes({27, 69, 1});
    s.line(QStringLiteral("RAM KIRANA STORE"));
    // Size and bold return to normal before the address, while centring stays on. These lines
    // carry no padding, unlike the plain text receipt, because the printer centres them.
    s.bytes({29, 33, 0}).bytes({27, 69, 0});
    s.line(QStringLiteral("Shop 4, MG Road, Pune"));
    s.line(QStringLiteral("Tel: 9876543210"));
    s.line(QStringLiteral("GSTIN: 27ABCDE1234F1Z5"));
    s.line(QString(w, QLatin1Char('-')));
    // Back to left alignment: the two-column lines bring their own blanks and already fill the
    // roll.
    s.bytes({27, 97, 0});
    for (const QString& h : l.head) s.line(h);
    s.line(QString(w, QLatin1Char('=')));
    for (const QString& x : l.sums) s.line(x);
    s.line(QString(w, QLatin1Char('=')));
    s.bytes({27, 69, 1}).line(l.grand).bytes({27, 69, 0});
    s.line(QString(w, QLatin1Char('=')));
    s.bytes({27, 97, 1});
    if (withUpi) {
        s.text(QStringLiteral("\n[ SCAN UPI QR TO PAY ]\n"));
        // The length in the data command also counts the three bytes 49, 80, 48 that stand before
        // the link. kLink has 63 bytes, so n is 66 and goes out low byte first as 66, 0; from 256
        // on the second byte is needed.
        const int n = static_cast<int>(link.toUtf8().size()) + 3;
        s.bytes({29, 40, 107, 4, 0, 49, 65, 50, 0});           // model 2
        s.bytes({29, 40, 107, 3, 0, 49, 67, is80 ? 6 : 4});    // module size
        s.bytes({29, 40, 107, 3, 0, 49, 69, 49});              // error correction M
        s.bytes({29, 40, 107, n % 256, n / 256, 49, 80, 48}).text(link);  // the data
        s.bytes({29, 40, 107, 3, 0, 49, 81, 48});              // print
        s.line(QStringLiteral("UPI ID: ram@okaxis"));
        // The link is printed as readable text too, below the code, with a blank line after it.
        s.text(link + QStringLiteral("\n\n"));
    } else {
        // Without a UPI id a single blank line stands in for the whole block.
        s.text(QStringLiteral("\n"));
    }
    s.line(QStringLiteral("*** DHANYAWAD / VISIT AGAIN ***"));
    s.line(QStringLiteral("Powered by Tijorix OS"));
    // Four line feeds move the paper on before the cut command, which has to be the last thing
    // sent.
    s.bytes({10, 10, 10, 10}).bytes({29, 86, 65, 16});
    return s.data();
}

class ThermalReceiptTest : public EnvTest {};

// Compares whole byte streams for two rolls, three tax kinds, and a shop with and without a UPI
// id, twelve in all. The trace names the roll and the tax kind, since a byte mismatch alone would
// not tell which round failed.
TEST_F(ThermalReceiptTest, EscPosBytesForBothRollsAndEveryTaxKind) {
    for (bool is80 : {false, true}) {
        for (Tax tax : {Tax::intra, Tax::inter, Tax::none}) {
            SCOPED_TRACE(::testing::Message() << (is80 ? "80mm" : "58mm") << " tax " << int(tax));
            // A whole amount keeps one decimal in the link, so 550 reads 550.0. replace() edits in
            // place, hence the copy of the const kLink.
            const QString link = tax == Tax::none ? QString(kLink).replace(QStringLiteral("577.5"), QStringLiteral("550.0"))
                                                  : kLink;
            EXPECT_EQ(ThermalPrinterService::generateEscPosBytes(shop(), bill(tax), is80),
                      expectedBytes(is80, tax, true, link));
            EXPECT_EQ(ThermalPrinterService::generateEscPosBytes(shop(false), bill(tax), is80),
                      expectedBytes(is80, tax, false));
        }
    }
}

// In this form the centring is made of blanks: the name has 16 characters and gets (32 - 16) / 2 =
// 8 in front. An odd remainder rounds down, so 21 characters get 5 and the 31 of the thanks line
// get none.
TEST_F(ThermalReceiptTest, PlainTextReceiptOn32Columns) {
    const QStringList expected{
        sp(8) + QStringLiteral("RAM KIRANA STORE"),
        sp(5) + QStringLiteral("Shop 4, MG Road, Pune"),
        sp(8) + QStringLiteral("Tel: 9876543210"),
        sp(5) + QStringLiteral("GSTIN: 27ABCDE1234F1Z5"),
        QString(32, QLatin1Char('-')),
        QStringLiteral("TAX INVOICE        #INV-2026-001"),
        QStringLiteral("Date: 15/03/2026 10:30"),
        QStringLiteral("               Type: TAX_INVOICE"),
        QStringLiteral("Customer:           Ramesh Kumar"),
        QString(32, QLatin1Char('=')),
        QStringLiteral("Subtotal:") + sp(13) + QStringLiteral("Rs. 550.00"),
        QStringLiteral("CGST:                  Rs. 13.75"),
        QStringLiteral("SGST:                  Rs. 13.75"),
        QString(32, QLatin1Char('=')),
        QStringLiteral("GRAND TOTAL:          Rs. 577.50"),
        QString(32, QLatin1Char('=')),
        sp(5) + QStringLiteral("[ SCAN UPI QR TO PAY ]"),
        sp(7) + QStringLiteral("UPI ID: ram@okaxis"),
        kLink,  // longer than the roll, yet whole: a cut link would not pay
        QString(),
        QStringLiteral("*** DHANYAWAD / VISIT AGAIN ***"),
        sp(5) + QStringLiteral("Powered by Tijorix OS"),
        QString(),
        QString(),
        QString(),
    };
    // join() puts newlines only between entries, so the last one is added here. Together with the
    // three empty entries it makes the receipt end in three blank lines.
    EXPECT_EQ(ThermalPrinterService::formatThermalReceipt(shop(), bill(Tax::intra), false),
              expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

TEST_F(ThermalReceiptTest, NoUpiIdLeavesOutThePaymentBlockNeverAPlaceholder) {
    for (bool is80 : {false, true}) {
        const QString text = ThermalPrinterService::formatThermalReceipt(shop(false), bill(Tax::intra), is80);
        const QByteArray bytes = ThermalPrinterService::generateEscPosBytes(shop(false), bill(Tax::intra), is80);
        for (const char* absent : {"merchant@upi", "SCAN UPI", "UPI ID", "upi://"}) {
            EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent;
            EXPECT_FALSE(bytes.contains(absent)) << absent;
        }
        // The rest of the receipt must still be there, or the checks for absent text would pass on
        // an empty one.
        EXPECT_TRUE(text.contains(QStringLiteral("GRAND TOTAL:")));
        EXPECT_TRUE(text.contains(QStringLiteral("*** DHANYAWAD / VISIT AGAIN ***")));
        // These are the bytes 29, 40, 107 that open each of the five QR commands in
        // expectedBytes().
        EXPECT_FALSE(bytes.contains(QByteArray("\x1d\x28\x6b", 3)));  // no QR commands
    }
    // An id of blanks alone counts as no id, so the link comes back empty.
    Business blank = shop(false);
    blank.upiId = QStringLiteral("   ");
    EXPECT_TRUE(ThermalPrinterService::receiptPaymentLink(blank, bill(Tax::intra)).isEmpty());
}

// Left as they are, the & and = inside a value would start new parameters: this id would bring a
// second am=1 into the link. Blanks around the id are dropped while the one inside becomes %20, @
// stays readable, and the Hindi letters are encoded byte by byte from UTF-8.
TEST_F(ThermalReceiptTest, EveryValueOfThePaymentLinkIsEncoded) {
    Business b = shop();
    b.name = QStringLiteral("A&B Store=1 #2 राम");
    b.upiId = QStringLiteral(" ram shop@ok&am=1 ");
    EXPECT_EQ(ThermalPrinterService::receiptPaymentLink(b, bill(Tax::intra)),
              QStringLiteral("upi://pay?pa=ram%20shop@ok%26am%3D1&pn=A%26B%20Store%3D1%20%232%20%E0%A4%B0%E0%A4%BE%E0%A4%AE"
                             "&am=577.5&cu=INR"));
}

TEST_F(ThermalReceiptTest, LongBusinessNameIsCutInTextButWholeInBytes) {
    Business b = shop();
    b.name = QStringLiteral("Shree Ganesh Provision and General Stores Pvt Ltd");  // 49 characters
    // Wider than the roll: centred on two lines, broken between words.
    const QString text = ThermalPrinterService::formatThermalReceipt(b, bill(Tax::intra), false);
    // The first line has 26 characters and gets 3 blanks. Adding " GENERAL" would make 34, over
    // the 32 of the roll, so that word starts the second line.
    EXPECT_EQ(text.section('\n', 0, 0), sp(3) + QStringLiteral("SHREE GANESH PROVISION AND"));
    EXPECT_EQ(text.section('\n', 1, 1), sp(5) + QStringLiteral("GENERAL STORES PVT LTD"));
    // The byte stream keeps the name on one line, with no newline put in at the width of the roll.
    EXPECT_TRUE(ThermalPrinterService::generateEscPosBytes(b, bill(Tax::intra), false)
                    .contains("SHREE GANESH PROVISION AND GENERAL STORES PVT LTD\n"));

    // A word wider than the roll is the only thing cut, and a cut never
    // splits a character.
    b.name = QString(31, QLatin1Char('x')) + QStringLiteral("🙏🙏");
    // Width counts characters, not QString units. An emoji takes two units, so a cut at 32 units
    // would leave half of the first one; the expected line has 32 characters in 33 units.
    const QString cut = ThermalPrinterService::formatThermalReceipt(b, bill(Tax::intra), false).section('\n', 0, 0);
    EXPECT_EQ(cut, QString(31, QLatin1Char('X')) + QStringLiteral("🙏"));
}

// Left and right share a line only if at least one blank fits between them. Otherwise the right
// text moves below, right-aligned, and wraps between words if it is wider than the roll.
TEST_F(ThermalReceiptTest, TwoColumnsNeverRunPastTheRollNorLoseTheValue) {
    struct Case {
        QString left, right;
        int width;
        QStringList lines;
    };
    const QString longName = QStringLiteral("Ramesh Kumar Sharma and Sons Traders");  // 36
    // In the third case 3 + 3 fills the width of 6 with no blank left, so the line splits. The
    // total needs 12 + 21 = 33 columns, one too many for 32. "Shree Balaji Enterprises Private" is
    // exactly 32 long and still fits. In the last case the label is cut to 10 characters, but the
    // value stays whole.
    const Case cases[] = {
        {QStringLiteral("ab"), QStringLiteral("cd"), 6, {QStringLiteral("ab  cd")}},
        {QStringLiteral("abc"), QStringLiteral("de"), 6, {QStringLiteral("abc de")}},       // one blank left
        {QStringLiteral("abc"), QStringLiteral("def"), 6, {QStringLiteral("abc"), QStringLiteral("   def")}},
        {QStringLiteral("GRAND TOTAL:"), QStringLiteral("Rs. 12345678901234.00"), 32,
         {QStringLiteral("GRAND TOTAL:"), sp(11) + QStringLiteral("Rs. 12345678901234.00")}},
        {QStringLiteral("Customer:"), longName, 32,
         {QStringLiteral("Customer:"), sp(4) + QStringLiteral("Ramesh Kumar Sharma and Sons"), sp(25) + QStringLiteral("Traders")}},
        // A 58 mm roll never breaks a word of the name.
        {QStringLiteral("Customer:"), QStringLiteral("Shree Balaji Enterprises Private Limited"), 32,
         {QStringLiteral("Customer:"), QStringLiteral("Shree Balaji Enterprises Private"), sp(25) + QStringLiteral("Limited")}},
        {QStringLiteral("A label far longer than the line"), QStringLiteral("1"), 10,
         {QStringLiteral("A label fa"), sp(9) + QStringLiteral("1")}},
    };
    for (const Case& c : cases) {
        const QString out = ThermalPrinterService::_twoColumns(c.left, c.right, c.width);
        EXPECT_EQ(out.split(QLatin1Char('\n')), c.lines) << out.toStdString();
        // size() counts QString units, which equals columns here because the cases are plain
        // ASCII.
        for (const QString& l : out.split(QLatin1Char('\n'))) EXPECT_LE(l.size(), c.width);
    }
}

// Blanks go in front only, so the results have none at the end. Text as wide as the line comes
// back unchanged, and wider text is wrapped, with each piece centred by itself.
TEST_F(ThermalReceiptTest, CentredLines) {
    EXPECT_EQ(ThermalPrinterService::_center(QStringLiteral("abc"), 8), QStringLiteral("  abc"));  // floor(5/2)
    EXPECT_EQ(ThermalPrinterService::_center(QStringLiteral("abcd"), 8), QStringLiteral("  abcd"));
    EXPECT_EQ(ThermalPrinterService::_center(QStringLiteral("abcdefgh"), 8), QStringLiteral("abcdefgh"));
    // With no blank to break at, the word is cut at 8 and the remaining two letters are centred:
    // (8 - 2) / 2 = 3.
    EXPECT_EQ(ThermalPrinterService::_center(QStringLiteral("abcdefghij"), 8), QStringLiteral("abcdefgh\n   ij"));
    // An address keeps its PIN code: the line breaks between words.
    EXPECT_EQ(ThermalPrinterService::_center(QStringLiteral("12 MG Road, Kothrud, Pune 411038"), 20),
              QStringLiteral("12 MG Road, Kothrud,\n    Pune 411038"));
}

// ---- the printer bridge ------------------------------------------------------------------

class FakePrinterChannel final : public PrinterChannel {
public:
    // Left empty it means that no answer came, which is different from an answer holding false or
    // a value of the wrong type.
    std::optional<QVariant> answer;
    bool throws = false;
    QString lastMethod;
    QVariantMap lastArgs;
    QString name() const override { return QStringLiteral("test/printer"); }
    // Records the call before it throws or answers, so the last method and arguments can be read
    // afterwards in either case. The throw takes precedence over a set answer.
    std::optional<QVariant> invoke(const QString& method, const QVariantMap& args, QString* error) override {
        lastMethod = method;
        lastArgs = args;
        if (throws) throw std::runtime_error("bluetooth off");
        if (!answer && error) *error = QStringLiteral("no answer");
        return answer;
    }
};

class PrinterBridgeTest : public EnvTest {
protected:
    // Declared before printer because members are built in this order and printer takes the
    // channel. The shared pointer lets a test change the answer after the service is built.
    std::shared_ptr<FakePrinterChannel> channel = std::make_shared<FakePrinterChannel>();
    ThermalPrinterService printer{channel};
};

// An entry that is not a map is skipped, and one without a name is listed under a default name, so
// three entries give two printers.
TEST_F(PrinterBridgeTest, PairedPrintersFromTheBridge) {
    channel->answer = QVariantList{
        QVariantMap{{"name", "TVS RP3160"}, {"address", "66:22:AA:01:02:03"}},
        QVariantMap{{"address", "00:11:22:33:44:55"}},  // no name
        QStringLiteral("not a printer"),
    };
    const auto list = printer.getPairedPrinters();
    EXPECT_EQ(channel->lastMethod, QStringLiteral("getPairedPrinters"));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, QStringLiteral("TVS RP3160"));
    EXPECT_EQ(list[0].address, QStringLiteral("66:22:AA:01:02:03"));
    EXPECT_EQ(list[1].name, QStringLiteral("POS Printer"));

    // An answer of the wrong type, no answer and an exception give the same empty list; the
    // exception must not reach the caller.
    channel->answer = QVariant(QStringLiteral("garbage"));
    EXPECT_TRUE(printer.getPairedPrinters().isEmpty());
    channel->answer.reset();
    EXPECT_TRUE(printer.getPairedPrinters().isEmpty());
    channel->throws = true;
    EXPECT_TRUE(printer.getPairedPrinters().isEmpty());
}

// Success needs an answer that is really the boolean true. The other outcomes below, including an
// exception, are reported as false.
TEST_F(PrinterBridgeTest, PrintSendsTheByteStreamAndReportsTheBridgesFlag) {
    channel->answer = QVariant(true);
    EXPECT_TRUE(printer.printInvoiceDirect(QStringLiteral("66:22"), shop(), bill(Tax::intra), true));
    EXPECT_EQ(channel->lastMethod, QStringLiteral("printRawBytes"));
    EXPECT_EQ(channel->lastArgs.value("address").toString(), QStringLiteral("66:22"));
    EXPECT_EQ(channel->lastArgs.value("bytes").toByteArray(),
              ThermalPrinterService::generateEscPosBytes(shop(), bill(Tax::intra), true));
    // The 58 mm layout unless asked otherwise.
    printer.printInvoiceDirect(QStringLiteral("66:22"), shop(), bill(Tax::intra));
    EXPECT_EQ(channel->lastArgs.value("bytes").toByteArray(),
              ThermalPrinterService::generateEscPosBytes(shop(), bill(Tax::intra), false));

    channel->answer = QVariant(false);
    EXPECT_FALSE(printer.printInvoiceDirect(QStringLiteral("66:22"), shop(), bill(Tax::intra)));
    // QVariant would convert this text to true, so the service has to check the type and not just
    // call toBool().
    channel->answer = QVariant(QStringLiteral("ok"));  // not a flag
    EXPECT_FALSE(printer.printInvoiceDirect(QStringLiteral("66:22"), shop(), bill(Tax::intra)));
    channel->answer.reset();
    EXPECT_FALSE(printer.printInvoiceDirect(QStringLiteral("66:22"), shop(), bill(Tax::intra)));
    channel->throws = true;
    EXPECT_FALSE(printer.printInvoiceDirect(QStringLiteral("66:22"), shop(), bill(Tax::intra)));
}

// A service built without a channel gives the same results as a failing one: no printers, and
// false for a print.
TEST_F(PrinterBridgeTest, NoBridgeOnThisDesktop) {
    ThermalPrinterService desktop;
    EXPECT_TRUE(desktop.getPairedPrinters().isEmpty());
    EXPECT_FALSE(desktop.printInvoiceDirect(QStringLiteral("66:22"), shop(), bill(Tax::intra)));
}

}  // namespace
}  // namespace tijorix
