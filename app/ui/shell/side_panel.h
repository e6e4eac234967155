#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace tijorix::ui {

// The panel at the right of wide windows in which secondary screens open
// beside the current tab. A 38-pixel header names the mode (split or full
// screen) and holds the maximize/restore and close buttons.
class SidePanel : public QWidget {
    Q_OBJECT
public:
    explicit SidePanel(QWidget* parent = nullptr);

    // Shows `screen` (taking ownership) in place of the previous one, which is
    // deleted. Null empties the panel.
    void setScreen(QWidget* screen, const QString& kind);
    QWidget* screen() const { return screen_; }
    QString kind() const { return screen_ ? kind_ : QString(); }
    bool isEmpty() const { return screen_.isNull(); }

    void setMaximized(bool maximized);
    void setHeaderVisible(bool visible);

    QString headerText() const;
    QToolButton* maximizeButton() const { return maximize_; }
    QToolButton* closeButton() const { return close_; }

Q_SIGNALS:
    void maximizeToggled();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* header_ = nullptr;
    QLabel* title_ = nullptr;
    QToolButton* maximize_ = nullptr;
    QToolButton* close_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> screen_;
    QString kind_;
};

}  // namespace tijorix::ui
