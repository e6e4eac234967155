/*
 * Turns a photo file into a picture small enough for text recognition, or into a message for the
 * owner. Loading checks file size, content and pixel count in that order, so the cheap tests run
 * before the costly decoding. The file's bytes are kept beside the picture, and the JPEG for
 * sending is taken from either one, depending on what loading recorded.
 */
#include "receipts/receipt_image.h"

#include "foundation/log.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <cmath>

namespace tijorix {

namespace {

QString megapixels(qint64 pixels) {
    return QString::number(std::round(static_cast<double>(pixels) / 1'000'000.0), 'f', 0) + QStringLiteral(" MP");
}

// The size with at most `pixels` pixels and the same shape.
QSize fitInto(QSize size, qint64 pixels) {
    // Both sides shrink by the square root of the pixel ratio: 8000 x 6000 is 48 million, so for
    // 12 million the factor is 0.5 and the result 4000 x 3000. A side that would be cut to 0
    // becomes 1.
    const double total = static_cast<double>(size.width()) * size.height();
    if (total <= static_cast<double>(pixels)) return size;
    const double f = std::sqrt(static_cast<double>(pixels) / total);
    return QSize(std::max(1, static_cast<int>(size.width() * f)), std::max(1, static_cast<int>(size.height() * f)));
}

}  // namespace

ReceiptImage ReceiptImage::load(const QString& path) {
    ReceiptImage out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        debugLog(QStringLiteral("Receipt image open error: ") + file.errorString());
        out.error = QStringLiteral("File khul nahi payi (") + QFileInfo(path).fileName() +
                    QStringLiteral("). Dusri photo chunein.");
        return out;
    }
    if (file.size() > kMaxFileBytes) {
        out.error = QStringLiteral("File bahut badi hai (") + QString::number(file.size() / (1024 * 1024)) +
                    QStringLiteral(" MB). 60 MB se chhoti photo chunein.");
        return out;
    }
    out.bytes = file.readAll();
    file.close();

    // The reader works on out.bytes through this buffer, so the bytes must stay unchanged until
    // read() is done.
    QBuffer buffer(&out.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);  // a phone photo taken sideways stands upright
    if (!reader.canRead()) {
        out.error = QStringLiteral("Yeh file photo nahi hai. Bill ki JPG ya PNG photo chunein.");
        return out;
    }
    out.format = reader.format();
    const QSize size = reader.size();
    // The size comes without decoding the picture. A format that does not tell it gives 0 here,
    // passes both limits and is measured after decoding instead.
    const qint64 pixels = size.isValid() ? static_cast<qint64>(size.width()) * size.height() : 0;
    if (pixels > kWorkPixels) {
        // JPEG is read at a smaller size by its decoder itself; other
        // formats would be decoded whole first.
        if (out.format == "jpeg" && reader.supportsOption(QImageIOHandler::ScaledSize)) {
            reader.setScaledSize(fitInto(size, kWorkPixels));
        } else if (pixels > kMaxFullPixels) {
            // Other formats between the two limits go on: a PNG of 5000 x 4000 (20 million) is
            // decoded whole and then scaled to 3872 x 3098 below.
            out.error = QStringLiteral("Photo bahut badi hai (") + megapixels(pixels) +
                        QStringLiteral("). Isse chhota karke (25 MP tak) ya JPG photo chunein.");
            return out;
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        debugLog(QStringLiteral("Receipt image read error: ") + reader.errorString());
        out.error = QStringLiteral("Photo poori padhi nahi ja saki (file kharab lagti hai). Dusri photo chunein.");
        return out;
    }
    if (static_cast<qint64>(image.width()) * image.height() > kWorkPixels)
        image = image.scaled(fitInto(image.size(), kWorkPixels), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Tests the size of the original, as the picture itself has already been shrunk here.
    if (pixels > kWorkPixels) {
        out.downscaled = true;
        out.note = QStringLiteral("Photo badi thi (") + megapixels(pixels) +
                   QStringLiteral("), chhoti karke padhi gayi.");
    }
    out.image = std::move(image);
    return out;
}

QByteArray ReceiptImage::jpegBytes() const {
    // Sending the original avoids a second lossy encoding. A shrunk photo has to be encoded again,
    // since bytes still holds the full-size file.
    if (format == "jpeg" && !downscaled) return bytes;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(85);
    if (!writer.write(image)) {
        debugLog(QStringLiteral("Receipt image encode error: ") + writer.errorString());
        // Callers must take empty bytes as a failed encoding; the cloud scan turns them into an
        // error for the owner.
        return {};
    }
    return jpeg;
}

}  // namespace tijorix
