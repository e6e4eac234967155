/*
 * Keeps the shared printer service in a replaceable slot, turns a device map into a typed record,
 * and makes sure a service has a channel object to hold. The slot is filled on first use unless
 * setInstance() put a service there earlier.
 */
#include "thermal_printer_service.h"

namespace tijorix {

// Placeholder until the receipt layout lands.
namespace {
std::shared_ptr<ThermalPrinterService>& slot() {
    static std::shared_ptr<ThermalPrinterService> s;
    return s;
}
}  // namespace

BluetoothPrinterDevice BluetoothPrinterDevice::fromMap(const QVariantMap& m) {
    BluetoothPrinterDevice d;
    d.name = m.value(QStringLiteral("name")).toString();
    // A missing "name" entry reads as an empty string, so absent and empty names both get the
    // default.
    if (d.name.isEmpty()) d.name = QStringLiteral("POS Printer");
    d.address = m.value(QStringLiteral("address")).toString();
    return d;
}

ThermalPrinterService& ThermalPrinterService::instance() {
    // After setInstance() with a null pointer, the next call lands here and creates a fresh
    // service with the fallback channel.
    if (!slot()) slot() = std::make_shared<ThermalPrinterService>();
    return *slot();
}

// References obtained from instance() earlier stay valid only if something else still shares
// ownership of the replaced service.
void ThermalPrinterService::setInstance(std::shared_ptr<ThermalPrinterService> s) { slot() = std::move(s); }

ThermalPrinterService::ThermalPrinterService(std::shared_ptr<PrinterChannel> channel)
    : channel_(channel ? std::move(channel) : std::make_shared<UnavailablePrinterChannel>()) {}

QList<BluetoothPrinterDevice> ThermalPrinterService::getPairedPrinters() { return {}; }

bool ThermalPrinterService::printInvoiceDirect(const QString&, const Business&, const Invoice&, bool) { return false; }

QByteArray ThermalPrinterService::generateEscPosBytes(const Business&, const Invoice&, bool) { return {}; }

QString ThermalPrinterService::formatThermalReceipt(const Business&, const Invoice&, bool) { return {}; }

}  // namespace tijorix
