#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace tijorix {

// Text recognition on this machine with Tesseract (English, and Hindi when
// its language data is installed), for reading a receipt photo without a
// cloud key. Each call makes its own engine, so calls may run on any thread
// and at the same time.
class TesseractOcr {
public:
    struct Read {
        QStringList lines;  // the recognised lines, trimmed, empty ones dropped
        QString error;      // for the owner, when nothing could be read
        bool ok() const { return error.isEmpty(); }
    };

    // True when the program was built with Tesseract and its English data is
    // installed; *why (when given) says what is missing otherwise.
    static bool available(QString* why = nullptr);
    // The languages the engine is started with ("eng+hin" or "eng"); empty
    // when none can be loaded.
    static QString languages();
    // Reads the text of the picture (any format; read as grey levels).
    static Read readLines(const QImage& image);
};

}  // namespace tijorix
