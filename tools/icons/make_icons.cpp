// Draws the program's icons from assets/logo.svg: the PNGs of the Linux
// desktop in the hicolor sizes, and the Windows icon file with PNG images of
// 16 to 256 pixels in it. The results are kept in the repository; run this
// again when the logo changes:
//
//   build/tijorix_make_icons assets/logo.svg packaging/linux/icons runner/windows/tijorix.ico

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstdio>

namespace {

QImage render(QSvgRenderer& svg, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    return image;
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An ICO file: a header, one directory entry per image, then the images as
// PNG data (read by Windows Vista and later for every size).
QByteArray icoFile(const QList<QImage>& images) {
    QByteArray out;
    auto put16 = [&out](quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { put16(quint16(v & 0xffff)); put16(quint16(v >> 16)); };
    QList<QByteArray> data;
    for (const QImage& image : images) data << png(image);
    put16(0);
    put16(1);
    put16(quint16(images.size()));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        const int size = images[i].width();
        out.append(char(size >= 256 ? 0 : size)).append(char(size >= 256 ? 0 : size));
        out.append(char(0)).append(char(0));
        put16(1);
        put16(32);
        put32(quint32(data[i].size()));
        put32(offset);
        offset += quint32(data[i].size());
    }
    for (const QByteArray& d : data) out.append(d);
    return out;
}

bool write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: tijorix_make_icons LOGO.svg HICOLOR_DIR ICON.ico\n");
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const QString path = QStringLiteral("%1/%2x%2/apps/tijorix.png").arg(args[2]).arg(size);
        if (!write(path, png(render(svg, size)))) return 1;
    }
    QList<QImage> icoImages;
    for (int size : {16, 24, 32, 48, 64, 256}) icoImages << render(svg, size);
    return write(args[3], icoFile(icoImages)) ? 0 : 1;
}
