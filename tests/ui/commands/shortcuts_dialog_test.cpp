/*
 * Reads back the labels the shortcuts dialog builds, looking them up by object name, and clicks
 * its Close button. The key combinations and group names are spelled out here, while the
 * descriptions are compared with ShortcutMap::helpRows(). A new wording in the map therefore needs
 * no change here, but a new combination does.
 */
#include "commands/shortcuts_dialog.h"
#include "commands/shortcut_map.h"
#include "support/test_env.h"
#include "ui_test_util.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace tijorix::testing {
namespace {

using ShortcutsDialogTest = EnvTest;

// Searches the whole widget tree below root. The labels come back in tree order, so comparing the
// lists also fixes the order of the rows.
QStringList texts(const QWidget& root, const char* objectName) {
    QStringList out;
    for (QLabel* l : root.findChildren<QLabel*>(QString::fromLatin1(objectName))) out << l->text();
    return out;
}

TEST_F(ShortcutsDialogTest, ListsEveryCombinationWithItsDescriptionInGroups) {
    ui::ShortcutsDialog dialog;
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), "Keyboard Shortcuts");
    EXPECT_EQ(texts(dialog, ui::ShortcutsDialog::kChipName),
              (QStringList{"F1", "F2", "F12", "Ctrl + K", QStringLiteral("Ctrl + 1 … 5"), "Ctrl + N", "Ctrl + R",
                           "Ctrl + B", "Ctrl + /", "Esc"}));
    QStringList descriptions;
    for (const ShortcutHelpRow& r : ShortcutMap::helpRows()) descriptions << r.description;
    EXPECT_EQ(texts(dialog, ui::ShortcutsDialog::kDescriptionName), descriptions);
    QStringList groups;
    // Groups are compared by accessible name, so the text drawn on the heading may differ from it.
    for (QLabel* l : dialog.findChildren<QLabel*>(QString::fromLatin1(ui::ShortcutsDialog::kGroupName)))
        groups << l->accessibleName();
    EXPECT_EQ(groups, (QStringList{"Everyday", "Power user mode"}));
    // the chips are set in a monospace family
    for (QLabel* chip : dialog.findChildren<QLabel*>(QString::fromLatin1(ui::ShortcutsDialog::kChipName)))
        EXPECT_TRUE(QFontInfo(chip->font()).family().contains(QStringLiteral("Mono"), Qt::CaseInsensitive))
            << chip->text().toStdString();
    // The heading is looked for among the labels too, as the window title checked above is not
    // part of the dialog's content.
    bool titled = false;
    for (QLabel* l : dialog.findChildren<QLabel*>()) titled |= l->text() == "Keyboard Shortcuts";
    EXPECT_TRUE(titled);
}

TEST_F(ShortcutsDialogTest, CloseButtonClosesTheDialog) {
    ui::ShortcutsDialog dialog;
    dialog.show();
    QApplication::processEvents();
    QPushButton* close = nullptr;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == "Close") close = b;
    // close stays null if no button has that text, and the click below needs a real widget.
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // Close has to end the dialog through accept(); reject() would give Rejected.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace tijorix::testing
