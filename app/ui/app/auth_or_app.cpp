/*
 * Keeps one top-level screen in a stack and derives which one from the application state. Each
 * state change runs update(), which picks the screen by priority and replaces the old widget if
 * the choice differs.
 */
#include "app/auth_or_app.h"

#include "app/app_context.h"
#include "app/damaged_file_screen.h"
#include "state/app_state.h"

namespace tijorix::ui {

AuthOrApp::AuthOrApp(AppContext& ctx, ScreenFactory factory, QWidget* parent)
    : QStackedWidget(parent), ctx_(ctx), factory_(std::move(factory)) {
    setObjectName(QStringLiteral("AuthOrApp"));
    connect(&ctx_.state, &AppState::changed, this, &AuthOrApp::update);
    // Picks the first screen directly, as no change signal may follow if the state is already
    // loaded.
    update();
}

// Hides QWidget::update(), so calling it here re-evaluates the screen and does not request a
// repaint. The first matching condition wins: a load error outranks a missing sign-in.
void AuthOrApp::update() {
    AppState& s = ctx_.state;
    Screen next = Screen::shell;
    if (!s.initialized())
        next = Screen::splash;
    else if (s.loadError())
        next = Screen::unreadable;
    else if (!s.integrityProblems().isEmpty() && s.writesStopped())
        next = Screen::damaged;
    else if (!s.isLoggedIn())
        next = Screen::auth;
    else if (!s.business())
        next = Screen::setup;
    // The file is checked once the window shows something of the shop.
    if (next != Screen::splash && next != Screen::unreadable) s.startIntegrityCheck();
    if (next == shown_) return;

    QWidget* w = nullptr;
    if (next == Screen::unreadable || next == Screen::damaged) {
        w = new DamagedFileScreen(ctx_, next == Screen::damaged ? DamagedFileScreen::Kind::failedCheck
                                                                : DamagedFileScreen::Kind::unreadable);
    } else {
        const ScreenFactory::Maker& make = next == Screen::splash ? factory_.splash
                                           : next == Screen::auth ? factory_.auth
                                           : next == Screen::setup ? factory_.setup
                                                                   : factory_.shell;
        w = make(ctx_, [] {});
    }
    addWidget(w);
    setCurrentWidget(w);
    if (current_) {
        removeWidget(current_);
        // Deletion is deferred because the state change may have come from a button on this very
        // screen, whose click handler is still running.
        current_->deleteLater();
    }
    current_ = w;
    shown_ = next;
}

}  // namespace tijorix::ui
