#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace tijorix {

// The named channel to a native payment-notice listener
// ("<app id>/upi_listener"). The native side calls "onUpiPayment" with a map;
// the app may ask "isPermissionGranted" and "openSettings".
class PaymentNoticeChannel {
public:
    using Handler = std::function<void(const QString& method, const QVariant& arguments)>;
    virtual ~PaymentNoticeChannel() = default;
    virtual QString name() const = 0;
    virtual void setHandler(Handler handler) = 0;
    // Calls a method on the native side. No value (and error set) when the
    // call fails or nothing answers.
    virtual std::optional<QVariant> invoke(const QString& method, QString* error = nullptr) = 0;
};

// This desktop has no native listener: nothing ever arrives, and calls fail.
class UnavailablePaymentNoticeChannel final : public PaymentNoticeChannel {
public:
    QString name() const override { return QStringLiteral("in.tijorix.app/upi_listener"); }
    void setHandler(Handler) override {}
    std::optional<QVariant> invoke(const QString& method, QString* error) override {
        if (error)
            *error = QStringLiteral("No implementation found for method %1 on channel %2").arg(method, name());
        return std::nullopt;
    }
};

}  // namespace tijorix
