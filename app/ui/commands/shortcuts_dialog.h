#pragma once

#include <QDialog>

namespace tijorix::ui {

// The keyboard shortcuts dialog: a keyboard icon, the title "Keyboard
// Shortcuts", the shell's shortcuts as monospace key chips with their
// descriptions in the groups "Everyday" and "Power user mode"
// (ShortcutMap::helpRows), and a "Close" button.
class ShortcutsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ShortcutsDialog(QWidget* parent = nullptr);

    // Opens the dialog modally over `context`'s window; returns when closed.
    static void showShortcutsDialog(QWidget* context);

    // Object names of the parts tests and styles look for.
    static constexpr const char* kChipName = "tjxKeyChip";
    static constexpr const char* kDescriptionName = "tjxKeyDescription";
    static constexpr const char* kGroupName = "tjxShortcutGroup";
};

}  // namespace tijorix::ui
