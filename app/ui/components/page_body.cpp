/*
 * Centres a child by adjusting the margins of a column inside a scroll area. updateArrangement()
 * works them out from the page's width and the window's, and runs on construction, resize and
 * show.
 */
#include "components/page_body.h"

#include "theme/app_layout.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace tijorix::ui {

PageBody::PageBody(QWidget* child, bool inShell, QWidget* parent)
    : QWidget(parent), child_(child), inShell_(inShell), scroll_(new QScrollArea(this)),
      canvas_(new QWidget), column_(new QVBoxLayout(canvas_)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hidden bars do not turn scrolling off; the wheel still moves the page.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    canvas_->setAutoFillBackground(false);
    column_->setSpacing(0);
    if (child_) column_->addWidget(child_);
    // Takes the height left over, so a short child can stay at the top.
    column_->addStretch(1);
    scroll_->setWidget(canvas_);
    updateArrangement();
}

void PageBody::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateArrangement();
}

void PageBody::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The insets depend on the window's width, which may differ once the page sits in its window.
    updateArrangement();
}

void PageBody::updateArrangement() {
    const QMargins pad = AppLayout::pagePadding(AppLayout::windowWidth(this), inShell_);
    const int available = std::max(0, width() - pad.left() - pad.right());
    contentWidth_ = std::min(available, AppLayout::kMaxContentWidth);
    const int spare = available - contentWidth_;
    // With 1352 available and a cap of 1180, 86 goes to each side; an odd spare of 173 splits into
    // 86 and 87, losing no pixel.
    column_->setContentsMargins(pad.left() + spare / 2, pad.top(), pad.right() + spare - spare / 2,
                                pad.bottom());
}

}  // namespace tijorix::ui
