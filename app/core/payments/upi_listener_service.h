#pragma once

#include "records/notices.h"
#include "platform/payment_notice_channel.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace tijorix {

class DbService;

// The one place where UPI payment notices arrive (from the native listener's
// channel or from the test simulator). For each notice it keeps a short
// history, tells listeners, has the amount announced, records the payment as
// a UPI sale in the ledger and calls the app's payment handler.
class UpiListenerService : public QObject {
    Q_OBJECT
public:
    using PaymentHandler = std::function<void(const UpiPaymentEvent&)>;
    using Announcer = std::function<void(const UpiPaymentEvent&)>;
    static constexpr int kMaxRecent = 50;

    // Payments are written to `db`; no channel: one that reports "not available".
    explicit UpiListenerService(DbService& db, std::shared_ptr<PaymentNoticeChannel> channel = {},
                                QObject* parent = nullptr);

    // Only the first call has an effect: keeps the handler and starts taking
    // channel calls.
    void init(PaymentHandler handler);
    bool isInitialised() const { return initialised_; }

    void handlePaymentReceived(const UpiPaymentEvent& event);
    // A test payment made at the counter (the simulator buttons): booked like
    // a notice, but only for a login that may write the books. A real notice
    // is money received and is booked whoever is signed in. False, with
    // nothing done, when the gate refuses; simulationRefusal() says why.
    bool simulatePayment(const QString& appName, const QString& senderName, double amount);
    // Empty when a test payment may be made now, else the message to show.
    QString simulationRefusal() const { return simulationGate_ ? simulationGate_() : QString(); }
    void setSimulationGate(std::function<QString()> gate) { simulationGate_ = std::move(gate); }

    // A counter that writes its own sale for a payment it is waiting for
    // (the sector counters: restaurant, pharmacy, clinic, workshop) claims
    // it first: the next notice of at least the amount less one rupee (as
    // the QR dialog matches) fills the oldest open claim and is then not
    // also written as a sale here, so the payment is booked once, by the
    // counter. Returns the claim's number.
    quint64 claimPayment(double amount);
    // The notice that filled the claim, none while it is open.
    std::optional<UpiPaymentEvent> claimedPayment(quint64 claim) const;
    // Forgets the claim (filled or not); a later notice is written as usual.
    void releaseClaim(quint64 claim);
    // Books a payment notice as a UPI sale, as an unclaimed notice is booked.
    // A counter whose own sale for a claimed payment could not be written
    // hands the notice back here, so the money is in the books all the same.
    // False (logged) when it could not be written either.
    bool bookPayment(const UpiPaymentEvent& event);

    QList<UpiPaymentEvent> recentPayments() const { return recent_; }
    bool isPermissionGranted();
    // Asks the platform to open its notification-access settings; false when
    // the channel could not (no such settings on this machine).
    bool openSettings();

    // The business the ledger entries are filed under (none: "my_business").
    void setBusinessId(const std::optional<QString>& id) { businessId_ = id; }
    std::optional<QString> businessId() const { return businessId_; }
    // Spoken announcement of each payment (the soundbox).
    void setAnnouncer(Announcer a) { announcer_ = std::move(a); }

    // The "upi://pay?" payment request. Every value is percent-encoded as a
    // URI component so that no value can add or change a parameter; '@' stays
    // in the payee address. An empty address gives "merchant@upi", an empty
    // name "Store Merchant"; the amount has two decimals.
    static QString generateUpiQrPayload(const QString& payeeName, const QString& payeeAddress,
                                        const QString& transactionRef, const QString& note,
                                        double amount);
    // Percent-encoding of a URI component (letters, digits and -_.!~*'() stay).
    static QString encodeComponent(const QString& value, const QByteArray& alsoKeep = {});

Q_SIGNALS:
    void paymentReceived(const tijorix::UpiPaymentEvent& event);

private:
    void onChannelCall(const QString& method, const QVariant& args);

    DbService& db_;
    std::shared_ptr<PaymentNoticeChannel> channel_;
    QList<UpiPaymentEvent> recent_;
    bool initialised_ = false;
    PaymentHandler handler_;
    Announcer announcer_;
    std::function<QString()> simulationGate_;
    std::optional<QString> businessId_;
    struct Claim {
        quint64 id = 0;
        double amount = 0;
        std::optional<UpiPaymentEvent> filledBy;
    };
    QList<Claim> claims_;
    quint64 nextClaim_ = 1;
};

}  // namespace tijorix

Q_DECLARE_METATYPE(tijorix::UpiPaymentEvent)
