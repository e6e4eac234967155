#pragma once

#include "app/gate_services.h"

#include <QStackedWidget>
#include <optional>

namespace tijorix::ui {

class AuthOrApp;

// Decides the first screen: splash while the initial checks run, then the
// lock screen, the introduction, the legal acceptance, or AuthOrApp, tested
// in that order. Locks again when the app returns from the background after
// 4 seconds or more, unless it was unlocked less than 10 seconds ago or a
// biometric prompt is what sent it away.
class RootGate : public QStackedWidget {
    Q_OBJECT
public:
    enum class Screen { splash, lock, intro, legal, authOrApp };

    RootGate(AppContext& ctx, GateServices services, ScreenFactory factory, QWidget* parent = nullptr);

    // Reads the flags and leaves the splash screen (run once, queued at start).
    void _checkInitialState();
    // The lifecycle notices (from the application's state changes).
    void onApplicationStateChanged(Qt::ApplicationState state);
    void _recheckLockOnResume();

    Screen screen() const { return shown_; }
    bool isLoading() const { return loading_; }
    bool isLocked() const { return locked_; }
    AuthOrApp* authOrApp() const { return authOrApp_; }

Q_SIGNALS:
    void screenChanged(tijorix::ui::RootGate::Screen screen);

private:
    void rebuild();
    void show(Screen s, QWidget* w);

    AppContext& ctx_;
    GateServices services_;
    ScreenFactory factory_;
    bool loading_ = true;
    bool showIntro_ = false;
    bool locked_ = false;
    bool needsLegal_ = false;
    std::optional<Timestamp> pausedAt_;
    Screen shown_ = Screen::splash;
    QWidget* current_ = nullptr;
    AuthOrApp* authOrApp_ = nullptr;
};

}  // namespace tijorix::ui
