/*
 * Builds the page header once, then moves one optional action widget between two layout slots as
 * the window's width crosses kActionBesideFrom. placeAction() makes that choice; it runs from the
 * constructor, on show, on the header's own resizes and, through an event filter installed on
 * show, on resizes of the top-level window. The current side is kept in actionBeside_, so a call
 * that changes nothing leaves the layouts alone.
 */
#include "components/terminal_header.h"

#include "components/clamped_label.h"
#include "components/icon_badge.h"
#include "theme/app_layout.h"
#include "theme/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tijorix::ui {

TerminalHeader::TerminalHeader(const QString& emoji, const QString& title, const QString& subtitle,
                               QWidget* action, QWidget* tabBar, const QColor& accent, QWidget* parent)
    : QWidget(parent), accent_(accent), tile_(new IconBadge(emoji, 48, IconBadge::Shape::RoundedSquare, this)),
      title_(new ClampedLabel(title, this)), subtitle_(new ClampedLabel(subtitle, this)), action_(action),
      tabBar_(tabBar), besideSlot_(new QHBoxLayout), belowSlot_(new QHBoxLayout) {
    // An invalid QColor, such as a default-constructed one, means no accent and falls back to the
    // primary tone.
    if (accent_.isValid()) tile_->setTint(accent_);
    else tile_->setTone(PillTone::Primary);
    tile_->setCornerRadius(14);
    tile_->setGlyphScale(0.52);

    QFont tf = AppTheme::uiFont(14);
    tf.setWeight(QFont::Bold);
    title_->setFont(tf);
    title_->setMaxLines(2);
    subtitle_->setFont(AppTheme::uiFont(9.5));
    subtitle_->setColorRole(ClampedLabel::ColorRole::Secondary);
    subtitle_->setMaxLines(2);
    subtitle_->setVisible(!subtitle.isEmpty());

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 14, 16, 0);
    col->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(tile_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    top->addLayout(texts, 1);
    besideSlot_->setContentsMargins(0, 0, 0, 0);
    top->addLayout(besideSlot_);
    col->addLayout(top);

    // The left margin is the tile's 48 pixels plus the 12 of spacing after it, so an action placed
    // below lines up with the title.
    belowSlot_->setContentsMargins(60, 0, 0, 0);
    col->addLayout(belowSlot_);

    if (tabBar_) {
        tabBar_->setFixedHeight(kTabBarHeight);
        col->addWidget(tabBar_);
    } else {
        col->addSpacing(12);
    }
    // The parent is set before placeAction(), which counts an action as not yet placed only if
    // this header is its parent.
    if (action_) action_->setParent(this);
    placeAction();
}

QString TerminalHeader::emoji() const { return tile_->glyph(); }
QString TerminalHeader::title() const { return title_->text(); }
QString TerminalHeader::subtitle() const { return subtitle_->text(); }

void TerminalHeader::placeAction() {
    const bool beside = AppLayout::windowWidth(this) >= kActionBesideFrom;
    const bool first = action_ && action_->parentWidget() == this && besideSlot_->indexOf(action_) < 0 &&
                       belowSlot_->indexOf(action_) < 0;
    // A first placement goes through even when the side equals the initial false; otherwise a
    // narrow window would leave the action in neither slot.
    if (!action_ || (!first && beside == actionBeside_)) {
        actionBeside_ = beside;
        return;
    }
    actionBeside_ = beside;
    besideSlot_->removeWidget(action_);
    belowSlot_->removeWidget(action_);
    if (beside) besideSlot_->addWidget(action_, 0, Qt::AlignTop);
    else belowSlot_->addWidget(action_, 0, Qt::AlignLeft);
    // Changing a widget's parent hides it, so it has to be shown again after placing.
    action_->show();
}

void TerminalHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeAction();
}

void TerminalHeader::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Follow the window's width even when this header does not resize with it.
    QWidget* w = window();
    // A header that is itself the window already gets the resizes and needs no filter. After a
    // move to another window the old filter is removed first, so just one window is watched.
    if (w != this && w != watchedWindow_) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = w;
        w->installEventFilter(this);
    }
    placeAction();
}

bool TerminalHeader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) placeAction();
    return QWidget::eventFilter(watched, event);
}

void TerminalHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ThemeColors& c = AppTheme::colors(this);
    p.fillRect(rect(), c.surface);
    p.fillRect(QRect(0, height() - 1, width(), 1), c.border);
}

}  // namespace tijorix::ui
