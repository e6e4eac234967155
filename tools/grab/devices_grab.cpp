/*
 * Renders the soundbox and printer screen, the receipt preview opened from it, and the HSN screen
 * to PNG files. One shop with two simulated payments serves all the pictures. The first loop swaps
 * the printer channel between none and a stub with two printers, and builds a new screen after
 * each swap; the second loop runs an HSN search and waits for it to end before grabbing. Screens
 * sit in a short-lived host window, which owns them through its layout.
 */
#include "grab_dir.h"
#include "app/app_context.h"
#include "settings/api_config.h"
#include "platform/platform.h"
#include "devices/receipt_preview_dialog.h"
#include "billing/smart_hsn_screen.h"
#include "devices/soundbox_printer_screen.h"
#include "sectors/sector_service.h"
#include "devices/soundbox_service.h"
#include "devices/thermal_printer_service.h"
#include "payments/upi_listener_service.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "support/fake_http_server.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

// A bridge with two paired printers, for the picture of the printer card.
class TwoPrintersChannel final : public PrinterChannel {
public:
    QString name() const override { return QStringLiteral("grab/printer"); }
    // Only getPairedPrinters gets a real answer, a list of maps with the keys "name" and
    // "address". Any other method is answered with true, whatever its arguments, and the error
    // string is never written.
    std::optional<QVariant> invoke(const QString& method, const QVariantMap&, QString*) override {
        if (method != QLatin1String("getPairedPrinters")) return QVariant(true);
        return QVariant(QVariantList{QVariantMap{{"name", "TVS RP3160 Gold"}, {"address", "66:22:AA:01:02:03"}},
                                     QVariantMap{{"name", "Everycom 58"}, {"address", "00:11:22:33:44:55"}}});
    }
};

// Pictures of the soundbox/printer and HSN screens for a person to look at,
// in both themes, wide and narrow.
class DevicesGrab : public AppStateTest {};

// Makes 14 pictures: eight of the soundbox screen (with and without printers, two themes, two
// sizes), two previews and four of the HSN screen.
TEST_F(DevicesGrab, LightAndDarkWideAndNarrow) {
    const QString dir = grab::dir();
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs uiPrefs;
    ui::AppContext ctx{state(), locale, theme, uiPrefs, env.services().sectors(), env.services()};
    AppState::BusinessDetails d;
    d.name = QStringLiteral("Sharma Kirana & General Store");
    d.upiId = QStringLiteral("sharma@okaxis");
    state().ensureBusiness(d);
    // The clock is set before the payments are simulated, so any time they take from it is the
    // same on every run.
    env.setNow(QStringLiteral("2026-03-13T19:10:00"));
    env.services().upi().simulatePayment(QStringLiteral("PhonePe"), QStringLiteral("Rahul Sharma"), 500);
    env.services().upi().simulatePayment(QStringLiteral("Google Pay"), QStringLiteral("Sita Devi"), 1250);

    for (bool withPrinters : {false, true}) {
        // Set before the screen is built, so a new screen starts with the channel its picture is
        // meant to show. The nullptr branch becomes an empty shared_ptr.
        env.services().printer().setChannel(withPrinters ? std::make_shared<TwoPrintersChannel>() : nullptr);
        for (bool dark : {false, true}) {
            theme.toggleTheme(dark);
            for (const QSize& size : {QSize(1280, 900), QSize(420, 1500)}) {
                // Gives names such as light_1280_none or dark_420_printers, so no pass overwrites
                // the picture of another.
                const QString tag = QStringLiteral("%1_%2_%3").arg(dark ? "dark" : "light").arg(size.width()).arg(
                    withPrinters ? "printers" : "none");
                QWidget window;
                auto* host = new QVBoxLayout(&window);
                host->setContentsMargins(0, 0, 0, 0);
                auto* sb = new ui::SoundboxPrinterScreen(ctx);
                // Adding the screen to the layout makes the window its parent. The window is a
                // local, so the screen is deleted with it at the end of each pass and needs no
                // delete of its own.
                host->addWidget(sb);
                ui::AppTheme::apply(*qApp, dark);
                ui::AppTheme::applyTo(&window, dark);
                ui::testing::showAt(window, size.width(), size.height());
                window.grab().save(dir + QStringLiteral("/soundbox_") + tag + QStringLiteral(".png"));
                // The preview is taken once per theme, in the wide pass without printers. It is
                // closed before the window it was opened from goes away.
                if (!withPrinters && size.width() > 1000) {
                    ui::ReceiptPreviewDialog* preview = sb->openPreview();
                    ui::testing::showAt(*preview, preview->sizeHint().width(), 640);
                    preview->grab().save(dir + QStringLiteral("/preview_") + tag + QStringLiteral(".png"));
                    preview->close();
                }
            }
        }
    }

    for (bool dark : {false, true}) {
        theme.toggleTheme(dark);
        for (const QSize& size : {QSize(1280, 720), QSize(420, 860)}) {
            const QString tag = QStringLiteral("%1_%2").arg(dark ? "dark" : "light").arg(size.width());
            QWidget window;
            auto* host = new QVBoxLayout(&window);
            host->setContentsMargins(0, 0, 0, 0);
            auto* hsn = new ui::SmartHsnScreen(ctx);
            host->addWidget(hsn);
            ui::AppTheme::apply(*qApp, dark);
            ui::AppTheme::applyTo(&window, dark);
            ui::testing::showAt(window, size.width(), size.height());
            hsn->setItemName(QStringLiteral("Cold Drink 2L"));
            hsn->find();
            // find() may still be working when it returns, so the grab waits until the screen is
            // no longer busy; otherwise the picture could show the search instead of its result.
            waitUntil([&] { return !hsn->isBusy(); });
            ui::testing::showAt(window, size.width(), size.height());
            window.grab().save(dir + QStringLiteral("/hsn_") + tag + QStringLiteral(".png"));
        }
    }
}

}  // namespace
}  // namespace tijorix::testing
