#pragma once

#include <QString>

namespace tijorix::ui {

class AppShell;

// Connects the command palette, the keyboard-shortcuts dialog and the
// counter's UPI QR dialog to a shell.
// The palette lists only what this shell can do now: a command whose screen
// does not exist yet is left out rather than shown doing nothing.
namespace shellcommands {

void install(AppShell& shell);
// Whether the shell can run the command now, and running it.
bool canRun(const AppShell& shell, const QString& commandId);
void run(AppShell& shell, const QString& commandId);
// The screen a command of the "open.*" kind shows ("open.items" -> "ItemsScreen").
QString screenFor(const QString& commandId);

}  // namespace shellcommands
}  // namespace tijorix::ui
