#pragma once

#include "records/business.h"
#include "records/invoice.h"
#include "platform/printer_channel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace tijorix {

// A printer paired with the device, as the bridge reports it.
struct BluetoothPrinterDevice {
    QString name;     // "POS Printer" when the bridge gives none
    QString address;  // empty when none
    static BluetoothPrinterDevice fromMap(const QVariantMap& m);
};

// Tax-invoice receipts for 58 mm (32 columns) and 80 mm (48 columns) ESC/POS
// thermal printers: the raw byte stream for the printer bridge, and the same
// receipt as plain text for preview and sharing.
class ThermalPrinterService {
public:

    explicit ThermalPrinterService(std::shared_ptr<PrinterChannel> channel = {});
    // Talks to another printer bridge from now on (none: "not available").
    void setChannel(std::shared_ptr<PrinterChannel> channel);

    // Empty on a missing bridge or any failure.
    QList<BluetoothPrinterDevice> getPairedPrinters();
    // The bridge's flag; false on a missing bridge or any failure.
    bool printInvoiceDirect(const QString& address, const Business& business, const Invoice& invoice,
                            bool is80mm = false);

    static QByteArray generateEscPosBytes(const Business& business, const Invoice& invoice, bool is80mm);
    static QString formatThermalReceipt(const Business& business, const Invoice& invoice, bool is80mm);

    // Characters per line: 48 on an 80 mm roll, 32 on a 58 mm roll.
    static int widthFor(bool is80mm) { return is80mm ? 48 : 32; }
    // The business's UPI id (trimmed); empty when it has none. Without one the
    // receipt leaves out the whole "scan to pay" block.
    static QString receiptUpiAddress(const Business& business);
    // "upi://pay?pa=...&pn=...&am=577.5&cu=INR" with every value percent-
    // encoded; empty without a UPI id.
    static QString receiptPaymentLink(const Business& business, const Invoice& invoice);
    // "Rs. " and the amount with two decimals.
    static QString receiptMoney(double amount);
    // The ESC/POS commands (GS ( k) that print `data` as a model 2 QR code
    // with error correction M; the module size fits the roll. Empty when the
    // data are empty or too long for a QR code.
    static QByteArray qrCodeCommands(const QByteArray& data, bool is80mm);

    // Left text and right text on one line of `width` characters. When both
    // do not fit with a blank between them, the left text takes its own line
    // (cut to the width) and the right text follows right-aligned on the
    // next, so the figure is never cut; a right text longer than the width
    // is wrapped between words. Lines are joined with "\n". Lengths count
    // characters.
    static QString _twoColumns(const QString& left, const QString& right, int width);
    // The text centred on a line (blanks before it only); a text that does
    // not fit goes on several centred lines, broken between words (only a
    // word longer than the width is cut).
    static QString _center(const QString& text, int width);

private:
    std::shared_ptr<PrinterChannel> channel_;
};

}  // namespace tijorix
