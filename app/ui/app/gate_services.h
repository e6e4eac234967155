#pragma once

#include "foundation/timestamp.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace tijorix {
class AppServices;
}

namespace tijorix::ui {

struct AppContext;

// What the root gate needs from the lock and legal services, and how it
// builds the screens it shows. The application wires the real services and
// screens (screen_factory.cpp); tests give their own.
struct GateServices {
    std::function<bool()> isLockEnabled;
    std::function<bool()> hasAcceptedLegal;
    std::function<void()> acceptLegal;
    std::function<std::optional<Timestamp>()> lastUnlock;
    std::function<void(Timestamp)> setLastUnlock;
    std::function<bool()> biometricInProgress;
};

// Each maker builds a screen; `done` is called when the screen reports that
// it is finished (unlocked, intro done, legal accepted).
struct ScreenFactory {
    using Maker = std::function<QWidget*(AppContext&, std::function<void()> done)>;
    Maker splash;
    Maker lock;
    Maker intro;
    Maker legal;
    Maker auth;
    Maker setup;
    Maker shell;
};

// The real services and screens of the application.
GateServices defaultGateServices(AppServices& services);
ScreenFactory defaultScreenFactory();

}  // namespace tijorix::ui
