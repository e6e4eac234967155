/*
 * Sends real key events to a shown shell and checks what its shortcuts, command palette and power
 * bar do. Each test calls makeShell with a width first, because the width decides where a screen
 * opens: F2 fills the side panel at 1280 and pushes a page at 420. Plain labels stand in for
 * several screens, so the tests follow the shell's own state (tab, panel kind, page depth) and not
 * the screens' contents. Requests for the UPI QR are collected in a string list instead of opening
 * a dialog.
 */
#include "app/app_context.h"
#include "commands/command_palette.h"
#include "commands/power_user_bar.h"
#include "commands/shell_shortcuts.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace tijorix::testing {
namespace {

using ui::AppShell;

// The shell with its keyboard map and palette installed as the app does,
// fake screens behind two entries, and recorders for the UPI QR opener.
class ShellKeyboardTest : public AppStateTest {
protected:
    // The language is fixed to English because the palette test compares command titles word for
    // word.
    ShellKeyboardTest() : ctx{state(), locale, theme, prefs, env.services().sectors(), env.services()} {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Sharma Kirana");
        state().ensureBusiness(d);
        locale.setLanguage(QStringLiteral("en"));
    }

    // Kept out of the constructor so that a test can choose the width and set preferences before
    // the shell exists.
    void makeShell(int width) {
        shell = std::make_unique<AppShell>(ctx);
        ui::shellcommands::install(*shell);
        for (const QString& kind : {QStringLiteral("ItemsScreen"), QStringLiteral("ReceiptScanScreen")})
            shell->setScreenMaker(kind, [kind] {
                auto* l = new QLabel(kind);
                l->setObjectName(kind);
                return l;
            });
        for (const QString& kind : {QStringLiteral("InvoicesScreen"), QStringLiteral("VoiceScreen"),
                                   QStringLiteral("CustomersScreen"), QStringLiteral("AiScreen")})
            shell->setTabScreenMaker(kind, [kind] { return new QLabel(kind); });
        // Set after install, so this recorder is the opener in use when a key asks for the QR.
        // Each call becomes one "payee amount" string.
        shell->setUpiQrOpener([this](const QString& payee, double amount) { qr << payee + " " + QString::number(amount); });
        ui::testing::showAt(*shell, width, 760);
        shell->activateWindow();
        shell->setFocus();
        QApplication::processEvents();
    }
    // Sends the key to the focused widget, as a real keyboard would, and to the shell when nothing
    // has focus. Events are processed before returning, so callers can check the result at once.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : shell.get();
        QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
        QApplication::processEvents();
    }

    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs prefs;
    ui::AppContext ctx;
    std::unique_ptr<AppShell> shell;
    QStringList qr;
};

TEST_F(ShellKeyboardTest, ShortcutsDriveTabsPanelSidebarAndQr) {
    makeShell(1280);
    // The digit keys count from 1 and tabs from 0, so Ctrl+4 selects tab 3.
    press(Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(shell->tab(), 3);
    press(Qt::Key_F1);
    EXPECT_EQ(shell->tab(), 1);
    press(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(shell->tab(), 0);

    // Escape without a panel does nothing; with one it closes it.
    press(Qt::Key_Escape);
    EXPECT_EQ(shell->tab(), 0);
    press(Qt::Key_F2);
    EXPECT_EQ(shell->detailKind(), QStringLiteral("ItemsScreen"));
    // Maximised first, to check that a single Escape both closes the panel and clears the
    // maximised state.
    shell->toggleDetailMaximized();
    press(Qt::Key_Escape);
    EXPECT_TRUE(shell->detailKind().isEmpty());
    EXPECT_FALSE(shell->detailMaximized());

    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(shell->detailKind(), QStringLiteral("ReceiptScanScreen"));
    // The keys keep working while the panel's screen has focus.
    shell->detail()->setFocusPolicy(Qt::StrongFocus);
    // press() targets the focus widget, so the next key starts from inside the panel. Selecting a
    // tab also closes that panel, as the checks below expect.
    shell->detail()->setFocus();
    press(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(shell->tab(), 1);
    EXPECT_TRUE(shell->detailKind().isEmpty());

    const bool collapsed = shell->sidebarCollapsed();
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_NE(shell->sidebarCollapsed(), collapsed);

    press(Qt::Key_F12);
    // QString::number writes the amount 500.0 as "500", without decimals.
    EXPECT_EQ(qr, QStringList{QStringLiteral("Sharma Kirana 500")});

    // Near misses do nothing.
    press(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::Key_F1, Qt::AltModifier);
    press(Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_EQ(shell->tab(), 1);
    EXPECT_EQ(qr.size(), 1);
}

TEST_F(ShellKeyboardTest, PushedPageSuspendsTheMapAndEscapeStepsBack) {
    makeShell(420);
    press(Qt::Key_F2);
    // At this width the same F2 pushes a page over the frame instead of filling the side panel.
    ASSERT_EQ(shell->pageDepth(), 1);
    EXPECT_TRUE(shell->shortcuts()->isSuspended());
    press(Qt::Key_3, Qt::ControlModifier);
    press(Qt::Key_F12);
    EXPECT_EQ(shell->tab(), 0);
    EXPECT_TRUE(qr.isEmpty());
    press(Qt::Key_Escape);
    EXPECT_EQ(shell->pageDepth(), 0);
    EXPECT_FALSE(shell->shortcuts()->isSuspended());
    // The key that was ignored under the page now works, which shows that the suspension had
    // blocked it and that it ended with the page.
    press(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(shell->tab(), 2);
}

TEST_F(ShellKeyboardTest, PaletteFromCtrlKSearchesAndRunsOnce) {
    makeShell(1280);
    QStringList seen;
    // Queued before Ctrl+K is pressed, so the lambda still runs if opening the palette holds
    // control until it closes.
    QTimer::singleShot(0, [&] {
        auto* palette = qobject_cast<ui::CommandPalette*>(QApplication::activeModalWidget());
        ASSERT_NE(palette, nullptr);
        // Commands the shell cannot run yet are not offered.
        for (const AppCommand& c : palette->results()) seen << c.title;
        // The search also matches a command's shortcut: "f2" leaves just the items command, whose
        // title does not contain it.
        QTest::keyClicks(palette->searchField(), QStringLiteral("f2"));
        ASSERT_EQ(palette->results().size(), 1);
        EXPECT_EQ(palette->results().first().title, QStringLiteral("Items & Products"));
        QTest::keyClick(palette->searchField(), Qt::Key_Return);
        // The second Return must not run the command again; the checks at the end still expect one
        // panel and no pushed page.
        QTest::keyClick(palette->searchField(), Qt::Key_Return);
    });
    press(Qt::Key_K, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // seen was filled before the search narrowed the results. It stays empty if the lambda never
    // ran, so these checks also prove that the palette opened.
    EXPECT_TRUE(seen.contains(QStringLiteral("Show UPI QR")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Store Profile")));
    EXPECT_TRUE(seen.contains(QStringLiteral("ONDC Digital Store")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Team & Staff")));
    EXPECT_EQ(shell->detailKind(), QStringLiteral("ItemsScreen"));
    EXPECT_EQ(shell->pageDepth(), 0);
}

TEST_F(ShellKeyboardTest, PowerBarOnWideWindowsWhenPreferred) {
    prefs.setPowerUser(true);
    makeShell(1280);
    EXPECT_TRUE(shell->powerUserBar()->isVisible());
    // Changed on a live shell: the bar must follow the preference without being rebuilt.
    prefs.setShowHints(false);
    EXPECT_FALSE(shell->powerUserBar()->isVisible());
    // Hints go back on before the resize, so that only the narrower width can explain the hidden
    // bar.
    prefs.setShowHints(true);
    shell->resize(800, 760);
    QApplication::processEvents();
    EXPECT_FALSE(shell->powerUserBar()->isVisible());
}

}  // namespace
}  // namespace tijorix::testing
