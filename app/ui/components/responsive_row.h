#pragma once

#include <QList>
#include <QWidget>

namespace tijorix::ui {

class TileGridLayout;

// Children side by side in equal shares with 10-pixel gaps when the row is at
// least `breakpoint` wide, otherwise stacked in a column with 10-pixel gaps.
class ResponsiveRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 10;

    ResponsiveRow(const QList<QWidget*>& children, int breakpoint, QWidget* parent = nullptr);

    int breakpoint() const { return breakpoint_; }
    // Whether the children are laid out as a row at the given or current width.
    bool isRowAt(int width) const { return width >= breakpoint_; }
    bool isRow() const { return isRowAt(width()); }

private:
    int breakpoint_;
    int count_;
    TileGridLayout* grid_;
};

}  // namespace tijorix::ui
