#pragma once

#include <QList>
#include <QString>
#include <Qt>

namespace tijorix {

// One key binding of the shell: an exact key combination (the listed
// modifiers and no other) and the CommandIds name it runs.
struct ShortcutBinding {
    QKeyCombination keys;
    QString commandId;
};

// One line of the keyboard shortcuts dialog.
struct ShortcutHelpRow {
    QString group;
    QString keys;
    QString description;
};

// The shell's keyboard shortcut map and its help text. The bindings fire
// again while the keys are held and are active wherever focus is inside the
// shell (see ui::ShellShortcuts, which installs them).
class ShortcutMap {
public:
    // Every binding, in a fixed order.
    static const QList<ShortcutBinding>& bindings();

    // The command bound to exactly this key and modifier set, or an empty
    // string. Only Ctrl, Shift, Alt and Meta count as modifiers (the keypad
    // flag marks where a key sits, not a key held with it).
    static QString commandFor(int key, Qt::KeyboardModifiers modifiers);

    // The rows of the keyboard shortcuts dialog, groups in display order.
    static const QList<ShortcutHelpRow>& helpRows();
};

}  // namespace tijorix
