#pragma once

#include <QString>
#include <optional>

namespace tijorix {
struct Business;
}

namespace tijorix::ui {

// Sizes and short texts of the shell that depend only on the window width,
// the text scale or the business; kept apart so they can be checked alone.
class ShellMetrics {
public:
    static constexpr int kSidebarWidth = 252;
    static constexpr int kSidebarCollapsedWidth = 72;
    static constexpr int kSidebarAnimationMs = 200;
    static constexpr int kPanelHeaderHeight = 38;
    static constexpr int kBaseShares = 5;
    static constexpr int kPanelShares = 6;
    static constexpr int kSearchMaxWidth = 480;

    // Initials on the wide top bar's avatar: "AD" without a business or with
    // an empty name, the first character for names shorter than four
    // characters, else the first two; upper-cased.
    static QString wideInitials(const std::optional<Business>& business);
    // The compact avatar: the name's first letter upper-cased, "Q" (from the
    // fallback label "quorvane") without a usable name.
    static QString compactInitial(const std::optional<Business>& business);
    // The business chip on narrow windows.
    static QString chipName(const std::optional<Business>& business);
    // The drawer header: name ("Meri Dukaan" without a business) and the line
    // under it (GSTIN, else phone, else "Zuroda Daruzad ED").
    static QString drawerName(const std::optional<Business>& business);
    static QString drawerSubline(const std::optional<Business>& business);

    // 92 % of the window below 360 pixels, 318 pixels from 520, 88 % between.
    static int drawerWidth(int windowWidth);
    // 66 pixels; 74 above a text scale of 1.2; 84 above 1.6.
    static int bottomBarHeight(double textScale);
};

}  // namespace tijorix::ui
