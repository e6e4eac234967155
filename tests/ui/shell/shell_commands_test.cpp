/*
 * Checks that command ids and the shell agree: a command tied to a screen can run exactly when
 * that screen is available, and running it changes the shell's visible state. The fixture creates
 * a business, builds a shell and installs the shell commands on it. The tests then go through
 * screenFor, canRun and run, and read the outcome back from the shell's tab, page depth, sidebar
 * and child widgets.
 */
#include "app/app_context.h"
#include "commands/command_catalog.h"
#include "commands/command_ids.h"
#include "inventory/inventory_analytics_screen.h"
#include "parties/suppliers_screen.h"
#include "sectors/sector_service.h"
#include "shell/app_shell.h"
#include "shell/shell_commands.h"
#include "state/app_state.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "shell/screen_ids.h"
#include "support/app_state_env.h"

#include <QApplication>
#include <functional>

namespace tijorix::testing {
namespace {

using namespace ui;

// Members are initialised in declaration order, so the providers and preferences must stand before
// ctx, which is built from them. The shell comes last and is therefore destroyed first, while its
// context still exists.
class ShellCommandsTest : public AppStateTest {
protected:
    ShellCommandsTest() {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Ram Kirana");
        state().ensureBusiness(d);
        shell = std::make_unique<AppShell>(ctx);
        shellcommands::install(*shell);
    }
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs prefs;
    AppContext ctx{state(), locale, theme, prefs, env.services().sectors(), env.services()};
    std::unique_ptr<AppShell> shell;
};

TEST_F(ShellCommandsTest, PaletteOffersOnlyWhatTheShellCanDo) {
    int offered = 0;
    // The callback is empty because the loop only reads the commands' ids and runs none of them.
    for (const AppCommand& c : CommandCatalog::paletteCommands([](const QString&) {})) {
        const QString screen = shellcommands::screenFor(c.id);
        // Commands without a screen have no availability to compare with; they only add to the
        // count.
        if (!screen.isEmpty()) {
            EXPECT_EQ(shellcommands::canRun(*shell, c.id), shell->isScreenAvailable(screen)) << c.id.toStdString();
        }
        if (shellcommands::canRun(*shell, c.id)) ++offered;
    }
    // Keeps the test from passing on an empty catalogue or a shell that refuses everything.
    EXPECT_GT(offered, 0);
    EXPECT_TRUE(shellcommands::canRun(*shell, QString::fromLatin1(CommandIds::kTabDashboard)));
    EXPECT_TRUE(shellcommands::canRun(*shell, QString::fromLatin1(CommandIds::kOpenProfile)));
    EXPECT_TRUE(shellcommands::canRun(*shell, QString::fromLatin1(CommandIds::kOpenTeam)));
    EXPECT_TRUE(shellcommands::canRun(*shell, QString::fromLatin1(CommandIds::kShowUpiQr)));
    // A shell nobody mounted the QR dialog on does not offer it.
    AppShell bare(ctx);
    EXPECT_FALSE(shellcommands::canRun(bare, QString::fromLatin1(CommandIds::kShowUpiQr)));
}

TEST_F(ShellCommandsTest, RunningACommandMovesTheShell) {
    const int pagesBefore = shell->pageDepth();
    shellcommands::run(*shell, QString::fromLatin1(CommandIds::kOpenItems));  // not available: nothing happens
    EXPECT_EQ(shell->pageDepth(), pagesBefore);
    // Leaves tab 0 first, since otherwise the check below would hold even if the command did
    // nothing.
    shell->selectTab(2);
    shellcommands::run(*shell, QString::fromLatin1(CommandIds::kTabDashboard));
    EXPECT_EQ(shell->tab(), 0);
    // Compared with the earlier value, so the test does not depend on how the sidebar starts.
    const bool collapsed = shell->sidebarCollapsed();
    shellcommands::run(*shell, QString::fromLatin1(CommandIds::kToggleSidebar));
    EXPECT_NE(shell->sidebarCollapsed(), collapsed);
}

// The palette's commands and the navigation's entries of the suppliers and
// the stock analytics open those screens.
TEST_F(ShellCommandsTest, SuppliersAndStockAnalyticsOpen) {
    // shown is a function because it is asked twice, before and after the command runs.
    struct Case {
        const char* command;
        const char* screen;
        std::function<bool()> shown;
    };
    // findChild searches the whole widget tree, so these hold wherever the shell places the
    // screen.
    const Case cases[] = {
        {CommandIds::kOpenSuppliers, ScreenIds::kSuppliers,
         [this] { return shell->findChild<SuppliersScreen*>() != nullptr; }},
        {CommandIds::kOpenInventoryAnalytics, ScreenIds::kInventoryAnalytics,
         [this] { return shell->findChild<InventoryAnalyticsScreen*>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(shell->isScreenAvailable(QString::fromLatin1(c.screen)));
        EXPECT_TRUE(shellcommands::canRun(*shell, QString::fromLatin1(c.command)));
        // The screen must not exist beforehand, or finding it afterwards would prove nothing about
        // the command.
        EXPECT_FALSE(c.shown());
        shellcommands::run(*shell, QString::fromLatin1(c.command));
        QApplication::processEvents();
        EXPECT_TRUE(c.shown());
    }
}

}  // namespace
}  // namespace tijorix::testing
