/*
 * Renders the receipt scanner to PNG files after it has read a bill, by one of two routes. A
 * receipt image is drawn once and saved to disk; then for each theme and size one new screen scans
 * that file and another loads a ready-made sample. Two themes, two sizes and two routes make eight
 * pictures.
 */
#include "grab_dir.h"
#include "screen_test.h"
#include "ai/receipt_scan_screen.h"
#include "receipts/receipt_samples.h"
#include "support/fake_http_server.h"
#include "support/receipt_render.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

// Pictures of the receipt scanner for a person to look at: a sample bill
// read, and a rendered photo read by the offline OCR, in both themes, wide
// and narrow.
class ReceiptGrab : public ui::testing::ScreenTest {};

TEST_F(ReceiptGrab, LightAndDarkWideAndNarrow) {
    const QString dir = grab::dir();
    ensureBusiness(QStringLiteral("Sharma Kirana & General Store"));
    // Kept in the test's own folder, not in the picture folder, as it is input to the scan and not
    // a result. It must be saved before the first scanFile().
    const QString photo = env.dir() + QStringLiteral("/bill.png");
    renderReceipt(receiptsamples::kiranaBill(), {2.0, 600, 3}).save(photo);

    for (bool dark : {false, true}) {
        theme.toggleTheme(dark);
        for (const QSize& size : {QSize(1280, 1400), QSize(420, 1600)}) {
            for (bool fromPhoto : {false, true}) {
                const QString tag = QStringLiteral("%1_%2_%3")
                                        .arg(fromPhoto ? "photo" : "sample", dark ? "dark" : "light")
                                        .arg(size.width());
                QWidget window;
                auto* host = new QVBoxLayout(&window);
                host->setContentsMargins(0, 0, 0, 0);
                auto* screen = new ui::ReceiptScanScreen(ctx);
                host->addWidget(screen);
                ui::AppTheme::apply(*qApp, dark);
                ui::AppTheme::applyTo(&window, dark);
                ui::testing::showAt(window, size.width(), size.height());
                if (fromPhoto) {
                    screen->scanFile(photo);
                    // The scan can go on after scanFile() returns, so the grab waits until the
                    // screen is no longer busy. It passes a limit of its own, 60000, to the wait.
                    waitUntil([&] { return !screen->isBusy(); }, 60000);
                } else {
                    screen->loadSampleBill(receiptsamples::wholesaleBill());
                }
                // Shown again now that the bill has been read, so the grab is taken at the
                // intended size with the result in place.
                ui::testing::showAt(window, size.width(), size.height());
                window.grab().save(dir + QStringLiteral("/receipt_") + tag + QStringLiteral(".png"));
            }
        }
    }
}

}  // namespace
}  // namespace tijorix::testing
