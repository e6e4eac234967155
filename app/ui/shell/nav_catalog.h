#pragma once

#include "records/enums.h"

#include <QColor>
#include <QList>
#include <QString>

namespace tijorix {
class LocaleProvider;
}

namespace tijorix::ui {

// One place of the navigation: either a main tab or a screen opened beside
// the current tab (or as a full page on narrow windows).
struct NavItem {
    QString icon;      // a glyph
    QString label;
    QString subtitle;  // may be empty
    QString badge;     // short text at the right of a sidebar entry; may be empty
    QColor badgeColor;
    int tab = -1;      // the tab it selects, or -1 when it opens `screen`
    QString screen;    // screen kind it opens ("ItemsScreen", ...)
    bool embedded = false;

    bool selectsTab() const { return tab >= 0; }
};

struct NavSection {
    QString label;
    QList<NavItem> items;
};

// An entry as the shell shows it now: whether it is the current place and
// whether its screen exists in this build.
struct NavEntryView {
    NavItem item;
    bool active = false;
    bool available = true;
};

struct NavSectionView {
    QString label;
    QList<NavEntryView> entries;
};

// The five navigation sections, in order, for a sector. The first entry of
// "SALES & POS" is the sector's own counter; the bill list entry is left out
// for retail, whose counter already is the bill list.
class NavCatalog {
public:
    static constexpr int kTabCount = 5;

    static QList<NavSection> sectionsFor(BusinessSector sector, const LocaleProvider* locale);

    // The title of a tab on narrow windows.
    static QString tabTitle(int tab, BusinessSector sector, const LocaleProvider* locale);
    // Title of the sector counter (tab 1), "GST Billing & Invoices", ...
    static QString sectorTabTitle(BusinessSector sector);
    // The screen kind shown in tab 1 for the sector.
    static QString sectorScreen(BusinessSector sector);
    // Label key of each bottom-bar slot.
    static QString bottomLabelKey(int tab);
    // Glyph of each bottom-bar slot.
    static QString bottomIcon(int tab);
};

}  // namespace tijorix::ui
