#pragma once

#include "shell/nav_catalog.h"

#include <QAbstractButton>

namespace tijorix::ui {

// One navigation entry as the sidebar and the drawer draw it: icon, label,
// subtitle (drawer tiles), badge chip and, on the active entry, a tinted
// background with a border. An entry whose screen is not built yet is shown
// disabled with a tooltip saying so.
class NavEntryButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Style { Sidebar, SidebarCollapsed, DrawerTile };

    NavEntryButton(const NavItem& item, Style style, bool active, bool available, QWidget* parent = nullptr);

    static QString unavailableTooltip(const QString& label);

    const NavItem& item() const { return item_; }
    bool isActiveEntry() const { return active_; }
    Style entryStyle() const { return style_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {style_ == Style::SidebarCollapsed ? 48 : 120, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    NavItem item_;
    Style style_;
    bool active_;
    bool hover_ = false;
};

}  // namespace tijorix::ui
