#pragma once

#include "shell/nav_catalog.h"

#include <QWidget>

class QScrollArea;
class QToolButton;
class QVariantAnimation;
class QVBoxLayout;

namespace tijorix::ui {

class NavEntryButton;

// The left sidebar of wide windows: brand header with the collapse button,
// the navigation sections, and a footer with the operator, theme switch and
// logout. 252 pixels wide, 72 when collapsed to icons; the width animates.
class AppSidebar : public QWidget {
    Q_OBJECT
public:
    explicit AppSidebar(QWidget* parent = nullptr);

    // Redraws the entries; `animate` slides the width when `collapsed` changed.
    void setContent(const QList<NavSectionView>& sections, bool collapsed, bool animate);
    bool isCollapsed() const { return collapsed_; }
    int targetWidth() const;
    QList<NavEntryButton*> entryButtons() const { return buttons_; }
    QToolButton* toggleButton() const { return toggle_; }
    QToolButton* themeButton() const { return theme_; }
    QToolButton* logoutButton() const { return logout_; }

Q_SIGNALS:
    void entryTriggered(const tijorix::ui::NavItem& item);
    void toggleRequested();
    void themeRequested();
    void logoutRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild(const QList<NavSectionView>& sections);

    bool collapsed_ = false;
    bool built_ = false;
    QVBoxLayout* root_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVariantAnimation* widthAnim_ = nullptr;
    QList<NavEntryButton*> buttons_;
    QToolButton* toggle_ = nullptr;
    QToolButton* theme_ = nullptr;
    QToolButton* logout_ = nullptr;
};

}  // namespace tijorix::ui
