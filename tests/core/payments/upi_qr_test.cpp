/*
 * Checks the QR codes for UPI payments from three sides: what a separate scanner program reads
 * back, how the modules lie on the pixels, and what happens when no image or file can be made. The
 * first test goes through a saved PNG, the second looks at rendered images in memory. Both rely on
 * modules being a whole number of pixels wide.
 */
#include "payments/upi_qr.h"

#include "payments/upi_listener_service.h"
#include "support/qr_decode.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

using testing::decodeWithZbar;

TEST(UpiQr, ScannersReadBackThePaymentRequestExactly) {
    // Only this test needs the outside program, so the others still run where it is missing.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) GTEST_SKIP() << "zbarimg not installed";
    QTemporaryDir dir;
    // The first payload has "&" and "#" in its texts and the second a Devanagari name, so lost
    // escaping or a wrong character encoding would change what is read back.
    const QString payloads[] = {
        UpiListenerService::generateUpiQrPayload(QStringLiteral("Ram Kirana & Sons #1"), QStringLiteral("ram@okaxis"),
                                                 QStringLiteral("POS1773550800000"),
                                                 QStringLiteral("Bill #25-26/0007"), 1250.5),
        UpiListenerService::generateUpiQrPayload(QStringLiteral("राम किराना"), QStringLiteral("ram@ybl"),
                                                 QStringLiteral("POS1"), QStringLiteral("Tijorix POS Bill"), 1),
    };
    int i = 0;
    for (const QString& payload : payloads) {
        for (int scale : {2, 3, 8}) {
            // Payload number and scale are both in the name, so no image overwrites another.
            const QString path = dir.filePath(QStringLiteral("qr%1_%2.png").arg(i).arg(scale));
            QString error;
            ASSERT_TRUE(UpiQr::savePng(payload, path, scale, &error)) << error.toStdString();
            EXPECT_EQ(decodeWithZbar(path), payload) << "scale " << scale;
        }
        ++i;
    }
}

TEST(UpiQr, WholeModulesInsideAWhiteQuietZone) {
    const QString text = QStringLiteral("upi://pay?pa=ram@okaxis&pn=Ram&am=10.00&cu=INR&tn=x&tr=POS1");
    // The count includes the quiet zone on both sides, hence the lower bound below and an image
    // width of exactly modules times scale.
    const int modules = UpiQr::sizeInModules(text);
    ASSERT_GT(modules, 2 * UpiQr::kQuietZone);
    const QImage img = UpiQr::render(text, 5);
    ASSERT_EQ(img.size(), QSize(modules * 5, modules * 5));
    const int quiet = UpiQr::kQuietZone * 5;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (x < quiet || y < quiet || x >= img.width() - quiet || y >= img.height() - quiet) {
                ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(img.pixel(quiet, quiet), qRgb(0, 0, 0)) << "corner of the finder pattern";

    // The three checks together demand the largest whole scale that fits. With 41 modules, for
    // example, 5 pixels each give 205, which is above 240 - 41 = 199; 6 would give 246.
    const QImage fitted = UpiQr::renderToFit(text, 240);
    EXPECT_LE(fitted.width(), 240);
    EXPECT_EQ(fitted.width() % modules, 0);
    EXPECT_GT(fitted.width(), 240 - modules);
}

TEST(UpiQr, TextTooLongGivesNoImageAndNoFile) {
    QTemporaryDir dir;
    // Lower-case letters need byte mode, in which the largest QR symbol holds 2953 bytes.
    const QString huge(8000, QLatin1Char('x'));
    EXPECT_TRUE(UpiQr::render(huge).isNull());
    EXPECT_EQ(UpiQr::sizeInModules(huge), 0);
    QString error;
    EXPECT_FALSE(UpiQr::savePng(huge, dir.filePath(QStringLiteral("big.png")), 4, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("big.png"))));
    // Here the text is fine but the folder does not exist: savePng() has to report that and not
    // create it.
    EXPECT_FALSE(UpiQr::savePng(QStringLiteral("ok"), dir.filePath(QStringLiteral("no/such/dir/qr.png")), 4, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace tijorix
