/*
 * Arranges tiles in equal columns by giving TileGridLayout a policy that turns the available width
 * into a column count. The policy and the public getters share columnsFor(), so both report the
 * same count.
 */
#include "components/adaptive_grid.h"

#include "components/tile_grid_layout.h"

#include <algorithm>

namespace tijorix::ui {

int AdaptiveGrid::columnsFor(int width, int minTileWidth) {
    // A minimum of zero or less fits any number of tiles: the cap applies.
    if (minTileWidth <= 0) return kMaxColumns;
    // With a minimum of 300, a width of 200 gives 0, raised to 1; 700 gives 2; 1200 gives 4, cut
    // to 3. Spacing is not counted here.
    return std::clamp(std::max(0, width) / minTileWidth, 1, kMaxColumns);
}

int AdaptiveGrid::tileWidthFor(int width, int minTileWidth, int spacing) {
    const int columns = columnsFor(width, minTileWidth);
    // Width 1000, minimum 300 and spacing 16 give 3 columns of (1000 - 32) / 3 = 322, rounded
    // down.
    return std::max(0, (width - spacing * (columns - 1)) / columns);
}

AdaptiveGrid::AdaptiveGrid(const QList<QWidget*>& tiles, int minTileWidth, int spacing,
                           std::optional<int> tileHeight, QWidget* parent)
    : QWidget(parent), minTileWidth_(minTileWidth), spacing_(std::max(0, spacing)),
      grid_(new TileGridLayout(this)) {
    for (QWidget* t : tiles)
        if (t) grid_->addWidget(t);
    grid_->setTileHeight(tileHeight);
    grid_->setRowAlignment(TileGridLayout::RowAlignment::Stretch);
    // The layout is a child of this widget, so the captured pointer stays valid while the layout
    // exists.
    grid_->setPolicy([this](int width) {
        return TileGridLayout::Arrangement{columnsFor(width, minTileWidth_), spacing_, spacing_};
    });
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

}  // namespace tijorix::ui
