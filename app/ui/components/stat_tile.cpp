/*
 * Composes a card that shows one figure, with a badge and label above it and an optional change
 * below. The change and its direction are kept as fields, and both the constructor and setDelta()
 * pass them to the label through refreshDelta(). Colours not given by the caller come from the
 * theme.
 */
#include "components/stat_tile.h"

#include "components/auto_fit_text.h"
#include "components/clamped_label.h"
#include "components/icon_badge.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tijorix::ui {

StatTile::StatTile(const QString& label, const QString& value, const QString& delta,
                   DeltaDirection direction, const QString& icon, const QColor& accent, QWidget* parent)
    : QWidget(parent), label_(label), delta_(delta), direction_(direction), accent_(accent),
      icon_(new IconBadge(icon, 34, IconBadge::Shape::RoundedSquare, this)),
      labelText_(new ClampedLabel(label.toUpper(), this)),
      value_(new AutoFitText(value, AppTheme::money(20), Qt::AlignLeft | Qt::AlignVCenter, this)),
      deltaLabel_(new ClampedLabel(QString(), this)) {
    icon_->setCornerRadius(10);
    icon_->setVisible(!icon.isEmpty());
    // Without an accent of its own the badge takes a theme tone in place of a fixed tint.
    if (accent_.isValid()) icon_->setTint(accent_);
    else icon_->setTone(PillTone::Primary);

    labelText_->setFont(AppTheme::eyebrow());
    labelText_->setColorRole(ClampedLabel::ColorRole::Secondary);
    labelText_->setMaxLines(3);  // "TOTAL UDHAAR (DENA BAKI)" on a narrow tile

    QFont df = AppTheme::uiFont(9.5);
    df.setWeight(QFont::DemiBold);
    deltaLabel_->setFont(df);
    deltaLabel_->setMaxLines(1);
    // A function rather than a fixed colour, so the label can follow both the direction and the
    // theme without being set again.
    deltaLabel_->setColorFunction([this] { return deltaColor(); });

    auto* col = new QVBoxLayout(this);
    // Room for the card's shadow is added to the 14-pixel padding, as the shadow lies within the
    // widget's own rectangle.
    col->setContentsMargins(QMargins(14, 14, 14, 14) + AppTheme::cardDecoration(false).shadowMargins);
    col->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(icon_, 0, Qt::AlignVCenter);
    top->addWidget(labelText_, 1, Qt::AlignVCenter);
    col->addLayout(top);
    col->addSpacing(2);
    col->addWidget(value_);
    col->addWidget(deltaLabel_);
    col->addStretch(1);
    // The change label was created empty; this gives it its first text, or hides it when there is
    // no change.
    refreshDelta();
}

void StatTile::setValue(const QString& value) { value_->setText(value); }

void StatTile::setDelta(const QString& delta, DeltaDirection direction) {
    delta_ = delta;
    direction_ = direction;
    refreshDelta();
}

QString StatTile::value() const { return value_->text(); }
QString StatTile::shownLabel() const { return labelText_->text(); }

// The arrow is added only here, so delta() still returns the bare text: "5%" going down is shown
// as "▼ 5%". An empty change gets no arrow either.
QString StatTile::shownDelta() const {
    if (delta_.isEmpty()) return {};
    return (direction_ == DeltaDirection::Up ? QStringLiteral("▲ ") : QStringLiteral("▼ ")) + delta_;
}

QColor StatTile::deltaColor() const {
    return direction_ == DeltaDirection::Up ? AppTheme::toneColors(PillTone::Success, AppTheme::isDark(this)).foreground
                                            : AppTheme::colors(this).danger;
}

QColor StatTile::accent() const { return accent_.isValid() ? accent_ : AppTheme::colors(this).brand; }

// To be called after delta_ and direction_ are set, since text and visibility are both read from
// them.
void StatTile::refreshDelta() {
    deltaLabel_->setText(shownDelta());
    deltaLabel_->update();
    deltaLabel_->setVisible(!delta_.isEmpty());
}

// Paints just the card; the child widgets draw themselves over it.
void StatTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    AppTheme::paintCard(p, rect(), AppTheme::cardDecoration(AppTheme::isDark(this)));
}

}  // namespace tijorix::ui
