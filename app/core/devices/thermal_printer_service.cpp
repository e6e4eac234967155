/*
 * Builds a tax-invoice receipt in two forms, an ESC/POS byte stream and plain text, and sends the
 * byte stream to a printer channel. Both forms take their heading, tax and total lines from
 * totalsFor, so the figures and columns agree; centring is left to the printer in the byte stream
 * and done with blanks in the text. The channel pointer is the only state, and a null one is
 * replaced by an UnavailablePrinterChannel, so the calls need no null check.
 */
#include "devices/thermal_printer_service.h"

#include "payments/upi_listener_service.h"
#include "foundation/log.h"
#include "foundation/money.h"

#include <QVariantList>

namespace tijorix {

namespace {

// Receipt lines are measured in characters (code points), so a name in
// Devanagari or with an emoji is never cut inside a character.
int charCount(const QString& s) { return static_cast<int>(s.toUcs4().size()); }

// QString counts UTF-16 units, of which an emoji takes two, so the cut is made on a UCS-4 copy and
// converted back.
QString firstChars(const QString& s, int n) {
    const QList<uint> u = s.toUcs4();
    if (u.size() <= n) return s;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(u.constData()), n);
}

// A start past the end gives an empty text, and the length is capped at what is left, so the
// conversion does not read beyond the list.
QString midChars(const QString& s, int from, int n) {
    const QList<uint> u = s.toUcs4();
    if (from >= u.size()) return {};
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(u.constData()) + from,
                             std::min<qsizetype>(n, u.size() - from));
}

// Lines of at most `width` characters, broken between words; a word longer
// than a whole line is the only thing cut, at the width.
QStringList wrapWords(const QString& text, int width) {
    QStringList lines;
    QString cur;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString w = word;
        // The 1 is the blank that joins the words: at width 32 a line of 20 characters still takes
        // a word of 11 (20 + 1 + 11 = 32), but not one of 12.
        if (!cur.isEmpty() && charCount(cur) + 1 + charCount(w) <= width) {
            cur += QLatin1Char(' ') + w;
            continue;
        }
        if (!cur.isEmpty()) lines << cur;
        cur.clear();
        // Each pass cuts off `width` characters, so a 70-character word at width 32 gives 32, 32
        // and a rest of 6, which stays in cur for the next word to join. The width must be above
        // zero, or the loop would not end.
        while (charCount(w) > width) {
            lines << firstChars(w, width);
            w = midChars(w, width, charCount(w) - width);
        }
        cur = w;
    }
    // Empty or blank text still gives one empty line, so callers get at least one part.
    if (!cur.isEmpty() || lines.isEmpty()) lines << cur;
    return lines;
}

// A missing value and an empty one count alike, so no line is printed with a bare label.
bool present(const std::optional<QString>& v) { return v && !v->isEmpty(); }

// The two-column lines shared by the byte stream and the plain text: from
// the invoice heading to the rule under the grand total. `bold` is wrapped
// around the grand total line (empty for plain text).
struct Totals {
    QString head;        // heading lines up to and including the first "=" rule
    QString sums;        // subtotal and taxes with the closing "=" rule
    QString grandTotal;  // the grand total line
    QString rule;        // the "=" rule
};

Totals totalsFor(const Invoice& inv, int w) {
    auto line = [w](const QString& l, const QString& r) -> QString {
        return ThermalPrinterService::_twoColumns(l, r, w) + QLatin1Char('\n');
    };
    Totals t;
    t.rule = QString(w, QLatin1Char('=')) + QLatin1Char('\n');
    t.head += line(QStringLiteral("TAX INVOICE"), QStringLiteral("#") + inv.invoiceNo);
    t.head += line(QStringLiteral("Date: ") + inv.invoiceDate.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                   QStringLiteral("Type: ") + inv.invoiceType);
    if (!inv.customerName.isEmpty()) t.head += line(QStringLiteral("Customer:"), inv.customerName);
    t.head += t.rule;
    t.sums += line(QStringLiteral("Subtotal:"), ThermalPrinterService::receiptMoney(inv.subtotal));
    // Tax within a state is split into CGST and SGST, so a positive cgst brings both lines; IGST,
    // for sales across states, has its own test. A bill without tax goes from the subtotal
    // straight to the rule.
    if (inv.cgst > 0) {
        t.sums += line(QStringLiteral("CGST:"), ThermalPrinterService::receiptMoney(inv.cgst));
        t.sums += line(QStringLiteral("SGST:"), ThermalPrinterService::receiptMoney(inv.sgst));
    }
    if (inv.igst > 0) t.sums += line(QStringLiteral("IGST:"), ThermalPrinterService::receiptMoney(inv.igst));
    t.sums += t.rule;
    t.grandTotal = line(QStringLiteral("GRAND TOTAL:"), ThermalPrinterService::receiptMoney(inv.total));
    return t;
}

// The explicit lengths matter: several of these commands end in a zero byte, which a length taken
// from the C string would drop, and the printer would then take the next byte of text as the
// parameter.
const QByteArray kInit("\x1b\x40", 2);
const QByteArray kCentre("\x1b\x61\x01", 3);
const QByteArray kLeft("\x1b\x61\x00", 3);
const QByteArray kDoubleSize("\x1d\x21\x11", 3);
const QByteArray kNormalSize("\x1d\x21\x00", 3);
const QByteArray kBoldOn("\x1b\x45\x01", 3);
const QByteArray kBoldOff("\x1b\x45\x00", 3);
const QByteArray kFeedAndCut("\x0a\x0a\x0a\x0a\x1d\x56\x41\x10", 8);

// Byte capacity of the largest QR code (version 40) at error correction M.
constexpr int kQrMaxBytes = 2331;

}  // namespace

BluetoothPrinterDevice BluetoothPrinterDevice::fromMap(const QVariantMap& m) {
    BluetoothPrinterDevice d;
    // A missing key gives an invalid QVariant, which toString turns into an empty text, so an
    // incomplete map needs no check of its own.
    d.name = m.value(QStringLiteral("name")).toString();
    if (d.name.isEmpty()) d.name = QStringLiteral("POS Printer");
    d.address = m.value(QStringLiteral("address")).toString();
    return d;
}


ThermalPrinterService::ThermalPrinterService(std::shared_ptr<PrinterChannel> channel)
    : channel_(channel ? std::move(channel) : std::make_shared<UnavailablePrinterChannel>()) {}

void ThermalPrinterService::setChannel(std::shared_ptr<PrinterChannel> channel) {
    channel_ = channel ? std::move(channel) : std::make_shared<UnavailablePrinterChannel>();
}

QList<BluetoothPrinterDevice> ThermalPrinterService::getPairedPrinters() {
    QList<BluetoothPrinterDevice> out;
    // Failure comes in two ways, as no answer with a reason in `error` or as an exception; both
    // are logged and end in an empty list.
    try {
        QString error;
        const auto answer = channel_->invoke(QStringLiteral("getPairedPrinters"), {}, &error);
        if (!answer) {
            debugLog(QStringLiteral("Printer list error: ") + error);
            return out;
        }
        // An answer of another type counts as no printers. Within a list, entries that are not
        // maps are skipped and the others kept.
        if (answer->typeId() != QMetaType::QVariantList && answer->typeId() != QMetaType::QStringList) return out;
        for (const QVariant& v : answer->toList())
            if (v.typeId() == QMetaType::QVariantMap) out << BluetoothPrinterDevice::fromMap(v.toMap());
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("Printer list error: ") + QString::fromUtf8(e.what()));
        // Drops what was collected so far, so a failure halfway does not pass for a complete list.
        out.clear();
    }
    return out;
}

bool ThermalPrinterService::printInvoiceDirect(const QString& address, const Business& business,
                                               const Invoice& invoice, bool is80mm) {
    // The receipt is built inside the try block too, so a standard exception thrown while building
    // it also ends as false.
    try {
        QVariantMap args;
        args.insert(QStringLiteral("address"), address);
        args.insert(QStringLiteral("bytes"), generateEscPosBytes(business, invoice, is80mm));
        QString error;
        const auto answer = channel_->invoke(QStringLiteral("printRawBytes"), args, &error);
        if (!answer) {
            debugLog(QStringLiteral("Print error: ") + error);
            return false;
        }
        // Only a real bool counts: toBool alone would also accept a number 1 or the text "true".
        return answer->typeId() == QMetaType::Bool && answer->toBool();
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("Print error: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

QString ThermalPrinterService::receiptUpiAddress(const Business& business) {
    return business.upiId ? business.upiId->trimmed() : QString();
}

QString ThermalPrinterService::receiptPaymentLink(const Business& business, const Invoice& invoice) {
    const QString pa = receiptUpiAddress(business);
    if (pa.isEmpty()) return {};
    // The amount is the same invoice.total as on the grand total line, but in its shortest form,
    // 577.5 where receiptMoney prints 577.50.
    return QStringLiteral("upi://pay?pa=") + UpiListenerService::encodeComponent(pa, QByteArrayLiteral("@")) +
           QStringLiteral("&pn=") + UpiListenerService::encodeComponent(business.name) + QStringLiteral("&am=") +
           UpiListenerService::encodeComponent(money::shortestWithFraction(invoice.total)) +
           QStringLiteral("&cu=INR");
}

QString ThermalPrinterService::receiptMoney(double amount) {
    return QStringLiteral("Rs. ") + money::fixed(amount, 2);
}

QByteArray ThermalPrinterService::qrCodeCommands(const QByteArray& data, bool is80mm) {
    // With an empty result the caller still prints the UPI id and the link as text, so a link too
    // long for a QR code costs only the code.
    if (data.isEmpty() || data.size() > kQrMaxBytes) return {};
    auto fn = [](char function, const QByteArray& params) {
        // The length goes out low byte first. Storing the full 2331 bytes gives 2331 + 1 + 2 =
        // 2334, or 0x091e, sent as 1e 09.
        const int len = static_cast<int>(params.size()) + 2;  // cn and fn count too
        QByteArray b("\x1d\x28\x6b", 3);
        b.append(static_cast<char>(len & 0xff));
        b.append(static_cast<char>((len >> 8) & 0xff));
        b.append('\x31');  // cn 49: QR code
        b.append(function);
        b.append(params);
        return b;
    };
    QByteArray out;
    // Model, module size and error correction have to be set before the data are stored, and
    // printing comes last because it draws what has been stored. The 0x30 before the data is a
    // parameter of the command, not part of the QR content.
    out += fn('\x41', QByteArray("\x32\x00", 2));                      // fn 65: model 2
    out += fn('\x43', QByteArray(1, static_cast<char>(is80mm ? 6 : 4)));  // fn 67: module size
    out += fn('\x45', QByteArray("\x31", 1));                          // fn 69: error correction M
    out += fn('\x50', QByteArray("\x30", 1) + data);                   // fn 80: store the data
    out += fn('\x51', QByteArray("\x30", 1));                          // fn 81: print
    return out;
}

QString ThermalPrinterService::_twoColumns(const QString& left, const QString& right, int width) {
    const int l = charCount(left);
    const int r = charCount(right);
    // Strictly less, so that at least one blank parts the two. At width 32, "Subtotal:" (9) and
    // "Rs. 577.50" (10) get 13 blanks between them; lengths adding up to exactly 32 go on separate
    // lines.
    if (l + r < width) return left + QString(width - l - r, QLatin1Char(' ')) + right;
    // Too long for one line: the label keeps its own line and the value
    // follows whole, right-aligned, broken between words when it is wider
    // than the roll.
    QString out = firstChars(left, width);
    // wrapWords returns no part longer than the width, so the number of blanks cannot go negative.
    for (const QString& part : wrapWords(right, width))
        out += QLatin1Char('\n') + QString(width - charCount(part), QLatin1Char(' ')) + part;
    return out;
}

QString ThermalPrinterService::_center(const QString& text, int width) {
    // A text wider than the roll goes on as many centred lines as it needs,
    // broken between words: an address keeps its PIN code.
    QStringList out;
    for (const QString& part : wrapWords(text, width)) {
        const int n = charCount(part);
        // The division rounds down: 5 characters on a line of 32 leave 27 free, and 13 blanks go
        // in front.
        out << (n < width ? QString((width - n) / 2, QLatin1Char(' ')) + part : part);
    }
    return out.join(QLatin1Char('\n'));
}

QByteArray ThermalPrinterService::generateEscPosBytes(const Business& business, const Invoice& invoice, bool is80mm) {
    const int w = widthFor(is80mm);
    auto text = [](const QString& s) { return s.toUtf8(); };
    QByteArray b;
    // The reset comes first, so bold, size or alignment left by an earlier job does not carry
    // over.
    b += kInit;
    b += kCentre;
    b += kDoubleSize;
    b += kBoldOn;
    b += text(business.name.toUpper() + QLatin1Char('\n'));  // whole: the printer wraps it
    // The width w counts normal-size characters, and double-width ones take two columns each, so
    // the size must be back to normal before the rules and columns.
    b += kNormalSize;
    b += kBoldOff;
    if (present(business.address)) b += text(*business.address + QLatin1Char('\n'));
    if (present(business.phone)) b += text(QStringLiteral("Tel: ") + *business.phone + QLatin1Char('\n'));
    if (present(business.gstin)) b += text(QStringLiteral("GSTIN: ") + *business.gstin + QLatin1Char('\n'));
    b += text(QString(w, QLatin1Char('-')) + QLatin1Char('\n'));
    // The two-column lines bring their own blanks. If the printer went on centring, a label alone
    // on its line would move to the middle.
    b += kLeft;
    const Totals t = totalsFor(invoice, w);
    b += text(t.head);
    b += text(t.sums);
    b += kBoldOn;
    b += text(t.grandTotal);
    b += kBoldOff;
    b += text(t.rule);
    b += kCentre;
    const QString upi = receiptUpiAddress(business);
    if (!upi.isEmpty()) {
        // One link serves both the QR code and the printed text, so the two cannot differ.
        const QString link = receiptPaymentLink(business, invoice);
        b += text(QStringLiteral("\n[ SCAN UPI QR TO PAY ]\n"));
        b += qrCodeCommands(link.toUtf8(), is80mm);
        b += text(QStringLiteral("UPI ID: ") + upi + QLatin1Char('\n'));
        b += text(link + QStringLiteral("\n\n"));
    } else {
        b += '\n';
    }
    b += text(QStringLiteral("*** DHANYAWAD / VISIT AGAIN ***\n"));
    b += text(QStringLiteral("Powered by Tijorix OS\n"));
    b += kFeedAndCut;
    return b;
}

// Follows the block order of generateEscPosBytes. Only the heading, tax and total lines are shared
// through totalsFor, so a change to the shop details, UPI block or closing lines has to be made in
// both methods.
QString ThermalPrinterService::formatThermalReceipt(const Business& business, const Invoice& invoice, bool is80mm) {
    const int w = widthFor(is80mm);
    QString out;
    auto centred = [&out, w](const QString& s) { out += _center(s, w) + QLatin1Char('\n'); };
    centred(business.name.toUpper());
    if (present(business.address)) centred(*business.address);
    if (present(business.phone)) centred(QStringLiteral("Tel: ") + *business.phone);
    if (present(business.gstin)) centred(QStringLiteral("GSTIN: ") + *business.gstin);
    out += QString(w, QLatin1Char('-')) + QLatin1Char('\n');
    const Totals t = totalsFor(invoice, w);
    out += t.head + t.sums + t.grandTotal + t.rule;
    const QString upi = receiptUpiAddress(business);
    if (!upi.isEmpty()) {
        centred(QStringLiteral("[ SCAN UPI QR TO PAY ]"));
        centred(QStringLiteral("UPI ID: ") + upi);
        // A cut link would not pay; it is printed whole even when it runs
        // past the roll.
        const QString link = receiptPaymentLink(business, invoice);
        // _center would cut a link wider than the roll, since an encoded link has no blanks to
        // break at, so only a shorter one goes through it.
        out += (charCount(link) < w ? _center(link, w) : link) + QLatin1Char('\n');
    }
    out += QLatin1Char('\n');
    centred(QStringLiteral("*** DHANYAWAD / VISIT AGAIN ***"));
    centred(QStringLiteral("Powered by Tijorix OS"));
    out += QStringLiteral("\n\n\n");
    return out;
}

}  // namespace tijorix
