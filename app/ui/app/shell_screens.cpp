/*
 * Gives the shell the functions that build its screens on demand, keyed by screen name, plus the
 * opener of the UPI QR dialog. The makers keep a pointer to the context, so it must outlive the
 * shell's use of them.
 */
#include "app/shell_screens.h"

#include "app/app_context.h"
#include "payments/dynamic_upi_qr_dialog.h"
#include "records/notices.h"
#include "parties/customers_screen.h"
#include "billing/invoices_screen.h"
#include "billing/smart_hsn_screen.h"
#include "devices/soundbox_printer_screen.h"
#include "shell/app_shell.h"
#include "state/app_state.h"

#include <QPointer>

namespace tijorix::ui {

void installShellScreens(AppShell& shell, AppContext& ctx) {
    AppContext* c = &ctx;
    QPointer<AppShell> self(&shell);

    // The two counters are registered under the same names twice: with true for use as tabs and
    // with false for use as opened screens.
    shell.setTabScreenMaker(QStringLiteral("InvoicesScreen"), [c] { return new InvoicesScreen(*c, true); });
    shell.setTabScreenMaker(QStringLiteral("CustomersScreen"), [c] { return new CustomersScreen(*c, true); });

    shell.setScreenMaker(QStringLiteral("InvoicesScreen"), [c] { return new InvoicesScreen(*c, false); });
    shell.setScreenMaker(QStringLiteral("CustomersScreen"), [c] { return new CustomersScreen(*c, false); });
    shell.setScreenMaker(QStringLiteral("SoundboxPrinterScreen"), [c] { return new SoundboxPrinterScreen(*c); });
    shell.setScreenMaker(QStringLiteral("SmartHsnScreen"), [c, self]() -> QWidget* {
        auto* s = new SmartHsnScreen(*c);
        // The confirmation shows in the shell's banner; the finder then closes.
        QObject::connect(s, &SmartHsnScreen::itemAdded, s, [c](const QString& notice) {
            AppAlert a;
            a.title = QStringLiteral("Smart HSN & GST Finder");
            a.message = notice;
            a.color = alertcolors::green();
            c->state.triggerAlert(a);
        });
        QObject::connect(s, &SmartHsnScreen::closeRequested, s, [self, s] {
            // The finder may be open beside a tab or as the top page. Comparing with s makes sure
            // that another screen is not closed in its place.
            if (!self) return;
            if (self->detail() == s) self->closeSidePanel();
            else if (self->topPage() == s) self->popPage();
        });
        return s;
    });

    shell.setUpiQrOpener([c, self](const QString& payee, double amount) {
        if (self) DynamicUpiQrDialog::show(self->window(), *c, payee, amount);
    });
}

}  // namespace tijorix::ui
