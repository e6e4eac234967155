/*
 * Builds a UPI payment request to the shop's own UPI id and, for "upi qr", also writes it as a
 * PNG. Arguments are checked first, then the session supplies the shop's name and id, and the
 * payload text is printed in both cases.
 */
#include "billing_commands.h"

#include "platform/clock.h"
#include "platform/platform.h"
#include "payments/upi_listener_service.h"
#include "payments/upi_qr.h"
#include "foundation/money.h"

#include <QFileInfo>

namespace tijorix::cli {

CommandResult upiCommand(AppServices& services, const QStringList& raw) {
    const QString sub = raw.value(0);
    const bool qr = sub == QLatin1String("qr");
    if (!qr && sub != QLatin1String("payload"))
        throw UsageError(QStringLiteral("expected: upi payload|qr"), commandHelp(QStringLiteral("upi")));
    QStringList allowed{QStringLiteral("--amount"), QStringLiteral("--name"), QStringLiteral("--note"),
                        QStringLiteral("--ref")};
    // Only qr writes a file, so --out is not in the list for payload.
    if (qr) allowed << QStringLiteral("--out");
    const Args a = parseArgs(raw.mid(1), allowed, QStringLiteral("upi"));
    expectPositional(a, 0, QStringLiteral("upi"));

    const QString amountText = required(a, QStringLiteral("--amount"), QStringLiteral("upi"));
    // The test below is written as !(x > 0) so that a NaN result is refused along with zero and
    // negative ones.
    const double amount = parseNumber(amountText, QStringLiteral("--amount"));
    // The request carries paise; anything that rounds to nothing asks for no money.
    if (!(money::roundPaise(amount) > 0))
        throw Failure(QStringLiteral("--amount must be more than 0 (at least 0.01), not \"") + amountText +
                      QLatin1Char('"'));
    const QString out = qr ? required(a, QStringLiteral("--out"), QStringLiteral("upi")) : QString();

    Session s(services);
    const Business& biz = s.business();
    // A missing id and one made of blanks are treated alike.
    const QString upiId = biz.upiId.value_or(QString()).trimmed();
    if (upiId.isEmpty()) throw Failure(QStringLiteral("set the shop's UPI id first: business set --upi ID"));

    const QString name = a.value(QStringLiteral("--name"), biz.name);
    const QString note = a.value(QStringLiteral("--note"), QStringLiteral("Tijorix POS Bill"));
    // The default reference is "POS" and the clock's milliseconds, such as POS1700000000000, so
    // bills made at different moments get different references.
    const QString ref = a.value(QStringLiteral("--ref"),
                                QStringLiteral("POS") + QString::number(Platform::clock().now().millis()));
    const QString payload = UpiListenerService::generateUpiQrPayload(name, upiId, ref, note, amount);

    OrderedJson o = OrderedJson::object();
    if (qr) {
        QString error;
        // Saved before the path is set, so a failed write never reports a file.
        if (!UpiQr::savePng(payload, out, 8, &error)) throw Failure(error);
        o.set("path", QFileInfo(out).absoluteFilePath());
    }
    o.set("payload", payload);
    return o;
}

}  // namespace tijorix::cli
