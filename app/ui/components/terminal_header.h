#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace tijorix::ui {

class ClampedLabel;
class IconBadge;

// Header of the sector counters: an emoji tile tinted with the accent, title
// and subtitle (up to two lines each), the action beside the title when the
// window is at least 640 wide and under it otherwise, then the tab bar
// (40 pixels high).
class TerminalHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kActionBesideFrom = 640;
    static constexpr int kTabBarHeight = 40;

    TerminalHeader(const QString& emoji, const QString& title, const QString& subtitle, QWidget* action,
                   QWidget* tabBar, const QColor& accent, QWidget* parent = nullptr);

    QString emoji() const;
    QString title() const;
    QString subtitle() const;
    QWidget* action() const { return action_; }
    QWidget* tabBar() const { return tabBar_; }
    QColor accent() const { return accent_; }
    // Whether the action currently stands beside the title.
    bool isActionBeside() const { return actionBeside_; }
    IconBadge* emojiTile() const { return tile_; }
    ClampedLabel* titleLabel() const { return title_; }
    ClampedLabel* subtitleLabel() const { return subtitle_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeAction();

    QColor accent_;
    IconBadge* tile_;
    ClampedLabel* title_;
    ClampedLabel* subtitle_;
    QWidget* action_;
    QWidget* tabBar_;
    QHBoxLayout* besideSlot_;
    QHBoxLayout* belowSlot_;
    QPointer<QWidget> watchedWindow_;
    bool actionBeside_ = false;
};

}  // namespace tijorix::ui
