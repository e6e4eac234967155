/*
 * Keeps one screen on display and swaps it when the state flags change. The flags loading_,
 * locked_, showIntro_ and needsLegal_ are the whole input of rebuild(), which picks a screen from
 * them, and show() replaces the old widget. Screens report back through the callback given to
 * their maker, which changes a flag and calls rebuild() again. Return from the background takes
 * the same path: pausedAt_ notes when the app went away, and the resume check may set locked_.
 */
#include "app/root_gate.h"

#include "settings/start_settings.h"

#include "app/app_context.h"
#include "app/auth_or_app.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace tijorix::ui {

namespace {
constexpr qint64 kBriefAwayMicros = 4'000'000;      // a switch away shorter than this never locks
constexpr qint64 kRecentUnlockMicros = 10'000'000;  // nor does a return this soon after an unlock
}  // namespace

RootGate::RootGate(AppContext& ctx, GateServices services, ScreenFactory factory, QWidget* parent)
    : QStackedWidget(parent), ctx_(ctx), services_(std::move(services)), factory_(std::move(factory)) {
    setObjectName(QStringLiteral("RootGate"));
    rebuild();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &RootGate::onApplicationStateChanged);
    // Queued, so the splash is up and the constructor has returned before the services are asked.
    QPointer<RootGate> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->_checkInitialState();
    });
}

void RootGate::_checkInitialState() {
    const bool onboarded = StartSettings().onboardingCompleted();
    const bool lockEnabled = services_.isLockEnabled && services_.isLockEnabled();
    // A service left empty counts as no lock here, and as accepted for the legal check below.
    const bool accepted = !services_.hasAcceptedLegal || services_.hasAcceptedLegal();
    showIntro_ = !onboarded;
    locked_ = lockEnabled;
    needsLegal_ = onboarded && !accepted;
    loading_ = false;
    rebuild();
}

void RootGate::show(Screen s, QWidget* w) {
    // The new screen goes in before the old one leaves, so the stack is not empty in between. The
    // old one is deleted later because this call often comes from its own signal or callback.
    addWidget(w);
    setCurrentWidget(w);
    if (current_) {
        removeWidget(current_);
        current_->deleteLater();
    }
    current_ = w;
    shown_ = s;
    authOrApp_ = qobject_cast<AuthOrApp*>(w);
    Q_EMIT screenChanged(s);
}

void RootGate::rebuild() {
    Screen next = Screen::authOrApp;
    if (loading_) next = Screen::splash;
    else if (locked_) next = Screen::lock;
    else if (showIntro_) next = Screen::intro;
    else if (needsLegal_) next = Screen::legal;
    // The test of current_ lets the first splash through, since shown_ already says splash before
    // anything is built.
    if (current_ && next == shown_) return;

    QPointer<RootGate> self(this);
    switch (next) {
    case Screen::splash:
        // The splash gets an empty callback: _checkInitialState() ends it.
        show(next, factory_.splash(ctx_, [] {}));
        break;
    case Screen::lock:
        show(next, factory_.lock(ctx_, [self] {
            if (!self) return;
            // The unlock time is stored before the rebuild, so a resume right afterwards finds it
            // and does not lock again.
            if (self->services_.setLastUnlock) self->services_.setLastUnlock(Platform::clock().now());
            self->pausedAt_.reset();
            self->locked_ = false;
            self->rebuild();
        }));
        break;
    case Screen::intro:
        show(next, factory_.intro(ctx_, [self] {
            if (!self) return;
            // The first run goes straight on to sign-in, which records the
            // legal acceptance itself.
            self->showIntro_ = false;
            self->needsLegal_ = false;
            self->rebuild();
        }));
        break;
    case Screen::legal:
        show(next, factory_.legal(ctx_, [self] {
            if (!self) return;
            if (self->services_.acceptLegal) self->services_.acceptLegal();
            self->needsLegal_ = false;
            self->rebuild();
        }));
        break;
    case Screen::authOrApp:
        show(next, new AuthOrApp(ctx_, factory_));
        break;
    }
}

void RootGate::onApplicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) {
        pausedAt_ = Platform::clock().now();
        return;
    }
    if (state == Qt::ApplicationActive) _recheckLockOnResume();
}

void RootGate::_recheckLockOnResume() {
    if ((services_.biometricInProgress && services_.biometricInProgress()) || locked_) return;
    const Timestamp now = Platform::clock().now();
    // Away 3 s returns here. Away 5 s goes on: an unlock 8 s ago still prevents the lock, one 30 s
    // ago does not.
    if (pausedAt_ && now.micros() - pausedAt_->micros() < kBriefAwayMicros) {
        pausedAt_.reset();
        return;
    }
    pausedAt_.reset();
    if (services_.lastUnlock) {
        const auto last = services_.lastUnlock();
        if (last && now.micros() - last->micros() < kRecentUnlockMicros) return;
    }
    if (services_.isLockEnabled && services_.isLockEnabled() && !locked_) {
        locked_ = true;
        rebuild();
    }
}

}  // namespace tijorix::ui
