/*
 * Decides whether a command can run in a shell now, runs it, and gives the shell the functions
 * that open its dialogs. A command id is tried as a main tab first, then as a screen from the
 * table, and last against the commands handled by name. canRun() and run() follow the same order,
 * so a new named command needs a branch in both. The palette uses canRun() to choose its entries
 * and run() to carry them out.
 */
#include "shell/shell_commands.h"

#include "commands/command_palette.h"
#include "commands/shortcuts_dialog.h"
#include "commands/command_catalog.h"
#include "commands/command_ids.h"
#include "app/app_context.h"
#include "payments/dynamic_upi_qr_dialog.h"
#include "shell/app_shell.h"
#include "shell/screen_ids.h"
#include "shell/screen_table.h"

#include <QHash>
#include <QPointer>

namespace tijorix::ui::shellcommands {

namespace {

// The numbers are the positions the shell uses for its tabs and must follow its order. Any other
// id gives -1, which callers reject with tab >= 0.
int tabFor(const QString& id) {
    static const QHash<QString, int> tabs{
        {QString::fromLatin1(CommandIds::kTabDashboard), 0}, {QString::fromLatin1(CommandIds::kTabSector), 1},
        {QString::fromLatin1(CommandIds::kTabVoice), 2},     {QString::fromLatin1(CommandIds::kTabCustomers), 3},
        {QString::fromLatin1(CommandIds::kTabAi), 4},
    };
    return tabs.value(id, -1);
}

}  // namespace

// Searches the standard table, not the copy a shell may have changed, so commands added to a
// shell's own rows are not seen here.
QString screenFor(const QString& id) { return ScreenTable::standard().screenForCommand(id); }

bool canRun(const AppShell& shell, const QString& id) {
    if (const int tab = tabFor(id); tab >= 0) return shell.isTabAvailable(tab);
    if (const QString screen = screenFor(id); !screen.isEmpty()) return shell.isScreenAvailable(screen);
    if (id == QLatin1String(CommandIds::kOpenPalette)) return shell.hasCommandPalette();
    if (id == QLatin1String(CommandIds::kShowUpiQr)) return shell.hasUpiQr();
    // Has no row of its own in the table, so it depends on the invoices screen being available.
    if (id == QLatin1String(CommandIds::kNewInvoice)) return shell.isScreenAvailable(QString::fromLatin1(ScreenIds::kInvoices));
    if (id == QLatin1String(CommandIds::kLockApp)) return shell.isScreenAvailable(QString::fromLatin1(ScreenIds::kSecurityLock));
    // A test payment books a sale: only for a login that may write the books.
    if (id == QLatin1String(CommandIds::kTestPayment)) return shell.canBookTestPayment();
    // These four need no screen or opener and can run at any time. An id that matches nothing
    // gives false, so run() ignores it.
    return id == QLatin1String(CommandIds::kSelectLanguage) ||
           id == QLatin1String(CommandIds::kShowShortcuts) || id == QLatin1String(CommandIds::kToggleSidebar) ||
           id == QLatin1String(CommandIds::kClosePanel);
}

void run(AppShell& shell, const QString& id) {
    // Checked again here because the state may have changed since the palette was filled, and
    // other callers may not have checked at all.
    if (!canRun(shell, id)) return;
    if (const int tab = tabFor(id); tab >= 0) return shell.selectTab(tab);
    if (const QString screen = screenFor(id); !screen.isEmpty()) return shell.navigateTo(screen);
    if (id == QLatin1String(CommandIds::kTestPayment)) shell.showTestPaymentDialog();
    else if (id == QLatin1String(CommandIds::kSelectLanguage)) shell.showLanguageSelector();
    else if (id == QLatin1String(CommandIds::kShowShortcuts)) ShortcutsDialog::showShortcutsDialog(shell.window());
    else if (id == QLatin1String(CommandIds::kToggleSidebar)) shell.toggleSidebar();
    else if (id == QLatin1String(CommandIds::kClosePanel)) shell.closeSidePanel();
    else if (id == QLatin1String(CommandIds::kOpenPalette)) shell.openCommandPalette();
    else if (id == QLatin1String(CommandIds::kShowUpiQr)) shell.showUpiQr();
    else if (id == QLatin1String(CommandIds::kLockApp)) shell.lockApp();
    else if (id == QLatin1String(CommandIds::kNewInvoice)) shell.newInvoice();
}

void install(AppShell& shell) {
    // The shell stores these functions, and a dialog's callback may run later still. QPointer
    // turns null when the shell is destroyed, so each lambda tests it before use.
    QPointer<AppShell> self(&shell);
    shell.setUpiQrOpener([self](const QString& payee, double amount) {
        if (!self) return;
        DynamicUpiQrDialog::show(self->window(), self->context(), payee, amount, std::nullopt, [self] {
            if (self) self->navigateTo(QString::fromLatin1(ScreenIds::kProfile));
        });
    });
    shell.setShortcutsOpener([self] {
        if (self) ShortcutsDialog::showShortcutsDialog(self->window());
    });
    shell.setCommandPaletteOpener([self] {
        if (!self) return;
        const auto runner = [self](const QString& id) {
            if (self) run(*self, id);
        };
        // Filtered each time the palette opens, so the list follows the shell's present state.
        QList<AppCommand> shown;
        for (const AppCommand& c : CommandCatalog::paletteCommands(runner))
            if (canRun(*self, c.id)) shown << c;
        CommandPalette::showCommandPalette(self->window(), shown);
    });
}

}  // namespace tijorix::ui::shellcommands
