/*
 * Turns UPI payment notices into filled claims, signals, announcements and ledger entries. Channel
 * calls and test payments both end in handlePaymentReceived, which offers the notice to the open
 * claims first and books it here only when none takes it. A counter calls claimPayment, looks for
 * the result with claimedPayment and ends with releaseClaim. Claims and history are plain members
 * without a lock, so calls belong on one thread.
 */
#include "payments/upi_listener_service.h"

#include "db/db_service.h"
#include "records/ledger_entry.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "foundation/amount_limits.h"
#include "foundation/ids.h"
#include "foundation/log.h"
#include "foundation/money.h"

namespace tijorix {

UpiListenerService::UpiListenerService(DbService& db, std::shared_ptr<PaymentNoticeChannel> channel,
                                       QObject* parent)
    : QObject(parent),
      db_(db),
      channel_(channel ? std::move(channel) : std::make_shared<UnavailablePaymentNoticeChannel>()) {
    // Lets the event travel through queued signal connections, which need a registered type.
    qRegisterMetaType<tijorix::UpiPaymentEvent>();
}

void UpiListenerService::init(PaymentHandler handler) {
    if (initialised_) return;
    initialised_ = true;
    handler_ = std::move(handler);
    channel_->setHandler([this](const QString& method, const QVariant& args) { onChannelCall(method, args); });
}

void UpiListenerService::onChannelCall(const QString& method, const QVariant& args) {
    if (method != QLatin1String("onUpiPayment")) return;
    if (args.typeId() != QMetaType::QVariantMap) return;  // not a map: ignored
    handlePaymentReceived(UpiPaymentEvent::fromMap(args.toMap()));
}

// Claims are appended, so the list runs from oldest to newest, and handlePaymentReceived relies on
// that order. Numbers start at 1 and are not reused after a release.
quint64 UpiListenerService::claimPayment(double amount) {
    Claim c;
    c.id = nextClaim_++;
    c.amount = amount;
    claims_ << c;
    return c.id;
}

// An unknown or released number gives the same answer as a claim that is still open.
std::optional<UpiPaymentEvent> UpiListenerService::claimedPayment(quint64 claim) const {
    for (const Claim& c : claims_)
        if (c.id == claim) return c.filledBy;
    return std::nullopt;
}

void UpiListenerService::releaseClaim(quint64 claim) {
    claims_.removeIf([claim](const Claim& c) { return c.id == claim; });
}

void UpiListenerService::handlePaymentReceived(const UpiPaymentEvent& event) {
    // A counter waiting for this payment books it itself.
    bool claimed = false;
    for (Claim& c : claims_) {
        // Compared in whole paise so that floating-point noise cannot decide. A claim of 500 is
        // filled from 499.00 upwards, while 498.99 leaves it open; there is no upper limit. A
        // filled claim is skipped, so a second notice goes to the next open claim or is booked.
        if (c.filledBy || money::roundPaise(event.amount) < money::roundPaise(c.amount - 1)) continue;
        c.filledBy = event;
        claimed = true;
        break;
    }

    recent_.prepend(event);
    while (recent_.size() > kMaxRecent) recent_.removeLast();

    // The claim is filled and the history updated before this, so a slot can already see both. The
    // loop over the claims has ended too, so a slot may add or release claims.
    Q_EMIT paymentReceived(event);

    if (announcer_) {
        // A failing announcement must not keep the payment out of the books, which are written
        // after it.
        try {
            announcer_(event);
        } catch (const std::exception& e) {
            debugLog(QStringLiteral("Soundbox announcement error: ") + QString::fromUtf8(e.what()));
        }
    }

    if (!claimed) bookPayment(event);

    if (handler_) handler_(event);
}

bool UpiListenerService::bookPayment(const UpiPaymentEvent& event) {
    // A refused amount and a failed database write leave by the same catch: logged, reported as
    // false, and not thrown at the caller.
    try {
        // A notice is outside input: an amount no payment can have is not booked.
        amounts::requireMoney(event.amount, amounts::Sign::Positive, QStringLiteral("UPI payment"));
        LedgerEntry entry;
        // The id carries the payment's own time; two notices in the same
        // millisecond get consecutive ids instead of replacing each other.
        entry.id = ids::milliAt(QString::fromLatin1(ids::kUpi), event.timestamp.millis());
        entry.businessId = businessId_.value_or(QString::fromLatin1(ids::kNoBusiness));
        entry.type = EntryType::sale;
        entry.amount = event.amount;
        entry.description = event.appName + QStringLiteral(" Payment (") + event.senderName + QLatin1Char(')');
        entry.source = QStringLiteral("voice");
        entry.category = QStringLiteral("sales");
        entry.paymentMode = QStringLiteral("UPI");
        entry.createdAt = event.timestamp;
        db_.addEntry(entry);
        return true;
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("DB auto-save UPI payment error: ") + QString::fromUtf8(e.what()));
    }
    return false;
}

bool UpiListenerService::simulatePayment(const QString& appName, const QString& senderName, double amount) {
    // The gate is asked before the event is built, so a refusal leaves no trace in claims, history
    // or ledger.
    if (!simulationRefusal().isEmpty()) return false;
    UpiPaymentEvent e;
    e.appName = appName;
    e.senderName = senderName;
    e.amount = amount;
    e.timestamp = Platform::clock().now();
    handlePaymentReceived(e);
    return true;
}

bool UpiListenerService::isPermissionGranted() {
    const auto v = channel_->invoke(QStringLiteral("isPermissionGranted"));
    // No answer, or an answer that is not a bool, counts as not granted.
    return v && v->typeId() == QMetaType::Bool && v->toBool();
}

bool UpiListenerService::openSettings() {
    QString error;
    if (channel_->invoke(QStringLiteral("openSettings"), &error)) return true;
    debugLog(QStringLiteral("Error opening notification settings: ") + error);
    return false;
}

QString UpiListenerService::encodeComponent(const QString& value, const QByteArray& alsoKeep) {
    // Encoding works on the UTF-8 bytes, so the result is plain ASCII: "Tea & Snacks" becomes
    // "Tea%20%26%20Snacks".
    return QString::fromLatin1(value.toUtf8().toPercentEncoding(QByteArrayLiteral("!~*'()") + alsoKeep));
}

QString UpiListenerService::generateUpiQrPayload(const QString& payeeName, const QString& payeeAddress,
                                                 const QString& transactionRef, const QString& note,
                                                 double amount) {
    // Trimmed before the test, so an address of spaces also gets the default. The note and
    // reference have no default and may stand empty in the link.
    QString pa = payeeAddress.trimmed();
    if (pa.isEmpty()) pa = QStringLiteral("merchant@upi");
    QString pn = payeeName.trimmed();
    if (pn.isEmpty()) pn = QStringLiteral("Store Merchant");
    return QStringLiteral("upi://pay?pa=") + encodeComponent(pa, QByteArrayLiteral("@")) +
           QStringLiteral("&pn=") + encodeComponent(pn) + QStringLiteral("&am=") + money::fixed(amount, 2) +
           QStringLiteral("&cu=INR&tn=") + encodeComponent(note) + QStringLiteral("&tr=") +
           encodeComponent(transactionRef);
}

}  // namespace tijorix
