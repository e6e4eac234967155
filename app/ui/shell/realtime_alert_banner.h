#pragma once

#include "records/notices.h"

#include <QWidget>
#include <optional>

class QLabel;
class QTimer;
class QToolButton;
class QVariantAnimation;
class QGraphicsOpacityEffect;

namespace tijorix {
class AppState;
}

namespace tijorix::ui {

class IconBadge;

// The banner across the top of the main tabs that shows each alert the
// application state raises. An alert stays four seconds; a newer one
// replaces it and gets its own four seconds. It slides down and fades in
// over 280 ms, and back up when it hides. The close button hides it at once.
//
// The banner positions itself across the top of its parent widget.
class RealtimeAlertBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowMs = 4000;
    static constexpr int kAnimationMs = 280;

    explicit RealtimeAlertBanner(AppState& state, QWidget* parent);

    // How long an alert stays (tests shorten it).
    void setShowDuration(int ms);
    int showDuration() const { return showMs_; }
    // Milliseconds until the alert on screen hides, or -1 when none is timed.
    int remainingMs() const;

    void showAlert(const AppAlert& alert);
    // Hides at once (the close button); the running timer later hides nothing.
    void dismiss();

    // Whether an alert is on screen (or sliding in).
    bool isShowingAlert() const { return shown_; }
    std::optional<AppAlert> currentAlert() const { return alert_; }
    QString titleText() const;
    QString messageText() const;
    QString badgeText() const;
    QToolButton* closeButton() const { return close_; }
    // 0 hidden … 1 fully in place.
    qreal progress() const { return progress_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void animateTo(qreal target);
    void applyProgress(qreal p);
    void place();

    int showMs_ = kShowMs;
    bool shown_ = false;
    qreal progress_ = 0;
    std::optional<AppAlert> alert_;
    QTimer* timer_ = nullptr;
    QVariantAnimation* anim_ = nullptr;
    QGraphicsOpacityEffect* opacity_ = nullptr;
    IconBadge* icon_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* badge_ = nullptr;
    QLabel* message_ = nullptr;
    QToolButton* close_ = nullptr;
};

}  // namespace tijorix::ui
