#pragma once

#include <QImage>
#include <QString>

namespace tijorix {

// QR codes of payment requests: black modules on white, error correction
// level medium, a quiet zone of four modules, each module a whole number of
// pixels so scanners see sharp edges.
class UpiQr {
public:
    static constexpr int kQuietZone = 4;

    // The code as an image with `scale` pixels per module. A null image when
    // the text does not fit in a QR code or the scale is below 1.
    static QImage render(const QString& text, int scale = 8);
    // The largest whole scale whose image fits in `maxPixels` (at least 1).
    static QImage renderToFit(const QString& text, int maxPixels);
    // Modules per side of the code for the text, quiet zone included; 0 when
    // it does not fit.
    static int sizeInModules(const QString& text);
    // Writes the image as PNG. False (with the reason in error) when the text
    // does not fit or the file cannot be written.
    static bool savePng(const QString& text, const QString& path, int scale = 8, QString* error = nullptr);
};

}  // namespace tijorix
