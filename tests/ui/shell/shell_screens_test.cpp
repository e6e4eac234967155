#include "app/app_context.h"
#include "app/shell_screens.h"
#include "payments/dynamic_upi_qr_dialog.h"
#include "parties/customers_screen.h"
#include "dashboard/dashboard_screen.h"
#include "billing/invoices_screen.h"
#include "billing/smart_hsn_screen.h"
#include "sectors/sector_service.h"
#include "shell/app_shell.h"
#include "shell/shell_commands.h"
#include "state/app_state.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "ui_test_util.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace tijorix::testing {
namespace {

using ui::AppShell;

class ShellScreensTest : public AppStateTest {
protected:
    ShellScreensTest() : ctx{state(), locale, theme, prefs, env.services().sectors(), env.services()} {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Sharma Kirana");
        d.upiId = QStringLiteral("sharma@okaxis");
        state().ensureBusiness(d);
        locale.setLanguage(QStringLiteral("en"));
        shell = std::make_unique<AppShell>(ctx);
        ui::shellcommands::install(*shell);
        ui::installShellScreens(*shell, ctx);
    }
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs prefs;
    ui::AppContext ctx;
    std::unique_ptr<AppShell> shell;
};

TEST_F(ShellScreensTest, CountersAreTabsAndScreensOpenBesideThem) {
    ui::testing::showAt(*shell, 1280, 760);
    ASSERT_TRUE(shell->isTabAvailable(1));
    ASSERT_TRUE(shell->isTabAvailable(3));
    EXPECT_NE(qobject_cast<ui::InvoicesScreen*>(shell->tabPage(1)), nullptr);
    EXPECT_NE(qobject_cast<ui::CustomersScreen*>(shell->tabPage(3)), nullptr);
    for (const char* kind : {"InvoicesScreen", "CustomersScreen", "SmartHsnScreen", "SoundboxPrinterScreen"})
        EXPECT_TRUE(shell->isScreenAvailable(QString::fromLatin1(kind))) << kind;

    // The finder closes itself after adding an item; the shop hears of it.
    QList<AppAlert> alerts;
    QObject::connect(&state(), &AppState::alertRaised, [&](const AppAlert& a) { alerts << a; });
    shell->navigateTo(QStringLiteral("SmartHsnScreen"));
    auto* hsn = qobject_cast<ui::SmartHsnScreen*>(shell->detail());
    ASSERT_NE(hsn, nullptr);
    Q_EMIT hsn->itemAdded(QStringLiteral("Item added with HSN+GST"));
    Q_EMIT hsn->closeRequested();
    EXPECT_EQ(shell->detail(), nullptr);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().message, QStringLiteral("Item added with HSN+GST"));
}

TEST_F(ShellScreensTest, DashboardShortcutsOpenPagesAndTheQr) {
    ui::testing::showAt(*shell, 420, 860);
    auto* dashboard = qobject_cast<ui::DashboardScreen*>(shell->tabPage(0));
    ASSERT_NE(dashboard, nullptr);
    QPushButton* invoice = nullptr;
    QPushButton* qr = nullptr;
    for (auto* b : dashboard->compact()->findChildren<QPushButton*>()) {
        if (b->property("targetScreen") == QStringLiteral("InvoicesScreen") && !invoice) invoice = b;
        if (b->property("targetScreen") == QStringLiteral("UpiQrDialog")) qr = b;
    }
    ASSERT_NE(invoice, nullptr);
    ASSERT_NE(qr, nullptr);
    ASSERT_TRUE(invoice->isEnabled());
    invoice->click();
    ASSERT_EQ(shell->pageDepth(), 1);
    EXPECT_NE(qobject_cast<ui::InvoicesScreen*>(shell->topPage()), nullptr);
    shell->popPage();

    // The QR dialog carries the shop's own UPI id and closes on cancel.
    QString payload;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ui::DynamicUpiQrDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        payload = dialog->payload();
        dialog->reject();
    });
    ASSERT_TRUE(qr->isEnabled());
    qr->click();
    EXPECT_TRUE(payload.startsWith(QStringLiteral("upi://pay?pa=sharma@okaxis&pn=Sharma%20Kirana&am=500.00")))
        << payload.toStdString();
}

}  // namespace
}  // namespace tijorix::testing
