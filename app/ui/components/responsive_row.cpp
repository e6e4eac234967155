#include "components/responsive_row.h"

#include "components/tile_grid_layout.h"

namespace tijorix::ui {

ResponsiveRow::ResponsiveRow(const QList<QWidget*>& children, int breakpoint, QWidget* parent)
    : QWidget(parent), breakpoint_(breakpoint), count_(0), grid_(new TileGridLayout(this)) {
    for (QWidget* c : children) {
        if (!c) continue;
        grid_->addWidget(c);
        ++count_;
    }
    // Cards side by side line up top and bottom; fixed-height controls keep
    // their height at the top of the row.
    grid_->setRowAlignment(TileGridLayout::RowAlignment::Stretch);
    grid_->setPolicy([this](int width) {
        return isRowAt(width) ? TileGridLayout::Arrangement{std::max(1, count_), kGap, kGap}
                              : TileGridLayout::Arrangement{1, kGap, kGap};
    });
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

}  // namespace tijorix::ui
