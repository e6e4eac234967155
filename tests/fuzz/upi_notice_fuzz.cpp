// A UPI payment notice as the native listener hands it over: whatever
// arrives on the channel (a map from the notice's JSON, or anything else)
// goes through the listener service into its history and the ledger, and
// never stops it.

#include "db/db_service.h"
#include "payments/upi_listener_service.h"
#include "platform/payment_notice_channel.h"
#include "support/fuzz_support.h"

#include <QJsonDocument>
#include <memory>

using namespace tijorix;

namespace {

// A channel whose native side is this program: it keeps the service's
// handler so that notices can be delivered through it.
class LoopbackChannel final : public PaymentNoticeChannel {
public:
    QString name() const override { return QStringLiteral("in.tijorix.app/upi_listener"); }
    void setHandler(Handler handler) override { handler_ = std::move(handler); }
    std::optional<QVariant> invoke(const QString&, QString*) override { return std::nullopt; }
    void deliver(const QVariant& args) { handler_(QStringLiteral("onUpiPayment"), args); }

private:
    Handler handler_;
};

struct Listener {
    Listener() : db(fuzz::scratchDir() + QStringLiteral("/upi.db")), channel(std::make_shared<LoopbackChannel>()),
                 service(db, channel) {
        service.init([](const UpiPaymentEvent&) {});
    }
    DbService db;
    std::shared_ptr<LoopbackChannel> channel;
    UpiListenerService service;
};

Listener& listener() {
    static Listener l;  // made once (after the application), kept for the run
    return l;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ensureApp();
    listener();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    const QVariant args = doc.isNull() ? QVariant(QString::fromUtf8(bytes)) : doc.toVariant();
    Listener& l = listener();
    l.channel->deliver(args);
    fuzz::check(l.service.recentPayments().size() <= UpiListenerService::kMaxRecent, "the history stays short",
                QString::fromUtf8(bytes));
    return 0;
}
