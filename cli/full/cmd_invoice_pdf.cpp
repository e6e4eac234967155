#include "billing_commands.h"

#include "db/db_service.h"
#include "billing/invoice_document.h"

#include <QFileInfo>

namespace tijorix::cli {

// invoice pdf ID [--out FILE]: the A4 invoice document of a stored invoice,
// in the documents folder of the data folder unless --out names the file.
CommandResult invoicePdf(AppServices& services, const QStringList& raw) {
    const Args a = parseArgs(raw, {"--out"}, QStringLiteral("invoice"));
    expectPositional(a, 1, QStringLiteral("invoice"));
    const QString id = a.positional.at(0);
    const auto out = a.optional("--out");
    if (a.has("--out") && !out) throw UsageError(QStringLiteral("--out needs a file name"), commandHelp("invoice"));

    Session s(services);
    const Business& biz = s.business();
    const auto invoice = services.db().getInvoice(id);
    if (!invoice || invoice->businessId != biz.id) throw Failure(QStringLiteral("no invoice with id ") + id);
    const InvoiceDocument doc(biz, *invoice, services.db().getInvoiceItems(id));

    QString path;
    try {
        if (out) {
            path = doc.writeTo(QFileInfo(*out).absoluteFilePath());
        } else {
            path = doc.writeToDocuments();
        }
    } catch (const DocumentError& e) {
        throw Failure(e.message());
    }
    OrderedJson o = OrderedJson::object();
    o.set("path", path);
    o.set("invoice_no", invoice->invoiceNo);
    return o;
}

}  // namespace tijorix::cli
