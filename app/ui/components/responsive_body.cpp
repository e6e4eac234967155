/*
 * Lays a list of section widgets out inside a scroll area, in one column or two depending on the
 * width. Resizing and showing both lead to updateArrangement(), which stores the column count and
 * content width, hides or shows the spacers and sets the grid's margins. The grid's policy then
 * reads the stored column count instead of working it out from the width it is given.
 */
#include "components/responsive_body.h"

#include "components/tile_grid_layout.h"
#include "theme/app_layout.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {
const char* kSpacerProperty = "tjxVerticalSpacer";
}

// The property set here is what isVerticalSpacer() looks for, so an ordinary blank widget is not
// taken for a spacer. A negative height becomes 0.
QWidget* ResponsiveBody::verticalSpacer(int height) {
    auto* w = new QWidget;
    w->setFixedHeight(std::max(0, height));
    w->setProperty(kSpacerProperty, true);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

bool ResponsiveBody::isVerticalSpacer(const QWidget* widget) {
    return widget && widget->property(kSpacerProperty).toBool();
}

ResponsiveBody::ResponsiveBody(const QList<QWidget*>& sections, bool inShell, QWidget* parent)
    : QWidget(parent), sections_(sections), inShell_(inShell), scroll_(new QScrollArea(this)),
      canvas_(new QWidget), grid_(new TileGridLayout(canvas_)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    canvas_->setAutoFillBackground(false);
    for (QWidget* s : sections_)
        if (s) grid_->addWidget(s);
    // Null sections never reached the grid; dropping them here keeps sections() to real widgets.
    sections_.removeAll(nullptr);
    grid_->setPolicy([this](int) {
        // One column: the list's own spacers do the spacing. Two columns:
        // 14-pixel gaps both ways.
        return columns_ == 2 ? TileGridLayout::Arrangement{2, kColumnGap, kColumnGap}
                             : TileGridLayout::Arrangement{1, 0, 0};
    });
    scroll_->setWidget(canvas_);
    updateArrangement();
}

void ResponsiveBody::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateArrangement();
}

// The insets depend on the window's width as well as this widget's, so they are worked out again
// on showing.
void ResponsiveBody::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateArrangement();
}

void ResponsiveBody::updateArrangement() {
    const int w = width();
    const QMargins pad = AppLayout::pagePadding(AppLayout::windowWidth(this), inShell_);
    const int available = std::max(0, w - pad.left() - pad.right());
    int columns = 1;
    int content = available;
    if (AppLayout::canSplit(w)) {
        content = std::min(available, AppLayout::kMaxContentWidth);
        if (content >= AppLayout::kWide) columns = 2;
    }
    // The space beside the content is halved, and the right margin takes the odd pixel: 1301
    // available with 1180 of content gives 60 on the left and 61 on the right.
    const int side = (available - content) / 2;
    const bool changed = columns != columns_ || content != contentWidth_;
    columns_ = columns;
    contentWidth_ = content;
    for (QWidget* s : sections_)
        if (isVerticalSpacer(s)) s->setVisible(columns_ == 1);
    grid_->setContentsMargins(pad.left() + side, pad.top(), pad.right() + (available - content - side),
                              pad.bottom());
    if (changed) grid_->invalidate();
}

}  // namespace tijorix::ui
