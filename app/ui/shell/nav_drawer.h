#pragma once

#include "shell/nav_catalog.h"

#include <QWidget>

class QPropertyAnimation;
class QToolButton;
class QPushButton;
class QVBoxLayout;

namespace tijorix::ui {

class NavEntryButton;

// The slide-in navigation of narrow windows. Covers its parent with a dimmed
// backdrop and shows the panel at the left: business header, status pills,
// the sector's modules with one tile per entry, and theme, language and
// logout at the bottom. Tapping the backdrop closes it.
class NavDrawer : public QWidget {
    Q_OBJECT
public:
    explicit NavDrawer(QWidget* parent);

    struct Header {
        QString name;
        QString subline;
        bool syncing = false;
        QString sectorHeading;  // "🛒 Retail & Kirana Modules"
    };
    void setContent(const Header& header, const QList<NavSectionView>& sections);

    void open();
    void close();
    bool isOpen() const { return open_; }
    // Opening slides the panel in from the left over this many milliseconds.
    static constexpr int kSlideMs = 250;
    int panelWidth() const;
    QWidget* panel() const { return panel_; }

    QList<NavEntryButton*> entryButtons() const { return buttons_; }
    QString headerName() const { return header_.name; }
    QString headerSubline() const { return header_.subline; }
    QString syncPillText() const;

Q_SIGNALS:
    void entryTriggered(const tijorix::ui::NavItem& item);
    void themeRequested();
    void languageRequested();
    void logoutRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    bool open_ = false;
    QPropertyAnimation* slide_ = nullptr;
    Header header_;
    QWidget* panel_ = nullptr;
    QVBoxLayout* panelLayout_ = nullptr;
    QList<NavEntryButton*> buttons_;
};

}  // namespace tijorix::ui
