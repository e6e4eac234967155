/*
 * Turns the key bindings of ShortcutMap into shortcuts that pass their command id to one runner;
 * apply() works out each one's state from the suspended flag and the per-command settings, which
 * outlast a suspension.
 */
#include "commands/shell_shortcuts.h"

#include "commands/shortcut_map.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace tijorix::ui {

ShellShortcuts::ShellShortcuts(QWidget* shell, Runner run) : QObject(shell), run_(std::move(run)) {
    for (const ShortcutBinding& binding : ShortcutMap::bindings()) {
        auto* shortcut = new QShortcut(QKeySequence(binding.keys), shell);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        shortcut->setAutoRepeat(true);
        const QString id = binding.commandId;
        shortcuts_.insert(shortcut, id);
        connect(shortcut, &QShortcut::activated, this, [this, id] {
            if (run_) run_(id);
        });
    }
}

void ShellShortcuts::setCommandEnabled(const QString& commandId, bool enabled) {
    enabled_.insert(commandId, enabled);
    apply();
}

// Reports the live state, so it is false while suspended and for an id with no binding. The first
// match suffices because apply() gives equal ids equal states.
bool ShellShortcuts::isCommandEnabled(const QString& commandId) const {
    for (auto it = shortcuts_.cbegin(); it != shortcuts_.cend(); ++it)
        if (it.value() == commandId) return it.key()->isEnabled();
    return false;
}

void ShellShortcuts::setSuspended(bool suspended) {
    suspended_ = suspended;
    apply();
}

void ShellShortcuts::apply() {
    for (auto it = shortcuts_.cbegin(); it != shortcuts_.cend(); ++it)
        it.key()->setEnabled(!suspended_ && enabled_.value(it.value(), true));
}

}  // namespace tijorix::ui
