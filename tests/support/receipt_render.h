#pragma once

// Draws a shop bill into a picture the way a scanner at 300 dpi would see
// it: black monospaced text on white A6 paper, optionally turned by a few
// degrees and sprinkled with specks. Header-only, so that the benchmarks can
// use it without the test support library.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringList>

namespace tijorix::testing {

struct ReceiptRenderOptions {
    double degrees = 0;   // turned clockwise by this much
    int specks = 0;       // random dark dots over the page
    quint32 seed = 7;     // the specks' places, the same on every run
};

// A6 at 300 dpi: 105 x 148 mm.
inline QImage renderReceipt(const QStringList& lines, const ReceiptRenderOptions& o = {}) {
    QImage page(1240, 1748, QImage::Format_Grayscale8);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(page.width() / 2.0, page.height() / 2.0);
        p.rotate(o.degrees);
        p.translate(-page.width() / 2.0, -page.height() / 2.0);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setStyleHint(QFont::TypeWriter);
        font.setPixelSize(34);  // about 8 pt at 300 dpi
        p.setFont(font);
        p.setPen(Qt::black);
        const int lineHeight = 52;
        int y = 120;
        for (const QString& line : lines) {
            p.drawText(80, y, line);
            y += lineHeight;
        }
    }
    if (o.specks > 0) {
        QRandomGenerator rng(o.seed);
        for (int i = 0; i < o.specks; ++i) {
            const int x = rng.bounded(page.width() - 3);
            const int y = rng.bounded(page.height() - 3);
            const int size = 1 + rng.bounded(3);
            for (int dy = 0; dy < size; ++dy)
                for (int dx = 0; dx < size; ++dx) page.scanLine(y + dy)[x + dx] = static_cast<uchar>(rng.bounded(90));
        }
    }
    return page;
}

}  // namespace tijorix::testing
