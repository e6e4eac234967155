/*
 * Sends keys to a focused line edit inside a shell widget and records the command ids that
 * ShellShortcuts reports. The shortcuts are attached to the shell while the keys go to its child,
 * so the tests show when a shortcut is taken from the focused widget and when the key is left to
 * it. Which window is active matters, so the fixture waits for activation before a test body runs.
 */
#include "commands/shell_shortcuts.h"
#include "commands/command_ids.h"
#include "support/test_env.h"
#include "ui_test_util.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

namespace tijorix::testing {
namespace {

// A stand-in shell with a text field inside it that has the focus.
class ShellShortcutsTest : public EnvTest {
protected:
    ShellShortcutsTest() {
        auto* layout = new QVBoxLayout(&shell);
        field = new QLineEdit(&shell);
        layout->addWidget(field);
        shortcuts = new ui::ShellShortcuts(&shell, [this](const QString& id) { ran << id; });
        ui::testing::showAt(shell, 1200, 700);
        QApplication::setActiveWindow(&shell);
        field->setFocus();
        // gtest's ASSERT macros cannot be used in a constructor, so a failed activation is
        // reported here and the test body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&shell));
    }
    QWidget shell;
    QLineEdit* field = nullptr;
    ui::ShellShortcuts* shortcuts = nullptr;
    QStringList ran;
};

TEST_F(ShellShortcutsTest, ExactCombinationsRunTheirCommandsFromInsideTheShell) {
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_F12);
    QTest::keyClick(field, Qt::Key_3, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_EQ(ran, (QStringList{CommandIds::kOpenPalette, CommandIds::kShowUpiQr, CommandIds::kTabVoice,
                                CommandIds::kShowShortcuts}));
    ran.clear();
    // Near misses: an added Shift, an added Alt and a missing Ctrl. Matching on the key alone
    // would run commands here.
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_F1, Qt::AltModifier);
    QTest::keyClick(field, Qt::Key_K);
    EXPECT_TRUE(ran.isEmpty()) << ran.join(',').toStdString();
    EXPECT_EQ(field->text(), "k");  // a plain key still types
}

TEST_F(ShellShortcutsTest, HeldKeysRepeat) {
    for (int i = 0; i < 3; ++i) {
        // Built by hand because keyClick cannot mark a press as a repeat. The first press is a
        // fresh one and the next two are repeats, so three runs mean repeats are not filtered out.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, QString(), /*autorep=*/i > 0);
        QApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(ran.size(), 3);
    EXPECT_EQ(ran.first(), CommandIds::kToggleSidebar);
}

TEST_F(ShellShortcutsTest, DisabledEscapeStaysWithTheFocusedWidget) {
    shortcuts->setCommandEnabled(CommandIds::kClosePanel, false);
    EXPECT_FALSE(shortcuts->isCommandEnabled(CommandIds::kClosePanel));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(ran.isEmpty());
    // Enabling the same id again brings the shortcut back without rebuilding the ShellShortcuts
    // object.
    shortcuts->setCommandEnabled(CommandIds::kClosePanel, true);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(ran, QStringList{CommandIds::kClosePanel});
}

TEST_F(ShellShortcutsTest, InactiveWhileADialogHasFocus) {
    // The dialog is a child of the shell, so it is the separate window and not the parentage that
    // keeps the shortcuts quiet.
    QDialog dialog(&shell);
    auto* inDialog = new QLineEdit(&dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    inDialog->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(inDialog, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(inDialog, Qt::Key_F2);
    EXPECT_TRUE(ran.isEmpty());
}

}  // namespace
}  // namespace tijorix::testing
