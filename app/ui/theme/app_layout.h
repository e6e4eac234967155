#pragma once

#include <QMargins>

class QWidget;

namespace tijorix::ui {

// Width breakpoints of the application window, in logical pixels. A width
// exactly on a boundary belongs to the larger class.
class AppLayout {
public:
    static constexpr int kTiny = 360;
    static constexpr int kCompact = 600;
    static constexpr int kSplit = 720;
    static constexpr int kWide = 900;
    static constexpr int kLarge = 1240;
    // Centred page content never grows wider than this.
    static constexpr int kMaxContentWidth = 1180;

    static constexpr bool isTiny(double width) { return width < kTiny; }
    static constexpr bool isCompact(double width) { return width < kCompact; }
    static constexpr bool isTablet(double width) { return width >= kCompact; }
    static constexpr bool canSplit(double width) { return width >= kSplit; }
    static constexpr bool isWide(double width) { return width >= kWide; }
    static constexpr bool isLarge(double width) { return width >= kLarge; }

    // Side gutter of a page: 28 large, 24 wide, 20 tablet, 16 otherwise.
    static constexpr int gutterFor(double width) {
        return isLarge(width) ? 28 : isWide(width) ? 24 : isTablet(width) ? 20 : 16;
    }
    // Room at the bottom of a page. A shell tab on a compact window keeps
    // clear of the bottom bar and its raised voice button.
    static constexpr int bottomInset(double width, bool inShell) {
        return !inShell ? 28 : isCompact(width) ? 104 : 40;
    }
    // Gutter on the left, top and right; the bottom inset below.
    static QMargins pagePadding(double width, bool inShell);

    // The width the breakpoints are measured on: the width of the widget's
    // window (the widget itself when it has no window yet).
    static int windowWidth(const QWidget* widget);
};

}  // namespace tijorix::ui
