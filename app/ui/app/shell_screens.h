#pragma once

namespace tijorix::ui {

class AppShell;
struct AppContext;

// Registers the working screens with the shell: the counters shown as main
// tabs (embedded) and the screens opened beside a tab or as pages, and the
// UPI QR dialog behind F12 and the dashboard's QR shortcut.
void installShellScreens(AppShell& shell, AppContext& ctx);

}  // namespace tijorix::ui
