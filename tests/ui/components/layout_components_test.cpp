/*
 * Pins down where the responsive containers put their children, pixel by pixel, as the window
 * width changes. The layout tests build a container around test blocks, show it at a chosen width
 * and read back the child geometry. Side insets of the pages grow with the window: 16 at 500, 20
 * at 600 and 800, 24 at 1000 and 28 at 1600. The page body picks its column count from the width
 * left after those insets, and content stops growing at 1180. Expected values are spelled as sums
 * of inset, gap and share, so a metric changed in a container has to change here as well.
 */
#include "components/adaptive_grid.h"
#include "components/page_body.h"
#include "components/responsive_body.h"
#include "components/responsive_row.h"
#include "ui_test_util.h"

#include <QScrollArea>
#include <gtest/gtest.h>

using namespace tijorix::ui;
using tijorix::ui::testing::block;
using tijorix::ui::testing::showAt;
using tijorix::ui::testing::stretchy;

namespace {

// Three tall sections with a pure spacer between the first two.
class ResponsiveBodyTest : public ::testing::Test {
protected:
    // The flag chooses between a shell tab and a full page, which the tests tell apart by the
    // bottom inset: 104 or 28 on a window 500 wide.
    ResponsiveBody* make(bool inShell) {
        a = block(300);
        spacer = ResponsiveBody::verticalSpacer(16);
        b = block(200);
        c = block(300);
        body.reset(new ResponsiveBody({a, spacer, b, c}, inShell));
        return body.get();
    }
    // Bottom insets are measured against the scrolled widget rather than the viewport, which may
    // show only part of the content.
    QWidget* canvas() const { return body->scrollArea()->widget(); }

    std::unique_ptr<ResponsiveBody> body;
    QWidget *a = nullptr, *spacer = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(ResponsiveBodyTest, NarrowWindowIsOneColumnInsideThePageInsets) {
    make(true);
    showAt(*body, 500);
    EXPECT_EQ(body->columnCount(), 1);
    EXPECT_TRUE(spacer->isVisible());
    for (QWidget* s : {a, b, c}) {
        EXPECT_EQ(s->geometry().left(), 16);
        EXPECT_EQ(s->width(), 500 - 32);
    }
    EXPECT_EQ(a->geometry().top(), 16);
    // QRect::bottom() is top + height - 1, so the + 1 gives the first pixel below a section. Here
    // a covers 16 to 315 and b starts at 316 + 16 = 332.
    EXPECT_EQ(b->geometry().top(), a->geometry().bottom() + 1 + 16);  // the spacer's 16
    // A compact shell tab keeps clear of the bottom bar.
    EXPECT_EQ(canvas()->height() - (c->geometry().bottom() + 1), 104);
}

TEST_F(ResponsiveBodyTest, FullPageNarrowWindowHasTheSmallBottomInset) {
    make(false);
    showAt(*body, 500);
    EXPECT_EQ(canvas()->height() - (c->geometry().bottom() + 1), 28);
}

TEST_F(ResponsiveBodyTest, SplitWidthButContentUnder900StaysOneColumn) {
    make(true);
    showAt(*body, 800);  // content 800 - 2 * 20 = 760
    EXPECT_EQ(body->columnCount(), 1);
    EXPECT_EQ(body->contentWidth(), 760);
    EXPECT_TRUE(spacer->isVisible());
    EXPECT_EQ(a->width(), 760);
}

TEST_F(ResponsiveBodyTest, WideContentPutsTwoSectionsPerRowAndDropsSpacers) {
    make(true);
    showAt(*body, 1000);  // content 1000 - 2 * 24 = 952
    ASSERT_EQ(body->columnCount(), 2);
    EXPECT_FALSE(spacer->isVisible());
    // (952 - 14) / 2 = 469, so the second column starts at 24 + 469 + 14 = 507.
    const int half = (952 - 14) / 2;
    EXPECT_EQ(a->width(), half);
    EXPECT_EQ(b->width(), half);
    EXPECT_EQ(a->geometry().top(), b->geometry().top());
    EXPECT_EQ(a->geometry().left(), 24);
    EXPECT_EQ(b->geometry().left(), 24 + half + 14);
    // The third wraps under the first, 14 below the taller of the row.
    EXPECT_EQ(c->geometry().left(), 24);
    EXPECT_EQ(c->geometry().top(), a->geometry().top() + 300 + 14);
}

TEST_F(ResponsiveBodyTest, VeryWideWindowCentresContentAt1180) {
    make(true);
    showAt(*body, 1600);  // room 1600 - 56 = 1544, content 1180, 182 each side
    EXPECT_EQ(body->contentWidth(), 1180);
    EXPECT_EQ(a->geometry().left(), 28 + 182);
    EXPECT_EQ(a->width(), (1180 - 14) / 2);
    // Confirms the centring from the other side: b starts at 210 + 583 + 14 = 807 and ends at 807
    // + 583 = 1390, which equals 1600 - 28 - 182.
    EXPECT_EQ(b->geometry().right() + 1, 1600 - 28 - 182);
}

TEST_F(ResponsiveBodyTest, NarrowingAgainBringsSpacersBackAndScrollBarsStayOff) {
    make(true);
    showAt(*body, 1000);
    // Resizing the same body matters: its spacer was hidden at 1000 and must return once the
    // content, 600 - 40 = 560, allows only one column.
    showAt(*body, 600);
    EXPECT_EQ(body->columnCount(), 1);
    EXPECT_TRUE(spacer->isVisible());
    EXPECT_EQ(a->width(), 600 - 40);
    EXPECT_EQ(body->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(body->scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(PageBody, CentresItsChildAt1180InsideTheInsets) {
    QWidget* child = block(900);
    PageBody page(child, false);
    showAt(page, 1600);
    EXPECT_EQ(child->width(), 1180);
    EXPECT_EQ(child->geometry().left(), 28 + 182);
    EXPECT_EQ(child->geometry().top(), 28);

    // The page that was just centred is narrowed, so the extra 182 on each side must vanish and
    // leave only the inset of 16.
    showAt(page, 500);
    EXPECT_EQ(child->width(), 500 - 32);
    EXPECT_EQ(child->geometry().left(), 16);
    QWidget* canvas = page.scrollArea()->widget();
    EXPECT_EQ(canvas->height() - (child->geometry().bottom() + 1), 28);
}

TEST(PageBody, ShellTabOnCompactWindowLeavesRoomForTheBottomBar) {
    QWidget* child = block(900);
    PageBody page(child, true);
    showAt(page, 500);
    QWidget* canvas = page.scrollArea()->widget();
    EXPECT_EQ(canvas->height() - (child->geometry().bottom() + 1), 104);
}

TEST(ResponsiveRow, RowOfEqualSharesFromTheBreakpointColumnBelow) {
    QWidget* x = block(40);
    QWidget* y = block(60);
    QWidget* z = block(40);
    ResponsiveRow row({x, y, z}, 600);

    showAt(row, 600, 200);
    ASSERT_TRUE(row.isRow());
    // 580 / 3 gives 193 in integer division. The children start at 0, 203 and 406 and the last
    // ends at 599, so the leftover pixel stays unused instead of widening one of them.
    const int share = (600 - 2 * 10) / 3;
    for (QWidget* w : {x, y, z}) EXPECT_EQ(w->width(), share);
    EXPECT_EQ(x->geometry().left(), 0);
    EXPECT_EQ(y->geometry().left(), share + 10);
    EXPECT_EQ(z->geometry().left(), 2 * (share + 10));

    // The breakpoint is inclusive: 600 is still a row, 599 is already a column whose children take
    // the full width.
    showAt(row, 599, 300);
    ASSERT_FALSE(row.isRow());
    for (QWidget* w : {x, y, z}) {
        EXPECT_EQ(w->width(), 599);
        EXPECT_EQ(w->geometry().left(), 0);
    }
    EXPECT_EQ(y->geometry().top(), x->geometry().bottom() + 1 + 10);
    EXPECT_EQ(z->geometry().top(), y->geometry().bottom() + 1 + 10);
    EXPECT_EQ(row.heightForWidth(599), 40 + 60 + 40 + 2 * 10);
}

struct GridCase {
    int width;
    int minTile;
    int columns;
};

class AdaptiveGridColumns : public ::testing::TestWithParam<GridCase> {};

TEST_P(AdaptiveGridColumns, WidthOverMinimumKeptBetweenOneAndThree) {
    const GridCase c = GetParam();
    EXPECT_EQ(AdaptiveGrid::columnsFor(c.width, c.minTile), c.columns);
}

// The count is width / minTile in integer division, held between 1 and 3: 279 / 140 = 1, 280 / 140
// = 2, and 1000 / 140 = 7 becomes 3. The gap plays no part, since columnsFor is not given it. Zero
// width still yields one column, and a zero minimum must yield three rather than divide by zero.
INSTANTIATE_TEST_SUITE_P(Table, AdaptiveGridColumns,
                         ::testing::Values(GridCase{300, 140, 2}, GridCase{1000, 140, 3}, GridCase{279, 140, 1},
                                           GridCase{280, 140, 2}, GridCase{420, 140, 3}, GridCase{100, 140, 1},
                                           GridCase{0, 140, 1}, GridCase{500, 0, 3}));

TEST(AdaptiveGrid, TilesShareTheWidthAndWrap) {
    QList<QWidget*> tiles;
    // Heights of 50, 60, 70, 80 and 90 make a shared row height visible: tile 0 has to grow from
    // 50 to the 60 of tile 1.
    for (int i = 0; i < 5; ++i) tiles << stretchy(50 + 10 * i);
    AdaptiveGrid grid(tiles, 140, 12);
    showAt(grid, 300, 400);
    ASSERT_EQ(grid.columnCount(), 2);
    const int tileW = (300 - 12) / 2;
    EXPECT_EQ(grid.tileWidth(), tileW);
    for (QWidget* t : tiles) EXPECT_EQ(t->width(), tileW);
    EXPECT_EQ(tiles[1]->geometry().left(), tileW + 12);
    EXPECT_EQ(tiles[2]->geometry().left(), 0);
    // Tiles of one row share the row's height; the next row starts 12 below.
    EXPECT_EQ(tiles[0]->height(), 60);
    EXPECT_EQ(tiles[2]->geometry().top(), 60 + 12);

    showAt(grid, 1000, 400);
    EXPECT_EQ(grid.columnCount(), 3);
    // (1000 - 24) / 3 = 325, and a row now holds three, so tile 3 instead of tile 2 opens the
    // second row.
    EXPECT_EQ(tiles[0]->width(), (1000 - 24) / 3);
    EXPECT_EQ(tiles[3]->geometry().left(), 0);
}

TEST(AdaptiveGrid, FixedTileHeightAppliesToEveryTile) {
    QList<QWidget*> tiles{stretchy(30), stretchy(60), stretchy(50)};
    AdaptiveGrid grid(tiles, 140, 8, 72);
    showAt(grid, 300, 400);
    for (QWidget* t : tiles) EXPECT_EQ(t->height(), 72);
    // 300 / 140 gives two columns, so three tiles need two rows: 72 + 8 + 72 = 152. The tiles' own
    // heights of 30 to 60 do not count.
    EXPECT_EQ(grid.heightForWidth(300), 72 + 8 + 72);
}

}  // namespace
