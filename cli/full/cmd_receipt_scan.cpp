/*
 * Turns a shop receipt into structured JSON, from a text file (parse) or from an image (scan).
 * Both check the file first and share resultJson for the fields. Parse runs at once on the text's
 * lines, while scan loads the API settings, starts an asynchronous read and waits for it in a
 * local event loop, then adds which reader answered and its note.
 */
#include "billing_commands.h"

#include "receipts/receipt_ocr.h"
#include "settings/api_config.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

namespace tijorix::cli {

namespace {

// A value that was not found becomes null, so it cannot be mistaken for a real 0.
OrderedJson optionalNumber(const std::optional<double>& v) { return v ? OrderedJson(*v) : OrderedJson(); }
OrderedJson optionalText(const std::optional<QString>& v) { return v ? OrderedJson(*v) : OrderedJson(); }

OrderedJson resultJson(const ReceiptResult& r) {
    OrderedJson o = OrderedJson::object();
    o.set("total", r.total);
    o.set("subtotal", optionalNumber(r.subtotal));
    o.set("tax_total", optionalNumber(r.taxTotal));
    o.set("store_name", r.storeName);
    o.set("gstin", optionalText(r.gstin));
    o.set("bill_number", optionalText(r.billNumber));
    o.set("date", optionalText(r.date));
    OrderedJson items = OrderedJson::array();
    for (const ReceiptLineItem& i : r.items) {
        OrderedJson item = OrderedJson::object();
        item.set("name", i.name);
        item.set("quantity", i.quantity);
        item.set("amount", i.amount);
        items.append(item);
    }
    o.set("items", items);
    o.set("raw_text", r.rawText);
    return o;
}

// Reads positional 0 without a check, so call it only after expectPositional has confirmed that
// one word is there.
QString existingFile(const Args& a, const QString& cmd) {
    const QString path = a.positional.at(0);
    const QFileInfo info(path);
    if (!info.exists()) throw Failure(QStringLiteral("no such file: ") + path);
    // A folder passes exists(), so it needs its own test and gets its own message.
    if (!info.isFile()) throw Failure(QStringLiteral("not a file: ") + path);
    return path;
}

}  // namespace

CommandResult receiptCommand(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("receipt");
    const QString sub = raw.value(0);
    if (sub != QLatin1String("parse") && sub != QLatin1String("scan"))
        throw UsageError(QStringLiteral("expected: receipt parse FILE.txt | receipt scan IMAGE"), commandHelp(cmd));
    const Args a = parseArgs(raw.mid(1), {}, cmd);
    expectPositional(a, 1, cmd);
    const QString path = existingFile(a, cmd);

    // This branch returns before the API settings are loaded, so parsing a text file does not
    // depend on them.
    if (sub == QLatin1String("parse")) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw Failure(QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString());
        const QString text = QString::fromUtf8(file.readAll());
        return resultJson(ReceiptOcr::parseLines(ReceiptOcr::linesOf(text)));
    }

    services.apiConfig().init();  // the AI key, if one is configured
    std::optional<ReceiptScan> scan;
    QObject context;
    QEventLoop loop;
    // The cloud call has its own time limit and the offline reader always
    // ends, so the loop always ends.
    ReceiptOcr::scan(path, &context, [&](const ReceiptScan& s) {
        scan = s;
        loop.quit();
    });
    // A scan that finished during the call has filled the variable already, and entering the loop
    // then would wait for a callback that is over.
    if (!scan) loop.exec();
    // An empty result marks a failed scan and error says why; past this line result may be
    // dereferenced.
    if (!scan->result) throw Failure(scan->error);
    OrderedJson o = OrderedJson::object();
    o.set("source", scan->source == ReceiptScan::Source::cloud ? "cloud" : "offline");
    o.set("note", scan->note.isEmpty() ? OrderedJson() : OrderedJson(scan->note));
    o.set("result", resultJson(*scan->result));
    return o;
}

}  // namespace tijorix::cli
