#include "app/app_context.h"
#include "app/gate_services.h"
#include "app/animated_intro_screen.h"
#include "shell/app_shell.h"
#include "shell/shell_commands.h"
#include "auth/auth_screen.h"
#include "legal/legal_screen.h"
#include "auth/security_lock_screen.h"
#include "business/setup_business_screen.h"
#include "app/splash_screen.h"
#include "legal/legal_service.h"
#include "auth/security_service.h"
#include "state/app_state.h"
#include "settings/theme_provider.h"
#include "foundation/timestamp.h"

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
        return shell;
    };
    return f;
}

}  // namespace tijorix::ui
