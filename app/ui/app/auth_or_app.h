#pragma once

#include "app/gate_services.h"

#include <QStackedWidget>

namespace tijorix::ui {

// Follows the application state: the splash screen until its first load is
// done; the damaged-file screen when the shop could not be read or its file
// failed the background check (never a setup form over a damaged file);
// sign-in when nobody is signed in, business setup when no business is
// loaded, and the shell otherwise. Once a screen is up, the file's check
// starts in the background. Signing in, setting up the shop or signing
// out moves between them without any navigation call.
class AuthOrApp : public QStackedWidget {
    Q_OBJECT
public:
    enum class Screen { none, splash, unreadable, damaged, auth, setup, shell };

    AuthOrApp(AppContext& ctx, ScreenFactory factory, QWidget* parent = nullptr);
    Screen screen() const { return shown_; }

private:
    void update();

    AppContext& ctx_;
    ScreenFactory factory_;
    Screen shown_ = Screen::none;
    QWidget* current_ = nullptr;
};

}  // namespace tijorix::ui
