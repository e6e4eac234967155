#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace tijorix {

// The named channel to a native receipt-printer bridge ("<app id>/printer"):
// "getPairedPrinters" answers a list of maps with "name" and "address";
// "printRawBytes" takes a map with "address" and "bytes" and answers a flag.
class PrinterChannel {
public:
    virtual ~PrinterChannel() = default;
    virtual QString name() const = 0;
    // No value (and error set) when the call fails or nothing answers.
    virtual std::optional<QVariant> invoke(const QString& method, const QVariantMap& arguments,
                                           QString* error = nullptr) = 0;
};

// This desktop has no printer bridge: every call fails.
class UnavailablePrinterChannel final : public PrinterChannel {
public:
    QString name() const override { return QStringLiteral("in.tijorix.app/printer"); }
    std::optional<QVariant> invoke(const QString& method, const QVariantMap&, QString* error) override {
        if (error)
            *error = QStringLiteral("No implementation found for method %1 on channel %2").arg(method, name());
        return std::nullopt;
    }
};

}  // namespace tijorix
