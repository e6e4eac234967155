#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace tijorix::ui {

// A scrolling page with one child, centred and at most 1180 wide, inside the
// page insets (gutters and the bottom inset for shell tabs).
class PageBody : public QWidget {
    Q_OBJECT
public:
    PageBody(QWidget* child, bool inShell, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    bool inShell() const { return inShell_; }
    int contentWidth() const { return contentWidth_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateArrangement();

    QWidget* child_;
    bool inShell_;
    QScrollArea* scroll_;
    QWidget* canvas_;
    QVBoxLayout* column_;
    int contentWidth_ = 0;
};

}  // namespace tijorix::ui
