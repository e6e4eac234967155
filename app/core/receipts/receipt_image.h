#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tijorix {

// A receipt photo read from a file for text recognition, with the checks that
// keep a wrong or huge file from stopping the scan: a file that is not an
// image is refused by its content (whatever its name says), and a very large
// photo is read at a smaller size when its format allows that (JPEG) and
// refused otherwise, so that memory stays bounded.
struct ReceiptImage {
    QImage image;       // the picture, at most kWorkPixels; null on error
    QByteArray format;  // "jpeg", "png", ... as read from the content
    QByteArray bytes;   // the file as read (the original, for sending on)
    QString error;      // for the owner, when the file cannot be used
    QString note;       // for the owner, when the photo was made smaller
    bool downscaled = false;

    bool ok() const { return error.isEmpty(); }

    // A photo above this many pixels is made smaller before it is read.
    static constexpr qint64 kWorkPixels = 12'000'000;
    // Above this, a format that cannot be read at a smaller size is refused
    // (reading it whole would take several hundred megabytes).
    static constexpr qint64 kMaxFullPixels = 25'000'000;
    // Files larger than this are refused before they are read.
    static constexpr qint64 kMaxFileBytes = 60 * 1024 * 1024;

    static ReceiptImage load(const QString& path);
    // JPEG bytes of the picture for the cloud reader: the file itself when it
    // is a JPEG used as it is, else the picture encoded again.
    QByteArray jpegBytes() const;
};

}  // namespace tijorix
