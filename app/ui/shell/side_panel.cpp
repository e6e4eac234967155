/*
 * Holds one secondary screen at a time under a header strip. setScreen() swaps the screen and owns
 * it from then on, and setMaximized() only rewrites the header's texts. The two header buttons do
 * no work here: they emit maximizeToggled() and closeRequested(), and whoever owns the panel must
 * resize it, empty it and report the new state back through setMaximized().
 */
#include "shell/side_panel.h"

#include "shell/shell_metrics.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace tijorix::ui {

SidePanel::SidePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sidePanel"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("sidePanelHeader"));
    header_->setFixedHeight(ShellMetrics::kPanelHeaderHeight);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(12, 0, 6, 0);
    row->setSpacing(6);
    auto* icon = new QLabel(QStringLiteral("◧"), header_);
    icon->setFont(AppTheme::uiFont(11));
    row->addWidget(icon);
    title_ = new QLabel(header_);
    QFont tf = AppTheme::uiFont(9.5);
    tf.setBold(true);
    title_->setFont(tf);
    row->addWidget(title_, 1);
    maximize_ = new QToolButton(header_);
    maximize_->setAutoRaise(true);
    maximize_->setCursor(Qt::PointingHandCursor);
    close_ = new QToolButton(header_);
    close_->setAutoRaise(true);
    close_->setText(QStringLiteral("✕"));
    close_->setToolTip(QStringLiteral("Close view / बंद करें"));
    close_->setAccessibleName(close_->toolTip());
    close_->setCursor(Qt::PointingHandCursor);
    row->addWidget(maximize_);
    row->addWidget(close_);
    connect(maximize_, &QToolButton::clicked, this, &SidePanel::maximizeToggled);
    connect(close_, &QToolButton::clicked, this, &SidePanel::closeRequested);
    layout_->addWidget(header_);
    // Must come after the title and the maximize button exist, as it fills in their texts.
    setMaximized(false);
}

void SidePanel::setScreen(QWidget* screen, const QString& kind) {
    // Passing the current screen again must stop here, or it would be scheduled for deletion and
    // then shown. Its kind is left as it was too.
    if (screen_ == screen) return;
    if (screen_) {
        layout_->removeWidget(screen_);
        screen_->hide();
        // Deletion waits for the event loop, so a screen may cause its own replacement from one of
        // its signal handlers. It is hidden first because it would otherwise stay visible until
        // then.
        screen_->deleteLater();
    }
    screen_ = screen;
    kind_ = kind;
    if (screen) {
        screen->setParent(this);
        layout_->addWidget(screen, 1);
        // setParent() hides a widget, so it has to be shown explicitly.
        screen->show();
    }
}

void SidePanel::setMaximized(bool maximized) {
    title_->setText(maximized ? QStringLiteral("Full Screen View (पूर्ण स्क्रीन)")
                              : QStringLiteral("Split Panel Mode (विभाजित दृश्य)"));
    maximize_->setText(maximized ? QStringLiteral("❐") : QStringLiteral("⛶"));
    // The title names the present state, the button what a click will do.
    maximize_->setToolTip(maximized ? QStringLiteral("Restore Split View") : QStringLiteral("Maximize to Full Screen"));
    maximize_->setAccessibleName(maximize_->toolTip());
}

void SidePanel::setHeaderVisible(bool visible) { header_->setVisible(visible); }

QString SidePanel::headerText() const { return title_->text(); }

void SidePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ThemeColors& c = AppTheme::colors(this);
    p.fillRect(rect(), c.background);
    // With the header hidden the layout gives its height to the screen, so no strip or line is
    // drawn.
    if (header_->isVisible()) {
        p.fillRect(header_->geometry(), c.surface);
        p.setPen(c.border);
        p.drawLine(header_->geometry().bottomLeft(), header_->geometry().bottomRight());
    }
}

}  // namespace tijorix::ui
