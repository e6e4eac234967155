/*
 * Reads a photo of a bill into a parsed result, through the cloud model or the Tesseract engine on
 * this machine. Both paths decode the photo on a worker, carry what it yields to the asking thread
 * in one value, parse the text lines there and hand the outcome to the caller's callback. A cloud
 * reply without usable text starts the offline path as a second attempt, whose result counts only
 * when it has a total. Errors travel as text inside the values passed on, and an empty text means
 * success.
 */
#include "receipts/receipt_ocr.h"

#include "ai/ai_service.h"
#include "foundation/log.h"
#include "platform/background_task.h"
#include "receipts/receipt_image.h"
#include "receipts/tesseract_ocr.h"
#include "services/app_services.h"
#include "settings/api_config.h"

#include <QPointer>

namespace tijorix {

namespace {

// What a worker hands back: the picture's JPEG for the cloud, or the lines
// the offline engine read.
struct Prepared {
    // When this is set, the receiving callback uses neither the lines nor the JPEG.
    QString error;
    QString note;
    QByteArray jpeg;
    QStringList lines;
    QImage preview;
};

QImage previewOf(const QImage& image) {
    // The height follows the width, so 3000 x 4000 becomes 1200 x 1600; a narrower photo is never
    // enlarged.
    if (image.width() <= ReceiptOcr::kPreviewWidth) return image;
    return image.scaledToWidth(ReceiptOcr::kPreviewWidth, Qt::SmoothTransformation);
}

// The photo decoded (on the worker), with its note and preview in `p`, or
// the reason it cannot be read in p.error.
ReceiptImage loadPhoto(const QString& file, Prepared& p) {
    ReceiptImage img = ReceiptImage::load(file);
    if (!img.ok()) {
        p.error = img.error;
        return img;
    }
    // Reached only with a decoded picture; after an error the preview stays null.
    p.note = img.note;
    p.preview = previewOf(img.image);
    return img;
}

ReceiptScan failure(const QString& error, ReceiptScan::Source source) {
    ReceiptScan s;
    // The result stays empty, which tells this outcome from a scan that read something.
    s.error = error;
    s.source = source;
    return s;
}

}  // namespace

QString ReceiptOcr::noScannerNotice() {
    return QStringLiteral(
        "Windows par on-device camera ML Kit scanner available nahi hai. Settings me Groq API key daal kar Cloud "
        "Vision scan karein, ya niche diye gaye sample bill / manual entry ka upyog karein.");
}

QStringList ReceiptOcr::linesOf(const QString& text) {
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // trimmed() also takes off the carriage return of a CR LF line end, so a bill with such
        // ends gives the same lines as one with plain line feeds.
        const QString t = line.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

QString ReceiptOcr::cloudErrorText(const AiReply& reply) {
    switch (reply.outcome) {
    case AiReply::Outcome::ok:
        // The request itself worked, but linesOf found nothing in the answer; the cloud scan asks
        // for an error text in that case too.
        return QStringLiteral("Cloud AI ko bill me koi text nahi mila. Saaf photo lein ya amount khud daalein.");
    case AiReply::Outcome::noKey:
        return noScannerNotice();
    case AiReply::Outcome::httpError:
        if (reply.status == 401 || reply.status == 403)
            return QStringLiteral("Groq API key sahi nahi hai (HTTP ") + QString::number(reply.status) +
                   QStringLiteral("). Settings me key check karein.");
        if (reply.status == 429)
            return QStringLiteral("Cloud AI ki limit poori ho gayi (HTTP 429). Thodi der baad dobara scan karein.");
        if (reply.status >= 500)
            return QStringLiteral("Cloud AI server me dikkat hai (HTTP ") + QString::number(reply.status) +
                   QStringLiteral("). Thodi der baad dobara scan karein.");
        // What is left, such as 400 or 404, is shown with its number.
        return QStringLiteral("Cloud AI ne scan nahi kiya (HTTP ") + QString::number(reply.status) +
               QStringLiteral(").");
    case AiReply::Outcome::failed:
        break;
    }
    // From here the start of the error text tells the cases apart, so these prefixes must stay the
    // same as the wording that arrives in reply.error. The limit is in milliseconds: 45000 would
    // show as 45 seconds.
    if (reply.error.startsWith(QLatin1String("no answer within")))
        return QStringLiteral("Cloud AI ne ") + QString::number(AiService::timeLimits().receiptMs / 1000) +
               QStringLiteral(" second me jawab nahi diya. Internet check karke dobara scan karein.");
    if (reply.error.startsWith(QLatin1String("answer is not JSON")))
        return QStringLiteral("Cloud AI ka jawab samajh nahi aaya. Dobara scan karein.");
    if (reply.error.startsWith(QLatin1String("answer has no")))
        return QStringLiteral("Cloud AI ke jawab me bill ka text nahi tha. Dobara scan karein.");
    // No status, an error and no body together mean that no HTTP answer came. This broad test
    // follows the prefix tests so that an error they know keeps its more exact text.
    if (reply.status == 0 && !reply.error.isEmpty() && reply.body.isEmpty())
        return QStringLiteral("Cloud AI se connect nahi ho paya. Internet check karke dobara scan karein.");
    return QStringLiteral("Cloud scan nahi ho paya. Dobara scan karein.");
}

void ReceiptOcr::scan(const QString& file, QObject* context, Done done) {
    // Only the presence of a key decides here; whether it works shows in the reply, which
    // _scanWithCloudVision deals with.
    if (AppServices::current().apiConfig().hasGroqKey()) {
        _scanWithCloudVision(file, context, std::move(done));
        return;
    }
    scanOffline(file, context, std::move(done));
}

void ReceiptOcr::scanOffline(const QString& file, QObject* context, Done done) {
    runInBackground<Prepared>(
        context,
        [file]() -> Prepared {
            // Runs on a pool thread, so it works with its own copy of the file name and returns
            // plain data, leaving context and done alone.
            Prepared p;
            const ReceiptImage img = loadPhoto(file, p);
            if (!img.ok()) return p;
            QString why;
            // Asked after loading, so a broken photo is reported as such, and the preview is
            // already there when only the engine is missing.
            if (!TesseractOcr::available(&why)) {
                debugLog(QStringLiteral("Offline OCR error: ") + why);
                p.error = noScannerNotice();
                return p;
            }
            TesseractOcr::Read read = TesseractOcr::readLines(img.image);
            // A bill printed in Devanagari reads as little or nothing in
            // English: then once more with the Hindi data, kept when it
            // finds a total.
            if ((!read.ok() || ReceiptParser::parseLines(read.lines).total <= 0) && TesseractOcr::hindiAvailable()) {
                TesseractOcr::Read hindi = TesseractOcr::readLines(img.image, TesseractOcr::hindiAndEnglish());
                // The Hindi reading replaces a failed English one whatever it found, but a
                // successful English one only when it has a total itself. Two readings without a
                // total thus leave the English lines in place.
                if (hindi.ok() && (!read.ok() || ReceiptParser::parseLines(hindi.lines).total > 0)) read = std::move(hindi);
            }
            // When both readings fail, this is the error of the English one.
            if (!read.ok()) p.error = read.error;
            p.lines = read.lines;
            return p;
        },
        [done = std::move(done)](Prepared p) {
            if (!p.error.isEmpty()) {
                ReceiptScan s = failure(p.error, ReceiptScan::Source::offline);
                s.preview = p.preview;
                done(s);
                return;
            }
            ReceiptScan s;
            s.source = ReceiptScan::Source::offline;
            s.note = p.note;
            s.preview = p.preview;
            // A result is set even when no total was found, as parseLines then reports 0; callers
            // that need a total must test it.
            s.result = parseLines(p.lines);
            done(s);
        });
}

void ReceiptOcr::_scanWithCloudVision(const QString& file, QObject* context, Done done) {
    runInBackground<Prepared>(
        context,
        [file]() -> Prepared {
            Prepared p;
            const ReceiptImage img = loadPhoto(file, p);
            if (!img.ok()) return p;
            // Encoding a large picture takes time, so it happens on the worker too.
            p.jpeg = img.jpegBytes();
            if (p.jpeg.isEmpty()) p.error = QStringLiteral("Photo bhejne layak nahi ban payi. Dusri photo chunein.");
            return p;
        },
        [file, context = QPointer<QObject>(context), done = std::move(done)](Prepared p) {
            // A photo that cannot be loaded is not tried offline, as that path loads it the same
            // way.
            if (!p.error.isEmpty()) {
                done(failure(p.error, ReceiptScan::Source::cloud));
                return;
            }
            // The reply comes later, so the lambda holds copies and a QPointer, which turns null
            // when the object is destroyed.
            AiService().readReceipt(p.jpeg, [file, context, done, note = p.note, preview = p.preview](const AiReply& reply) {
                if (!context) return;  // the screen that asked is gone
                const QStringList lines =
                    reply.outcome == AiReply::Outcome::ok ? linesOf(reply.text.value_or(QString())) : QStringList();
                // Covers a failed request as well as an answer of nothing but blank lines.
                if (lines.isEmpty()) {
                    QString detail = reply.error;
                    if (detail.isEmpty() && reply.outcome == AiReply::Outcome::httpError)
                        detail = QStringLiteral("HTTP ") + QString::number(reply.status);
                    if (detail.isEmpty()) detail = QStringLiteral("no text in the answer");
                    debugLog(QStringLiteral("Cloud vision OCR error: ") + detail);
                    const QString cloudError = cloudErrorText(reply);
                    // Ends the scan with the cloud's error. It holds copies because it may run
                    // after this callback has returned, once the offline reading is over.
                    auto cloudFailed = [done, cloudError, preview] {
                        ReceiptScan s = failure(cloudError, ReceiptScan::Source::cloud);
                        s.preview = preview;
                        done(s);
                    };
                    // Without the engine the offline path could only fail, after decoding the
                    // photo once more, and the outcome would be the same cloud error.
                    if (!TesseractOcr::available()) {
                        cloudFailed();
                        return;
                    }
                    // The cloud could not read it (no internet, a refused
                    // key, a busy server): the photo is read here instead,
                    // and kept only when that finds a total; the note says
                    // what happened to the cloud scan.
                    scanOffline(file, context.data(), [done, cloudError, cloudFailed](ReceiptScan offline) {
                        // A failed offline scan has no result, and one that found no total has 0;
                        // in both cases the cloud's error is the one reported.
                        if (!offline.result || !(offline.result->total > 0)) {
                            cloudFailed();
                            return;
                        }
                        QString n = cloudError + QStringLiteral(" Is baar photo offline padh li gayi — amount check "
                                                                "kar lein.");
                        // The offline path loads the file again and makes its own note about a
                        // shrunk photo, so that note is joined after the cloud's reason.
                        if (!offline.note.isEmpty()) n += QLatin1Char(' ') + offline.note;
                        offline.note = n;
                        done(offline);
                    });
                    return;
                }
                ReceiptScan s;
                s.source = ReceiptScan::Source::cloud;
                s.note = note;
                s.preview = preview;
                s.result = parseLines(lines);
                done(s);
            });
        });
}

}  // namespace tijorix
