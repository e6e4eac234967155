#include "app/app_context.h"
#include "app/gate_services.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "screens/pending_screen.h"
#include "screens/splash_screen.h"
#include "state/app_state.h"
#include "state/theme_provider.h"
#include "util/timestamp.h"

namespace tijorix::ui {

namespace {

QWidget* pending(const QString& title, const QString& message) { return new PendingScreen(title, message); }

}  // namespace

GateServices defaultGateServices() {
    GateServices s;
    s.isLockEnabled = [] { return false; };
    s.hasAcceptedLegal = [] {
        return Platform::prefs().stringOr(QStringLiteral("legal_accepted_version"), QString()) ==
               QLatin1String("1.0.0");
    };
    s.acceptLegal = [] {};
    s.lastUnlock = []() -> std::optional<Timestamp> { return std::nullopt; };
    s.setLastUnlock = [](Timestamp) {};
    s.biometricInProgress = [] { return false; };
    return s;
}

ScreenFactory defaultScreenFactory() {
    ScreenFactory f;
    f.splash = [](AppContext& ctx, std::function<void()>) -> QWidget* {
        return new SplashScreen(ctx.theme.isDark());
    };
    f.lock = [](AppContext&, std::function<void()>) -> QWidget* {
        return pending(QStringLiteral("App lock"), QStringLiteral("The lock screen is not built yet."));
    };
    f.intro = [](AppContext&, std::function<void()>) -> QWidget* {
        return pending(QStringLiteral("Welcome"), QStringLiteral("The introduction is not built yet."));
    };
    f.legal = [](AppContext&, std::function<void()>) -> QWidget* {
        return pending(QStringLiteral("Legal documents"), QStringLiteral("The legal screen is not built yet."));
    };
    f.auth = [](AppContext&, std::function<void()>) -> QWidget* {
        return pending(QStringLiteral("Sign in"), QStringLiteral("Sign-in is not built yet."));
    };
    f.setup = [](AppContext&, std::function<void()>) -> QWidget* {
        return pending(QStringLiteral("Business setup"), QStringLiteral("Business setup is not built yet."));
    };
    f.shell = [](AppContext& ctx, std::function<void()>) -> QWidget* {
        const QString name = ctx.state.business() ? ctx.state.business()->name : QString();
        return pending(name, QStringLiteral("Signed in. The shop's main screens are not built yet in this version."));
    };
    return f;
}

}  // namespace tijorix::ui
