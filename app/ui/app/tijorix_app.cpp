/*
 * Sets up the root widget and keeps theme, language and window state in step with it. The
 * constructor makes the shared objects, bundles them into the context, and then builds RootGate,
 * which needs that context at once for its first screen. Later changes arrive by signal and go
 * through applyTheme() or applyLocale(). The event filter passes minimising on to the gate and,
 * when timing is enabled, reports the first paints.
 */
#include "app/tijorix_app.h"

#include "settings/update_service.h"

#include "app/app_context.h"
#include "app/auth_or_app.h"
#include "app/root_gate.h"
#include "app/startup_timing.h"
#include "settings/api_config.h"
#include "sectors/sector_service.h"
#include "services/app_services.h"
#include "state/app_state.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "theme/app_theme.h"
#include "theme/layout_density.h"
#include "foundation/log.h"

#include "cloud/cloud_sync.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace tijorix::ui {

void TijorixApp::startBackgroundLoads(AppServices& services) {
    ApiConfig* config = &services.apiConfig();
    CloudSync* cloud = &services.cloud();
    // Runs once the event loop turns, so the services must still exist then. The key settings load
    // first, then the cloud session, then the updates; the separate try blocks let the later steps
    // run after a failed config load.
    QTimer::singleShot(0, [config, cloud] {
        try {
            config->init();
        } catch (const std::exception& e) {
            debugLog(QStringLiteral("ApiConfig init error: ") + QString::fromUtf8(e.what()));
        }
        cloud->restoreSession();
        try {
            UpdateService::shared().init();
        } catch (const std::exception& e) {
            debugLog(QStringLiteral("UpdateService init error: ") + QString::fromUtf8(e.what()));
        }
    });
}

TijorixApp::TijorixApp(AppServices& services, QWidget* parent)
    : TijorixApp(services, defaultGateServices(services), defaultScreenFactory(), parent) {}

TijorixApp::TijorixApp(AppServices& services, GateServices gate, ScreenFactory factory, QWidget* parent)
    : QWidget(parent),
      state_(std::make_unique<AppState>(services)),
      locale_(std::make_unique<LocaleProvider>()),
      theme_(std::make_unique<ThemeProvider>()),
      prefs_(std::make_unique<UiPrefs>()) {
    setObjectName(QStringLiteral("TijorixApp"));
    // Built from the four objects of the initialiser list, so these have to exist first.
    ctx_ = std::make_unique<AppContext>(AppContext{*state_, *locale_, *theme_, *prefs_, services.sectors(), services});
    // Comes before the gate, which builds its first screen in its constructor.
    LayoutDensity::instance().follow(prefs_.get());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    gate_ = new RootGate(*ctx_, std::move(gate), std::move(factory), this);
    layout->addWidget(gate_);

    // No fade here: there is no earlier look to fade from.
    applyTheme(false);
    applyLocale();
    connect(theme_.get(), &ThemeProvider::changed, this, [this] { applyTheme(true); });
    connect(locale_.get(), &LocaleProvider::changed, this, [this] { applyLocale(); });
    if (QWidget* w = window(); w && w != this) w->installEventFilter(this);
    // Measuring a start: every paint of the program is looked at until the
    // loaded dashboard has been painted.
    if (StartupTiming::enabled()) QCoreApplication::instance()->installEventFilter(this);
}

// Defined here because the header only forward-declares the types held by the unique_ptr members.
TijorixApp::~TijorixApp() = default;

void TijorixApp::applyTheme(bool animate) {
    QWidget* top = window();
    QLabel* fade = nullptr;
    if (animate && top->isVisible() && AppTheme::animationsEnabled()) {
        // Cross-fade: the old look on top, fading out over the new one.
        fade = new QLabel(top);
        // The picture must be taken before the new theme is applied below, or it would show the
        // new look. The label is not in a layout, so it gets the window's full area by hand.
        fade->setPixmap(top->grab());
        fade->setGeometry(top->rect());
        fade->show();
        fade->raise();
    }
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        AppTheme::apply(*app, theme_->isDark());
    AppTheme::applyTo(top, theme_->isDark());
    if (fade) {
        auto* effect = new QGraphicsOpacityEffect(fade);
        fade->setGraphicsEffect(effect);
        auto* anim = new QPropertyAnimation(effect, "opacity", fade);
        anim->setDuration(200);
        anim->setStartValue(1.0);
        anim->setEndValue(0.0);
        // The label owns the effect and the animation, so deleting it removes all three.
        connect(anim, &QPropertyAnimation::finished, fade, &QObject::deleteLater);
        anim->start();
    }
}

void TijorixApp::applyLocale() {
    const QLocale l = locale_->locale();
    // The default locale serves objects that are created later without one; the window's own is
    // set for the widgets already in it.
    QLocale::setDefault(l);
    window()->setLocale(l);
}

bool TijorixApp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && StartupTiming::enabled()) {
        StartupTiming::report("first paint");
        const AuthOrApp* authOrApp = gate_->authOrApp();
        // The shell can be painted before its data is there, so both the loaded state and the
        // shell screen are required. After that the application-wide filter is removed.
        if (ctx_->state.initialized() && authOrApp && authOrApp->screen() == AuthOrApp::Screen::shell) {
            StartupTiming::report("dashboard ready");
            QCoreApplication::instance()->removeEventFilter(this);
        }
    }
    if (event->type() == QEvent::WindowStateChange && watched == window()) {
        const bool minimized = window()->windowState() & Qt::WindowMinimized;
        // Maximising also sends this event, and with timing on the filter can see one event twice.
        // The comparison lets through just a real change of the minimised state, which the gate
        // then handles like the application being hidden or active.
        if (minimized != windowMinimized_) {
            windowMinimized_ = minimized;
            gate_->onApplicationStateChanged(minimized ? Qt::ApplicationHidden : Qt::ApplicationActive);
        }
    }
    // The events seen here are watched and not consumed.
    return QWidget::eventFilter(watched, event);
}

}  // namespace tijorix::ui
