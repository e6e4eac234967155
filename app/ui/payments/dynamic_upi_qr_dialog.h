#pragma once

#include "records/business.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace tijorix {
class UpiListenerService;
struct UpiPaymentEvent;
}

namespace tijorix::ui {

struct AppContext;
class ClampedLabel;
class InlineAlert;

// "Scan & Pay with Any UPI App": a QR code of a UPI payment request for one
// amount, paid to the shop's own UPI id, with a three-minute countdown. The
// dialog closes itself shortly after a matching payment is reported by the
// UPI listener (at least the amount less one rupee). Without a UPI id for
// the shop it shows no code and says where to set one.
//
// The payment request, and with it the transaction reference and the QR
// code, is made once when the dialog opens and stays the same until it
// closes.
class DynamicUpiQrDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    static constexpr int kSeconds = 180;
    static constexpr int kWarnSeconds = 29;  // the countdown turns red at this many seconds or fewer
    static constexpr int kCloseDelayMs = 1800;
    static constexpr int kQrPixels = 232;

    // Payments arrive (and the test buttons simulate them) through `upi`.
    DynamicUpiQrDialog(UpiListenerService& upi, double amount, const QString& payeeName,
                       const QString& payeeAddress, const std::optional<QString>& invoiceNo = std::nullopt,
                       QWidget* parent = nullptr);

    // Opens the dialog over `parent` and waits. True when it closed after a
    // payment, false when the user cancelled. The payee address is the
    // business's UPI id.
    static bool show(QWidget* parent, UpiListenerService& upi, const std::optional<Business>& business,
                     const QString& payeeName, double amount,
                     const std::optional<QString>& invoiceNo = std::nullopt);
    // `openProfile` runs after the dialog closed when the owner chose to set
    // the missing UPI id in the profile.
    static bool show(QWidget* parent, AppContext& ctx, const QString& payeeName, double amount,
                     const std::optional<QString>& invoiceNo = std::nullopt,
                     const std::function<void()>& openProfile = {});
    using QDialog::show;

    static QString missingUpiIdMessage() {
        return QStringLiteral("UPI ID set nahi hai — Profile mein apna UPI ID daalein, tab QR banega.");
    }
    static QString openProfileText() { return QStringLiteral("Profile mein UPI ID daalein"); }
    static QString badAmountMessage() { return QStringLiteral("Amount sahi nahi hai — QR nahi ban sakta."); }
    // "Bill #" + invoice number, or "Tijorix POS Bill".
    static QString noteFor(const std::optional<QString>& invoiceNo);
    // "Expires in 02:59".
    static QString countdownTextFor(int secondsLeft);

    double amount() const { return amount_; }
    QString payeeAddress() const { return payeeAddress_; }
    QString transactionRef() const { return transactionRef_; }
    // The payment request in the QR code; empty when there is no code.
    QString payload() const { return payload_; }
    bool hasQr() const { return !qrImage_.isNull(); }
    QImage qrImage() const { return qrImage_; }
    // Why there is no code ("" when there is one).
    QString problemText() const;

    int secondsLeft() const { return secondsLeft_; }
    QString amountText() const;
    QString countdownText() const;
    QColor countdownColor() const;
    bool isPaid() const { return paid_; }
    QString payerName() const { return payerName_; }
    QString paidAppName() const { return paidApp_; }
    QString paidText() const;  // "₹500.00 received via PhonePe from Rahul Sharma"

    QTimer* tickTimer() const { return ticker_; }
    QTimer* closeTimer() const { return closeTimer_; }
    QToolButton* closeButton() const { return close_; }
    QPushButton* phonePeTestButton() const { return phonePeTest_; }
    QPushButton* gpayTestButton() const { return gpayTest_; }
    QLabel* qrLabel() const { return qrLabel_; }
    QWidget* qrCard() const { return qrCard_; }
    // Shown only without a UPI id: closes the dialog and asks for the profile.
    QPushButton* profileButton() const { return profile_; }

Q_SIGNALS:
    void profileRequested();

public Q_SLOTS:
    // One second of the countdown.
    void tick();
    void handlePayment(const tijorix::UpiPaymentEvent& event);

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildWaitingPage();
    QWidget* buildPaidPage();
    void refreshCountdown();

    UpiListenerService& upi_;
    double amount_;
    QString payeeName_;
    QString payeeAddress_;
    std::optional<QString> invoiceNo_;
    QString transactionRef_;
    QString payload_;
    QImage qrImage_;
    int secondsLeft_ = kSeconds;
    bool paid_ = false;
    QString payerName_;
    QString paidApp_;

    QTimer* ticker_;
    QTimer* closeTimer_;
    QMetaObject::Connection subscription_;
    QStackedWidget* pages_ = nullptr;
    QToolButton* close_ = nullptr;
    QLabel* qrLabel_ = nullptr;
    QWidget* qrCard_ = nullptr;
    QLabel* countdownIcon_ = nullptr;
    QLabel* countdown_ = nullptr;
    QPushButton* phonePeTest_ = nullptr;
    QPushButton* gpayTest_ = nullptr;
    QPushButton* profile_ = nullptr;
    ClampedLabel* paidText_ = nullptr;
};

}  // namespace tijorix::ui
