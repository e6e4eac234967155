#pragma once

#include "receipts/receipt_parser.h"
#include "receipts/receipt_result.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;

namespace tijorix {

struct AiReply;

// The outcome of reading one receipt photo.
struct ReceiptScan {
    enum class Source { cloud, offline };
    std::optional<ReceiptResult> result;  // none when nothing could be read
    QString error;                        // for the owner, when there is no result
    QString note;                         // for the owner beside a result (a photo made smaller)
    QImage preview;                       // the photo, at most kPreviewWidth wide; null when unreadable
    Source source = Source::offline;
};

// Reads a receipt photo into a ReceiptResult: with a cloud AI key by the
// vision model (request built by AiService::readReceipt), without one by
// Tesseract on this machine; when the cloud fails (no internet, a refused
// key, a bad answer), by Tesseract as well, kept when it finds a total, with
// a note saying why the cloud did not read it. Decoding the photo and the offline recognition
// run on Qt Concurrent's pool; the result comes back on the thread of
// `context` (the GUI thread), and never when `context` is gone by then.
class ReceiptOcr {
public:
    using Done = std::function<void(const ReceiptScan&)>;
    static constexpr int kPreviewWidth = 1200;

    static void scan(const QString& file, QObject* context, Done done);
    // The cloud path alone (also when no key is set: then an error).
    static void _scanWithCloudVision(const QString& file, QObject* context, Done done);
    // The offline path alone.
    static void scanOffline(const QString& file, QObject* context, Done done);

    static ReceiptResult parseLines(const QStringList& lines) { return ReceiptParser::parseLines(lines); }
    // The model's or the engine's text as lines: split at line feeds,
    // trimmed, empty ones dropped.
    static QStringList linesOf(const QString& text);

    // Shown when neither the cloud nor the offline reader can be used.
    static QString noScannerNotice();
    // What a failed cloud reply means for the owner.
    static QString cloudErrorText(const AiReply& reply);
};

}  // namespace tijorix
