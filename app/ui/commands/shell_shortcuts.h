#pragma once

#include <QHash>
#include <QObject>
#include <functional>

class QShortcut;
class QWidget;

namespace tijorix::ui {

// Installs the shell's keyboard shortcut map (ShortcutMap::bindings) on the
// shell widget. Each binding is an exact key combination, repeats while the
// keys are held and is active while focus is anywhere inside `shell` (not in
// a dialog or in a page pushed over the shell as its own window).
//
// When a binding fires, `run` receives its CommandIds name; the shell maps
// the name to its operation. A command can be switched off, which also lets
// its keys reach the focused widget: the shell keeps CommandIds::kClosePanel
// enabled only while a side panel is open, so Escape does nothing (and stays
// with the focused widget) otherwise.
class ShellShortcuts : public QObject {
    Q_OBJECT
public:
    using Runner = std::function<void(const QString& commandId)>;

    // Parented to `shell`; the shortcuts live as long as the shell.
    ShellShortcuts(QWidget* shell, Runner run);

    void setCommandEnabled(const QString& commandId, bool enabled);
    bool isCommandEnabled(const QString& commandId) const;
    // While suspended (a page pushed over the shell) no binding fires; each
    // command keeps its own enabled state for when the suspension ends.
    void setSuspended(bool suspended);
    bool isSuspended() const { return suspended_; }

    // All installed shortcuts (one per binding).
    QList<QShortcut*> shortcuts() const { return shortcuts_.keys(); }

private:
    Runner run_;
    void apply();

    QHash<QShortcut*, QString> shortcuts_;
    QHash<QString, bool> enabled_;
    bool suspended_ = false;
};

}  // namespace tijorix::ui
