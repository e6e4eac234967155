#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace tijorix {

// Text recognition on this machine with Tesseract, for reading a receipt
// photo without a cloud key: English, and Hindi with English when its
// language data is installed (for bills printed in Devanagari; English
// alone reads printed English bills better and faster). The page is read as
// one block of text lines, which keeps a bill's columns on their row. Each
// call makes its own engine, so calls may run on any thread and at the same
// time.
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
    // Whether the Hindi data is installed too.
    static bool hindiAvailable();
    static QString english() { return QStringLiteral("eng"); }
    static QString hindiAndEnglish() { return QStringLiteral("hin+eng"); }
    // Reads the text of the picture (any format; read as grey levels) with
    // the given languages (Tesseract's names joined by '+').
    static Read readLines(const QImage& image, const QString& languages = english());
};

}  // namespace tijorix
