/*
 * Measures and places tiles with one routine, arrange(), so the height reported for a width
 * matches the rows placed at that width. heightForWidth() is a dry run of it, and setGeometry()
 * makes the same walk and moves the items. Columns and gaps come from the policy for the width
 * inside the margins. No result is cached, so a setter need only store its value and invalidate.
 */
#include "components/tile_grid_layout.h"

#include <QWidget>
#include <algorithm>

namespace tijorix::ui {

TileGridLayout::TileGridLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

// takeAt() hands ownership to its caller, so each item is deleted here. Deleting a widget's item
// leaves the widget itself to its parent.
TileGridLayout::~TileGridLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void TileGridLayout::setPolicy(Policy policy) {
    policy_ = std::move(policy);
    invalidate();
}

void TileGridLayout::setTileHeight(std::optional<int> height) {
    tileHeight_ = height;
    invalidate();
}

void TileGridLayout::setRowAlignment(RowAlignment alignment) {
    rowAlignment_ = alignment;
    invalidate();
}

TileGridLayout::Arrangement TileGridLayout::arrangementFor(int width) const {
    Arrangement a = policy_ ? policy_(width) : Arrangement{};
    // At least one column, because tileWidthFor() divides by the count and arrange() steps by it;
    // with zero the row loop would not advance.
    a.columns = std::max(1, a.columns);
    a.hSpacing = std::max(0, a.hSpacing);
    a.vSpacing = std::max(0, a.vSpacing);
    return a;
}

// Three columns with gaps of 10 in 500 pixels give (500 - 20) / 3 = 160. Integer division leaves
// any remainder unused at the right edge.
int TileGridLayout::tileWidthFor(int width) const {
    const Arrangement a = arrangementFor(width);
    return std::max(0, (width - a.hSpacing * (a.columns - 1)) / a.columns);
}

void TileGridLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

int TileGridLayout::count() const { return int(items_.size()); }

QLayoutItem* TileGridLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* TileGridLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

QSize TileGridLayout::sizeHint() const {
    int w = 0;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) w = std::max(w, item->sizeHint().width());
    const QMargins m = contentsMargins();
    w += m.left() + m.right();
    return {w, heightForWidth(w)};
}

QSize TileGridLayout::minimumSize() const {
    int w = 0;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) w = std::max(w, item->minimumSize().width());
    const QMargins m = contentsMargins();
    // The height is just the margins, since what the tiles need depends on the width and is
    // reported by heightForWidth().
    return {w + m.left() + m.right(), m.top() + m.bottom()};
}

int TileGridLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

void TileGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int TileGridLayout::arrange(const QRect& rect, bool apply) const {
    const QMargins m = contentsMargins();
    const QRect r = rect.marginsRemoved(m);
    const int width = std::max(0, r.width());
    const Arrangement a = arrangementFor(width);
    const int tileW = tileWidthFor(width);

    // Hidden items are dropped before rows are formed, so they leave no hole. With 5 visible
    // tiles, 2 columns, a fixed height of 100 and gaps of 8, the result is 3 * 100 + 2 * 8 = 316
    // plus margins.
    QList<QLayoutItem*> visible;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) visible.append(item);

    auto naturalHeight = [&](QLayoutItem* item) {
        if (tileHeight_) return *tileHeight_;
        int h = item->hasHeightForWidth() ? item->heightForWidth(tileW) : item->sizeHint().height();
        // The maximum is applied last and so wins over the minimum. A fixed tile height skips both
        // here, though placing still caps it at the item's maximum.
        h = std::max(h, item->minimumSize().height());
        return std::min(h, item->maximumSize().height());
    };

    int y = r.top();
    for (int start = 0; start < visible.size(); start += a.columns) {
        const int end = std::min<int>(int(visible.size()), start + a.columns);
        QList<int> heights;
        int rowH = 0;
        for (int i = start; i < end; ++i) {
            heights.append(naturalHeight(visible[i]));
            rowH = std::max(rowH, heights.back());
        }
        if (apply) {
            for (int i = start; i < end; ++i) {
                const int col = i - start;
                const int x = r.left() + col * (tileW + a.hSpacing);
                QLayoutItem* item = visible[i];
                // Sized here, within the item's own limits, so the item does
                // not re-centre itself inside a larger cell.
                const QSize most = item->maximumSize();
                const int w = std::min(tileW, most.width());
                const int h = std::min(rowAlignment_ == RowAlignment::Stretch ? rowH : heights[col], most.height());
                // A tile 80 high in a row of 120 starts 20 lower when centred.
                const int dy = rowAlignment_ == RowAlignment::Center ? (rowH - h) / 2 : 0;
                item->setGeometry(QRect(x, y + dy, w, h));
            }
        }
        y += rowH;
        if (end < visible.size()) y += a.vSpacing;
    }
    return (y - r.top()) + m.top() + m.bottom();
}

}  // namespace tijorix::ui
