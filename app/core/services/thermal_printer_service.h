#pragma once

#include "models/business.h"
#include "models/invoice.h"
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
    static ThermalPrinterService& instance();
    static void setInstance(std::shared_ptr<ThermalPrinterService> s);

    explicit ThermalPrinterService(std::shared_ptr<PrinterChannel> channel = {});

    // Empty on a missing bridge or any failure.
    QList<BluetoothPrinterDevice> getPairedPrinters();
    // The bridge's flag; false on a missing bridge or any failure.
    bool printInvoiceDirect(const QString& address, const Business& business, const Invoice& invoice,
                            bool is80mm = false);

    static QByteArray generateEscPosBytes(const Business& business, const Invoice& invoice, bool is80mm);
    static QString formatThermalReceipt(const Business& business, const Invoice& invoice, bool is80mm);

private:
    std::shared_ptr<PrinterChannel> channel_;
};

}  // namespace tijorix
