/*
 * Pins the width classes, gutters and page margins of AppLayout to plain numbers, without creating
 * a widget. Two tables feed parameterised tests, one for the breakpoints and one for the bottom
 * inset, and two plain tests add fractional widths and complete margins. A changed breakpoint or
 * spacing has to be changed here as well.
 */
#include "theme/app_layout.h"

#include <QString>
#include <gtest/gtest.h>

using tijorix::ui::AppLayout;

namespace {

// The flags overlap rather than exclude each other: a tiny width is also compact, and a large one
// is also tablet, split and wide.
struct BreakpointCase {
    int width;
    bool tiny, compact, tablet, split, wide, large;
    int gutter;
};

class AppLayoutBreakpoints : public ::testing::TestWithParam<BreakpointCase> {};

TEST_P(AppLayoutBreakpoints, BoundaryBelongsToTheLargerClass) {
    const BreakpointCase c = GetParam();
    EXPECT_EQ(AppLayout::isTiny(c.width), c.tiny);
    EXPECT_EQ(AppLayout::isCompact(c.width), c.compact);
    EXPECT_EQ(AppLayout::isTablet(c.width), c.tablet);
    EXPECT_EQ(AppLayout::canSplit(c.width), c.split);
    EXPECT_EQ(AppLayout::isWide(c.width), c.wide);
    EXPECT_EQ(AppLayout::isLarge(c.width), c.large);
    EXPECT_EQ(AppLayout::gutterFor(c.width), c.gutter);
}

// Widths come in pairs around 360, 600, 720, 900 and 1240, with 0 and 2560 as the ends. The gutter
// changes only at 600, 900 and 1240. Test names come from the width, so no width may appear twice.
INSTANTIATE_TEST_SUITE_P(
    EveryBoundary, AppLayoutBreakpoints,
    ::testing::Values(
        //             width tiny   compact tablet split  wide   large  gutter
        BreakpointCase{0,    true,  true,  false, false, false, false, 16},
        BreakpointCase{359,  true,  true,  false, false, false, false, 16},
        BreakpointCase{360,  false, true,  false, false, false, false, 16},
        BreakpointCase{599,  false, true,  false, false, false, false, 16},
        BreakpointCase{600,  false, false, true,  false, false, false, 20},
        BreakpointCase{719,  false, false, true,  false, false, false, 20},
        BreakpointCase{720,  false, false, true,  true,  false, false, 20},
        BreakpointCase{899,  false, false, true,  true,  false, false, 20},
        BreakpointCase{900,  false, false, true,  true,  true,  false, 24},
        BreakpointCase{1239, false, false, true,  true,  true,  false, 24},
        BreakpointCase{1240, false, false, true,  true,  true,  true,  28},
        BreakpointCase{2560, false, false, true,  true,  true,  true,  28}),
    [](const auto& info) { return QStringLiteral("w%1").arg(info.param.width).toStdString(); });

// Rounding to whole pixels would turn 599.5 into 600 and 1239.99 into 1240, moving each into the
// next class.
TEST(AppLayout, FractionalWidthsJustBelowABoundaryStayInTheSmallerClass) {
    EXPECT_TRUE(AppLayout::isCompact(599.5));
    EXPECT_FALSE(AppLayout::isWide(899.9));
    EXPECT_EQ(AppLayout::gutterFor(1239.99), 24);
}

struct InsetCase {
    int width;
    bool inShell;
    int bottom;
};

class AppLayoutInsets : public ::testing::TestWithParam<InsetCase> {};

TEST_P(AppLayoutInsets, BottomInsetAndPagePadding) {
    const InsetCase c = GetParam();
    EXPECT_EQ(AppLayout::bottomInset(c.width, c.inShell), c.bottom);
    // The gutter is taken from AppLayout itself, so this checks how the margins are put together;
    // the literal values are pinned in PagePaddingSpelledOut.
    const int g = AppLayout::gutterFor(c.width);
    EXPECT_EQ(AppLayout::pagePadding(c.width, c.inShell), QMargins(g, g, g, c.bottom));
}

INSTANTIATE_TEST_SUITE_P(
    ShellTabsAndFullPages, AppLayoutInsets,
    ::testing::Values(InsetCase{320, true, 104},   // tiny shell tab: bottom bar and voice button
                      InsetCase{500, true, 104},   // compact shell tab
                      InsetCase{500, false, 28},   // the same page pushed full screen
                      InsetCase{599, true, 104},
                      InsetCase{600, true, 40},    // tablet: no raised voice button to clear
                      InsetCase{1000, true, 40},
                      InsetCase{1300, false, 28}),
    [](const auto& info) {
        // Width 500 occurs both in and out of the shell, so the suffix keeps the names unique:
        // w500_tab and w500_page.
        return QStringLiteral("w%1_%2")
            .arg(info.param.width)
            .arg(info.param.inShell ? QStringLiteral("tab") : QStringLiteral("page"))
            .toStdString();
    });

// Margins run left, top, right, bottom. Width 1000 outside the shell gives a gutter of 24 on three
// sides and 28 below.
TEST(AppLayout, PagePaddingSpelledOut) {
    EXPECT_EQ(AppLayout::pagePadding(500, true), QMargins(16, 16, 16, 104));
    EXPECT_EQ(AppLayout::pagePadding(1000, false), QMargins(24, 24, 24, 28));
    EXPECT_EQ(AppLayout::pagePadding(1240, true), QMargins(28, 28, 28, 40));
}

}  // namespace
