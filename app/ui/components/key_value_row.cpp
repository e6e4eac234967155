/*
 * Puts a label and a value side by side, the label taking the spare width. The money flag decides
 * the value's font and whether its measured width becomes a minimum, both when built and in
 * setValue(). Vertical margins follow the shared LayoutDensity for as long as the row lives.
 */
#include "components/key_value_row.h"

#include "components/clamped_label.h"
#include "theme/app_theme.h"
#include "theme/layout_density.h"

#include <QHBoxLayout>

namespace tijorix::ui {

KeyValueRow::KeyValueRow(const QString& label, const QString& value, bool money, const QColor& valueColor,
                         QWidget* parent)
    : QWidget(parent), money_(money), label_(new ClampedLabel(label, this)),
      value_(new ClampedLabel(value, this)), row_(new QHBoxLayout(this)) {
    label_->setMaxLines(2);
    label_->setColorRole(ClampedLabel::ColorRole::Secondary);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An invalid colour, the default argument, leaves the label's own colour in place.
    if (valueColor.isValid()) value_->setColor(valueColor);
    if (money_) {
        value_->setFont(AppTheme::money(15));
        value_->setMaxLines(1);
        // An amount is never shortened: the label gives way first.
        value_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        // Must come after setFont(), because the width is measured in the font in use.
        value_->setMinimumWidth(value_->naturalWidth());
    } else {
        QFont vf = AppTheme::uiFont();
        vf.setWeight(QFont::DemiBold);
        value_->setFont(vf);
        value_->setMaxLines(2);
    }

    row_->setSpacing(12);
    row_->addWidget(label_, 1);
    row_->addWidget(value_, 0);

    LayoutDensity& density = LayoutDensity::instance();
    // The signal reports later changes, so the present state is applied by hand first.
    applyDensity(density.isDense());
    connect(&density, &LayoutDensity::denseChanged, this, &KeyValueRow::applyDensity);
}

void KeyValueRow::setValue(const QString& value) {
    value_->setText(value);
    // Measured again for the new amount; the old minimum could be too narrow for a longer one.
    if (money_) value_->setMinimumWidth(value_->naturalWidth());
}

QString KeyValueRow::label() const { return label_->text(); }
QString KeyValueRow::value() const { return value_->text(); }

// applyDensity() sets top and bottom alike, so the top margin stands for both.
int KeyValueRow::verticalSpacing() const { return row_->contentsMargins().top(); }

void KeyValueRow::applyDensity(bool dense) {
    const int v = LayoutDensity::rowSpacing(dense);
    row_->setContentsMargins(0, v, 0, v);
}

}  // namespace tijorix::ui
