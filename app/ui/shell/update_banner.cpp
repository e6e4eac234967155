/*
 * Shows a coloured strip about a newer release. It starts hidden; showRelease() keeps a copy of
 * the release, sets the text and shows the strip, and the stored copy then drives the tint in
 * paintEvent() and is sent along with viewRequested().
 */
#include "shell/update_banner.h"

#include "components/clamped_label.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace tijorix::ui {

UpdateBanner::UpdateBanner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("updateBanner"));
    // Ignoring the width hint keeps a long message from widening the window; the height follows
    // the content.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(16, 8, 10, 8);
    h->setSpacing(10);
    auto* icon = ClampedLabel::styled(QStringLiteral("⟳"), 1, 1.2, QFont::Bold);
    text_ = ClampedLabel::styled({}, 2, 0.95, QFont::DemiBold);
    view_ = new QPushButton(QStringLiteral("Dekhein"));
    view_->setObjectName(QStringLiteral("updateBannerView"));
    view_->setProperty("tjxVariant", QStringLiteral("primary"));
    view_->setCursor(Qt::PointingHandCursor);
    close_ = new QToolButton;
    close_->setObjectName(QStringLiteral("updateBannerClose"));
    close_->setText(QStringLiteral("✕"));
    close_->setToolTip(QStringLiteral("Band karein"));
    close_->setAutoRaise(true);
    close_->setCursor(Qt::PointingHandCursor);
    // The widgets were created without a parent; adding them to this layout makes the banner their
    // owner.
    h->addWidget(icon, 0, Qt::AlignVCenter);
    h->addWidget(text_, 1, Qt::AlignVCenter);
    h->addWidget(view_, 0, Qt::AlignVCenter);
    h->addWidget(close_, 0, Qt::AlignVCenter);
    connect(view_, &QPushButton::clicked, this, [this] {
        // release_ is empty until showRelease() has been called, and must not be dereferenced
        // before that.
        if (release_) Q_EMIT viewRequested(*release_);
    });
    // Only hides the strip. The release stays stored, and a later showRelease() brings the strip
    // back.
    connect(close_, &QToolButton::clicked, this, &QWidget::hide);
    hide();
}

void UpdateBanner::showRelease(const ReleaseInfo& release) {
    release_ = release;
    text_->setText(release.mandatory
                       ? QStringLiteral("Naya version v") + release.version +
                             QStringLiteral(" aa gaya hai — ye update zaroori hai. Aapka ledger safe rehta hai.")
                       : QStringLiteral("Naya version v") + release.version +
                             QStringLiteral(" aa gaya hai. Update se aapka ledger safe rehta hai."));
    show();
    // show() does nothing on a strip already visible, so a repaint is requested for the case where
    // the mandatory flag, and with it the tint, has changed.
    update();
}

QString UpdateBanner::text() const { return text_->text(); }

void UpdateBanner::paintEvent(QPaintEvent*) {
    const ThemeColors& c = AppTheme::colors(this);
    const QColor tint = release_ && release_->mandatory ? c.warning : c.brand;
    QPainter p(this);
    // The dark theme uses twice the blend weight of the light one.
    p.fillRect(rect(), AppTheme::blend(tint, c.surface, c.dark ? 0.24 : 0.12));
    p.fillRect(QRect(0, height() - 1, width(), 1), AppTheme::blend(tint, c.surface, 0.4));
}

}  // namespace tijorix::ui
