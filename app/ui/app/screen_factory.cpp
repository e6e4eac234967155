#include "app/app_context.h"
#include "app/gate_services.h"
#include "app/shell_screens.h"
#include "screens/animated_intro_screen.h"
#include "shell/app_shell.h"
#include "shell/shell_commands.h"
#include "screens/auth_screen.h"
#include "screens/legal_screen.h"
#include "screens/security_lock_screen.h"
#include "screens/setup_business_screen.h"
#include "screens/splash_screen.h"
#include "services/legal_service.h"
#include "services/security_service.h"
#include "state/app_state.h"
#include "state/theme_provider.h"
#include "util/timestamp.h"

namespace tijorix::ui {

GateServices defaultGateServices() {
    GateServices s;
    s.isLockEnabled = [] { return SecurityService::instance().isLockEnabled(); };
    s.hasAcceptedLegal = [] { return LegalService::instance().hasAcceptedCurrent(); };
    s.acceptLegal = [] { LegalService::instance().acceptCurrent(); };
    s.lastUnlock = [] { return SecurityService::instance().lastUnlockAt(); };
    s.setLastUnlock = [](Timestamp t) { SecurityService::instance().setLastUnlockAt(t); };
    s.biometricInProgress = [] { return SecurityService::instance().isBiometricInProgress(); };
    return s;
}

ScreenFactory defaultScreenFactory() {
    ScreenFactory f;
    f.splash = [](AppContext& ctx, std::function<void()>) -> QWidget* {
        return new SplashScreen(ctx.theme.isDark());
    };
    f.lock = [](AppContext&, std::function<void()> done) -> QWidget* {
        auto* w = new SecurityLockScreen();
        QObject::connect(w, &SecurityLockScreen::unlocked, w, [done] { done(); });
        return w;
    };
    f.intro = [](AppContext& ctx, std::function<void()> done) -> QWidget* {
        return new AnimatedIntroScreen(ctx, std::move(done));
    };
    f.legal = [](AppContext&, std::function<void()> done) -> QWidget* {
        return new LegalScreen(true, std::move(done));
    };
    f.auth = [](AppContext& ctx, std::function<void()>) -> QWidget* { return new AuthScreen(ctx); };
    f.setup = [](AppContext& ctx, std::function<void()>) -> QWidget* { return new SetupBusinessScreen(ctx); };
    f.shell = [](AppContext& ctx, std::function<void()>) -> QWidget* {
        auto* shell = new AppShell(ctx);
        shellcommands::install(*shell);
        installShellScreens(*shell, ctx);
        return shell;
    };
    return f;
}

}  // namespace tijorix::ui
