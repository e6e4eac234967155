/*
 * Connects the gate's function slots to the real services and gives each screen its maker. The
 * gate services are thin lambdas over SecurityService and LegalService, while the makers build a
 * new widget per call and pass on the finished callback where the screen has a use for it.
 */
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
#include "services/app_services.h"
#include "state/app_state.h"
#include "settings/theme_provider.h"
#include "foundation/timestamp.h"

namespace tijorix::ui {

GateServices defaultGateServices(AppServices& services) {
    // The lambdas hold references to these two services, so the services must outlive the returned
    // struct and its copies.
    SecurityService& security = services.security();
    LegalService& legal = services.legal();
    GateServices s;
    s.isLockEnabled = [&security] { return security.isLockEnabled(); };
    s.hasAcceptedLegal = [&legal] { return legal.hasAcceptedCurrent(); };
    s.acceptLegal = [&legal] { legal.acceptCurrent(); };
    s.lastUnlock = [&security] { return security.lastUnlockAt(); };
    s.setLastUnlock = [&security](Timestamp t) { security.setLastUnlockAt(t); };
    s.biometricInProgress = [&security] { return security.isBiometricInProgress(); };
    return s;
}

ScreenFactory defaultScreenFactory() {
    ScreenFactory f;
    f.splash = [](AppContext& ctx, std::function<void()>) -> QWidget* {
        return new SplashScreen(ctx.theme.isDark());
    };
    f.lock = [](AppContext& ctx, std::function<void()> done) -> QWidget* {
        auto* w = new SecurityLockScreen(ctx.services.security());
        // The screen is the connection's context as well as its sender, so the stored callback
        // goes away with the screen.
        QObject::connect(w, &SecurityLockScreen::unlocked, w, [done] { done(); });
        return w;
    };
    f.intro = [](AppContext& ctx, std::function<void()> done) -> QWidget* {
        return new AnimatedIntroScreen(ctx, std::move(done));
    };
    f.legal = [](AppContext&, std::function<void()> done) -> QWidget* {
        return new LegalScreen(true, std::move(done));
    };
    // The sign-in, setup and shell makers ignore the callback, so nothing that waits for it may be
    // built on them.
    f.auth = [](AppContext& ctx, std::function<void()>) -> QWidget* { return new AuthScreen(ctx); };
    f.setup = [](AppContext& ctx, std::function<void()>) -> QWidget* { return new SetupBusinessScreen(ctx); };
    f.shell = [](AppContext& ctx, std::function<void()>) -> QWidget* {
        auto* shell = new AppShell(ctx);
        // The commands are installed on a finished shell, before the caller gets it.
        shellcommands::install(*shell);
        return shell;
    };
    return f;
}

}  // namespace tijorix::ui
