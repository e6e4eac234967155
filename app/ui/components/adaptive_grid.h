#pragma once

#include <QList>
#include <QWidget>
#include <optional>

namespace tijorix::ui {

class TileGridLayout;

// Tiles that wrap into as many columns as fit the minimum tile width (never
// fewer than 1, never more than 3), all columns the same width.
class AdaptiveGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxColumns = 3;

    AdaptiveGrid(const QList<QWidget*>& tiles, int minTileWidth, int spacing,
                 std::optional<int> tileHeight = std::nullopt, QWidget* parent = nullptr);

    // Columns for an available width: width ÷ minimum tile width, rounded
    // down and kept between 1 and 3.
    static int columnsFor(int width, int minTileWidth);
    // (width − spacing × (columns − 1)) ÷ columns.
    static int tileWidthFor(int width, int minTileWidth, int spacing);

    int columnCount() const { return columnsFor(width(), minTileWidth_); }
    int tileWidth() const { return tileWidthFor(width(), minTileWidth_, spacing_); }
    int minTileWidth() const { return minTileWidth_; }
    int spacing() const { return spacing_; }

private:
    int minTileWidth_;
    int spacing_;
    TileGridLayout* grid_;
};

}  // namespace tijorix::ui
