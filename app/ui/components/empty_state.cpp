/*
 * Stacks a badge, two labels and an optional button in one centred column, all arranged in the
 * constructor. The compact flag picks the smaller fonts, gaps and margins there, and later tells
 * paintEvent() to draw nothing. The card's colours are looked up at each paint, so they match the
 * theme in force then.
 */
#include "components/empty_state.h"

#include "components/clamped_label.h"
#include "components/icon_badge.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tijorix::ui {

EmptyState::EmptyState(const QString& icon, const QString& title, const QString& message, QWidget* button,
                       bool compact, std::optional<QMargins> insets, QWidget* parent)
    : QWidget(parent), compact_(compact),
      icon_(new IconBadge(icon, compact ? 44 : 64, IconBadge::Shape::Circle, this)),
      title_(new ClampedLabel(title, this)), message_(new ClampedLabel(message, this)), button_(button) {
    icon_->setTone(PillTone::Primary);
    icon_->setGlyphScale(0.48);

    QFont tf = AppTheme::uiFont(compact ? 11.5 : 13.5);
    tf.setWeight(QFont::Bold);
    title_->setFont(tf);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    message_->setFont(AppTheme::uiFont(compact ? 9.5 : 10.5));
    message_->setColorRole(ClampedLabel::ColorRole::Secondary);
    message_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A hidden label takes no room in the layout, so the title is not followed by an empty line.
    message_->setVisible(!message.isEmpty());

    auto* col = new QVBoxLayout(this);
    QMargins m = insets.value_or(compact ? QMargins(12, 12, 12, 12) : QMargins(24, 28, 24, 28));
    // Added to the caller's insets too: the card is painted over the whole rect(), so the content
    // must also clear its shadow.
    if (!compact) m += AppTheme::cardDecoration(false).shadowMargins;
    col->setContentsMargins(m);
    col->setSpacing(compact ? 4 : 6);
    // Extra height keeps the group centred.
    col->addStretch(1);
    col->addWidget(icon_, 0, Qt::AlignHCenter);
    col->addSpacing(compact ? 4 : 8);
    col->addWidget(title_);
    col->addWidget(message_);
    // Without a button the extra gap is left out as well. The layout reparents a given button to
    // this widget, which then owns it.
    if (button_) {
        col->addSpacing(compact ? 6 : 10);
        col->addWidget(button_, 0, Qt::AlignHCenter);
    }
    col->addStretch(1);
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets a parent layout ask how high the column must be at a given width.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

QString EmptyState::title() const { return title_->text(); }
QString EmptyState::message() const { return message_->text(); }
QString EmptyState::icon() const { return icon_->glyph(); }

void EmptyState::paintEvent(QPaintEvent*) {
    if (compact_) return;
    QPainter p(this);
    AppTheme::paintCard(p, rect(), AppTheme::cardDecoration(AppTheme::isDark(this)));
}

}  // namespace tijorix::ui
