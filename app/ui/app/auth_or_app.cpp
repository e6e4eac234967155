#include "app/auth_or_app.h"

#include "app/app_context.h"
#include "state/app_state.h"

namespace tijorix::ui {

AuthOrApp::AuthOrApp(AppContext& ctx, ScreenFactory factory, QWidget* parent)
    : QStackedWidget(parent), ctx_(ctx), factory_(std::move(factory)) {
    setObjectName(QStringLiteral("AuthOrApp"));
    connect(&ctx_.state, &AppState::changed, this, &AuthOrApp::update);
    update();
}

void AuthOrApp::update() {
    const AppState& s = ctx_.state;
    Screen next = Screen::shell;
    if (!s.initialized())
        next = Screen::splash;
    else if (!s.isLoggedIn())
        next = Screen::auth;
    else if (!s.business())
        next = Screen::setup;
    if (next == shown_) return;

    const ScreenFactory::Maker& make = next == Screen::splash ? factory_.splash
                                       : next == Screen::auth ? factory_.auth
                                       : next == Screen::setup ? factory_.setup
                                                               : factory_.shell;
    QWidget* w = make(ctx_, [] {});
    addWidget(w);
    setCurrentWidget(w);
    if (current_) {
        removeWidget(current_);
        current_->deleteLater();
    }
    current_ = w;
    shown_ = next;
}

}  // namespace tijorix::ui
