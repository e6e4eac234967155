#pragma once

#include <QList>
#include <QWidget>

class QScrollArea;

namespace tijorix::ui {

class TileGridLayout;

// The body of a screen made of sections. Narrower than 720 pixels it is one
// scrolling column inside the page insets. From 720 the content is centred
// and at most 1180 wide; once that content is at least 900 wide the sections
// sit two per row with 14-pixel gaps and pure vertical spacers are dropped.
// The whole body scrolls as one; scroll bars are not shown.
class ResponsiveBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnGap = 14;

    ResponsiveBody(const QList<QWidget*>& sections, bool inShell, QWidget* parent = nullptr);

    // A blank of the given height that only spaces sections vertically; the
    // two-column arrangement leaves it out.
    static QWidget* verticalSpacer(int height);
    static bool isVerticalSpacer(const QWidget* widget);

    bool inShell() const { return inShell_; }
    // Columns in use at the current width (1 or 2).
    int columnCount() const { return columns_; }
    // Width of the centred content column at the current width.
    int contentWidth() const { return contentWidth_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QList<QWidget*> sections() const { return sections_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateArrangement();

    QList<QWidget*> sections_;
    bool inShell_;
    QScrollArea* scroll_;
    QWidget* canvas_;
    TileGridLayout* grid_;
    int columns_ = 1;
    int contentWidth_ = 0;
};

}  // namespace tijorix::ui
