/*
 * Renders a stored invoice as a thermal receipt, either as plain text or as ESC/POS printer bytes,
 * for 58 or 80 paper. The options are all checked before the Session is opened. The bytes then go
 * straight to the caller, or to a file when --out is given, in which case the result is JSON with
 * the path and size.
 */
#include "billing_commands.h"

#include "db/db_service.h"
#include "devices/thermal_printer_service.h"
#include "platform/private_files.h"

#include <QFileInfo>

namespace tijorix::cli {

CommandResult invoiceReceipt(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("invoice");
    const Args a = parseArgs(raw, {"--paper", "--format", "--out"}, cmd);
    expectPositional(a, 1, cmd);
    const QString id = a.positional.at(0).trimmed();
    const QString paper = required(a, QStringLiteral("--paper"), cmd);
    if (paper != QLatin1String("58") && paper != QLatin1String("80"))
        throw UsageError(QStringLiteral("--paper must be 58 or 80, not \"") + paper + QLatin1Char('"'), commandHelp(cmd));
    const QString format = required(a, QStringLiteral("--format"), cmd);
    if (format != QLatin1String("text") && format != QLatin1String("escpos"))
        throw UsageError(QStringLiteral("--format must be text or escpos, not \"") + format + QLatin1Char('"'),
                         commandHelp(cmd));
    const std::optional<QString> out = a.optional(QStringLiteral("--out"));
    // has() without a value means that --out stood there with no file name; without this test it
    // would look like an absent option and the receipt would go to the output.
    if (a.has(QStringLiteral("--out")) && !out) throw UsageError(QStringLiteral("--out needs a file name"), commandHelp(cmd));

    Session s(services);
    const Business& biz = s.business();
    const std::optional<Invoice> inv = id.isEmpty() ? std::nullopt : services.db().getInvoice(id);
    // An invoice that belongs to another shop gets the same message as one that does not exist.
    if (!inv || inv->businessId != biz.id) throw Failure(QStringLiteral("no invoice with id ") + id);

    const bool is80 = paper == QLatin1String("80");
    const QByteArray bytes = format == QLatin1String("escpos")
                                 ? ThermalPrinterService::generateEscPosBytes(biz, *inv, is80)
                                 : ThermalPrinterService::formatThermalReceipt(biz, *inv, is80).toUtf8();
    // Returned as raw bytes and not as JSON, since escpos output holds control codes that must
    // reach the printer unchanged.
    if (!out) return CommandResult::bytes(bytes);

    try {
        PrivateFiles::write(*out, bytes);
    } catch (const FileWriteError& e) {
        throw Failure(QString::fromUtf8(e.what()));
    }
    OrderedJson o = OrderedJson::object();
    o.set("path", QFileInfo(*out).absoluteFilePath());
    o.set("bytes", static_cast<qint64>(bytes.size()));
    return o;
}

}  // namespace tijorix::cli
