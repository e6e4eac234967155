/*
 * Shows the latest alert as a card that slides down from the top edge of the host, stays for a set
 * time and slides away again. showAlert() fills the widgets and starts both the animation and the
 * timer; the timer's end runs the animation backwards, while dismiss() skips it. progress_ runs
 * from 0 (above the edge, transparent) to 1 (at rest, opaque), and applyProgress() turns it into
 * opacity and position. shown_ says whether the banner is meant to be up, and turns false before
 * the slide out begins.
 */
#include "shell/realtime_alert_banner.h"

#include "components/icon_badge.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tijorix::ui {

namespace {

// Serves both as the widget's height and, with the margin added, as the distance of the slide.
constexpr int kBannerHeight = 76;
constexpr int kMargin = 12;
constexpr int kMaxWidth = 620;

QString glyphFor(AlertIcon icon) {
    switch (icon) {
    case AlertIcon::payments: return QStringLiteral("₹");
    case AlertIcon::inventory: return QStringLiteral("📦");
    case AlertIcon::trendingUp: return QStringLiteral("↗");
    case AlertIcon::trendingDown: return QStringLiteral("↘");
    case AlertIcon::receipt: return QStringLiteral("🧾");
    case AlertIcon::warning: return QStringLiteral("⚠");
    case AlertIcon::sync: return QStringLiteral("⟳");
    // Shares the glyph after the switch with values that are not listed, so the function always
    // returns something to draw.
    case AlertIcon::info: break;
    }
    return QStringLiteral("ℹ");
}

// Icon, colour and tag are not compared: an alert that differs just in these updates the banner in
// place without a new slide.
bool sameBanner(const AppAlert& a, const AppAlert& b) {
    return a.title == b.title && a.message == b.message;
}

}  // namespace

RealtimeAlertBanner::RealtimeAlertBanner(AppState& state, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("realtimeAlertBanner"));
    setAttribute(Qt::WA_StyledBackground, false);

    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (shown_) {
            // Cleared before the animation, because applyProgress() hides the widget at 0 only
            // when shown_ is false.
            shown_ = false;
            animateTo(0);
        }
    });

    anim_ = new QVariantAnimation(this);
    anim_->setDuration(kAnimationMs);
    anim_->setEasingCurve(QEasingCurve::OutCubic);
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { applyProgress(v.toReal()); });

    opacity_ = new QGraphicsOpacityEffect(this);
    opacity_->setOpacity(0);
    setGraphicsEffect(opacity_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 8, 10);
    row->setSpacing(12);
    icon_ = new IconBadge(QString(), 40, IconBadge::Shape::RoundedSquare, this);
    row->addWidget(icon_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("bannerTitle"));
    QFont tf = AppTheme::uiFont(11);
    tf.setBold(true);
    title_->setFont(tf);
    titleRow->addWidget(title_, 1);
    badge_ = new QLabel(this);
    badge_->setObjectName(QStringLiteral("bannerBadge"));
    badge_->setVisible(false);
    titleRow->addWidget(badge_, 0);
    texts->addLayout(titleRow);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("bannerMessage"));
    message_->setWordWrap(true);
    message_->setFont(AppTheme::uiFont(9.5));
    texts->addWidget(message_);
    row->addLayout(texts, 1);

    close_ = new QToolButton(this);
    close_->setText(QStringLiteral("✕"));
    close_->setToolTip(QStringLiteral("Close"));
    close_->setAutoRaise(true);
    connect(close_, &QToolButton::clicked, this, &RealtimeAlertBanner::dismiss);
    row->addWidget(close_, 0, Qt::AlignTop);

    if (parent) parent->installEventFilter(this);
    hide();

    // Bound to this object: the subscription ends when the banner goes.
    connect(&state, &AppState::alertRaised, this, &RealtimeAlertBanner::showAlert);
}

// Negative values become 0. The new time applies from the next alert; a countdown already running
// keeps its own.
void RealtimeAlertBanner::setShowDuration(int ms) { showMs_ = std::max(0, ms); }

void RealtimeAlertBanner::showAlert(const AppAlert& alert) {
    timer_->stop();
    // Has to be worked out before alert_ is overwritten. A banner already sliding out has shown_
    // false, so the same alert then counts as new and slides in again.
    const bool same = shown_ && alert_ && sameBanner(*alert_, alert);
    alert_ = alert;

    const QColor accent = alert.color.isValid() ? alert.color : QColor(0x0D, 0x94, 0x88);
    icon_->setGlyph(glyphFor(alert.icon));
    icon_->setTint(accent);
    title_->setText(alert.title);
    // A tag of blanks alone is treated like no tag, and the badge is hidden.
    const QString tag = alert.tag.value_or(QString()).trimmed();
    badge_->setText(tag);
    badge_->setVisible(!tag.isEmpty());
    badge_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 1px 8px;"
                                         " font-weight: 600; font-size: 8.5pt; }")
                              .arg(accent.name(), AppTheme::blend(accent, AppTheme::colors(this).surface, 0.16).name()));
    // Two lines at most, the rest cut with an ellipsis.
    const QFontMetrics fm(message_->font());
    // Estimates the width of a text line: the banner's width less 120 for the icon, close button
    // and spacing, but at least 120. A host 500 wide gives 476 - 120 = 356; one 200 wide gives 56,
    // raised to 120.
    const int w = std::max(120, std::min(kMaxWidth, parentWidget() ? parentWidget()->width() - 2 * kMargin : kMaxWidth) - 120);
    QString shownMsg = alert.message;
    // A message longer than two such lines is cut four average characters short of the full
    // length, as word wrapping rarely fills the first line to its end. The tooltip keeps the whole
    // text.
    if (fm.horizontalAdvance(alert.message) > 2 * w) shownMsg = fm.elidedText(alert.message, Qt::ElideRight, 2 * w - fm.averageCharWidth() * 4);
    message_->setText(shownMsg);
    message_->setToolTip(alert.message);
    message_->setMaximumHeight(fm.lineSpacing() * 2 + 2);

    // Set before the animation starts, as its first step at 0 would otherwise hide the banner
    // again.
    shown_ = true;
    place();
    show();
    raise();
    // A repeat of the alert on display leaves the position alone and just restarts the countdown
    // below; a different one comes in from above again.
    if (!same) {
        anim_->stop();
        progress_ = 0;
        animateTo(1);
    }
    timer_->start(showMs_);
}

// Takes the banner away at once. The animation is stopped first so that no later step brings the
// opacity back, and shown_ is false by the time applyProgress(0) decides on hiding.
void RealtimeAlertBanner::dismiss() {
    if (!shown_) return;
    shown_ = false;
    anim_->stop();
    applyProgress(0);
}

// Gives -1 when no countdown is running, which keeps that case apart from 0 milliseconds left.
int RealtimeAlertBanner::remainingMs() const { return timer_->isActive() ? timer_->remainingTime() : -1; }

QString RealtimeAlertBanner::titleText() const { return title_->text(); }
QString RealtimeAlertBanner::messageText() const { return message_->text(); }
// isVisibleTo() asks whether the badge would show if the banner did, so the answer does not depend
// on the banner being on screen.
QString RealtimeAlertBanner::badgeText() const { return badge_->isVisibleTo(const_cast<RealtimeAlertBanner*>(this)) ? badge_->text() : QString(); }

void RealtimeAlertBanner::animateTo(qreal target) {
    anim_->stop();
    anim_->setDuration(AppTheme::animationMs(kAnimationMs));
    // Starting from the present progress lets a slide out that interrupts a slide in continue from
    // where it was, without a jump.
    anim_->setStartValue(progress_);
    anim_->setEndValue(target);
    anim_->start();
}

void RealtimeAlertBanner::applyProgress(qreal p) {
    progress_ = p;
    opacity_->setOpacity(p);
    place();
    if (p <= 0.0 && !shown_) hide();
}

// Centres the banner and derives its height on screen from progress_. A host 1000 wide gives width
// 620 at x = 190; one 400 wide gives 376 at x = 12. The top is at 12 - 88 = -76 for progress 0,
// just out of sight, at -32 for 0.5 and at 12 for 1.
void RealtimeAlertBanner::place() {
    QWidget* host = parentWidget();
    if (!host) return;
    const int w = std::min(kMaxWidth, host->width() - 2 * kMargin);
    const int x = (host->width() - w) / 2;
    const int restY = kMargin;
    const int y = restY - static_cast<int>((1.0 - progress_) * (kBannerHeight + kMargin));
    // A host narrower than both margins together would give a negative width, which is raised to
    // 0.
    setGeometry(x, y, std::max(0, w), kBannerHeight);
}

bool RealtimeAlertBanner::eventFilter(QObject* watched, QEvent* event) {
    // Refits the banner to the new host width at its current progress, so a resize does not
    // disturb a running slide.
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void RealtimeAlertBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = AppTheme::colors(this);
    CardDecoration card = AppTheme::cardDecoration(c.dark);
    // The card is a local copy, so the theme's decoration is unchanged. Without shadow margins it
    // can fill the whole widget.
    card.shadowMargins = {0, 0, 0, 0};
    const QColor accent = alert_ && alert_->color.isValid() ? alert_->color : c.brand;
    card.borderColor = AppTheme::blend(accent, c.surface, 0.45);
    // The half pixel inset puts the centre of a one pixel border on the pixel grid and keeps it
    // inside the widget.
    AppTheme::paintCard(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), card);
}

}  // namespace tijorix::ui
