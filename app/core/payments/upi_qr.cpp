/*
 * Turns text into a QR code, draws it as an image and saves it as PNG. The public methods all
 * start from encode, whose empty result becomes a size of 0, a null image or false. Sizes count
 * the quiet zone on both sides.
 */
#include "payments/upi_qr.h"

#include "platform/private_files.h"

#include <QBuffer>

#include <QImageWriter>
#include <qrcodegen.hpp>

#include <optional>

namespace tijorix {

namespace {

// The library signals text that is too long by throwing; here that becomes an empty optional, so
// callers need no try block.
std::optional<qrcodegen::QrCode> encode(const QString& text) {
    try {
        const QByteArray utf8 = text.toUtf8();
        return qrcodegen::QrCode::encodeText(utf8.constData(), qrcodegen::QrCode::Ecc::MEDIUM);
    } catch (const std::exception&) {
        return std::nullopt;  // too long for any QR version
    }
}

// The smallest code has 21 modules, so with the quiet zone a side is 21 + 2 * 4 = 29 modules, or
// 232 pixels at scale 8. Its first module then starts at pixel 4 * 8 = 32. The scale must be at
// least 1.
QImage draw(const qrcodegen::QrCode& qr, int scale) {
    const int modules = qr.getSize() + 2 * UpiQr::kQuietZone;
    QImage img(modules * scale, modules * scale, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < qr.getSize(); ++y) {
        for (int x = 0; x < qr.getSize(); ++x) {
            if (!qr.getModule(x, y)) continue;
            const int px = (x + UpiQr::kQuietZone) * scale;
            const int py = (y + UpiQr::kQuietZone) * scale;
            for (int dy = 0; dy < scale; ++dy) {
                // Writing whole QRgb values into the line relies on the 32-bit format chosen
                // above.
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(py + dy));
                for (int dx = 0; dx < scale; ++dx) line[px + dx] = black;
            }
        }
    }
    return img;
}

}  // namespace

int UpiQr::sizeInModules(const QString& text) {
    const auto qr = encode(text);
    return qr ? qr->getSize() + 2 * kQuietZone : 0;
}

QImage UpiQr::render(const QString& text, int scale) {
    if (scale < 1) return {};
    const auto qr = encode(text);
    if (!qr) return {};
    return draw(*qr, scale);
}

QImage UpiQr::renderToFit(const QString& text, int maxPixels) {
    const auto qr = encode(text);
    if (!qr) return {};
    const int modules = qr->getSize() + 2 * kQuietZone;
    // Integer division rounds down: 29 modules in 300 pixels give scale 10 and a 290-pixel image.
    // In 20 pixels the division gives 0, which is raised to 1, so the image is then larger than
    // asked.
    return draw(*qr, std::max(1, maxPixels / modules));
}

bool UpiQr::savePng(const QString& text, const QString& path, int scale, QString* error) {
    const QImage img = render(text, scale);
    if (img.isNull()) {
        if (error) *error = QStringLiteral("the text is too long for a QR code");
        return false;
    }
    // Encoded in memory, then written in one piece and checked.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(img)) {
        if (error) *error = QStringLiteral("cannot write ") + path + QStringLiteral(": ") + writer.errorString();
        return false;
    }
    // Nothing has touched the target path up to here, so a failed encoding leaves an existing file
    // as it was.
    buffer.close();
    try {
        PrivateFiles::write(path, png);
    } catch (const FileWriteError& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

}  // namespace tijorix
