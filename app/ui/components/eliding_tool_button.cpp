/*
 * Keeps the whole text in full_ and uses the button's own text for what fits at the moment. Size
 * hints are measured from full_, so a shortened text does not shrink the hint. Setting the text
 * and resizing both end in elide(), which cuts afresh from full_.
 */
#include "components/eliding_tool_button.h"

#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionToolButton>

namespace tijorix::ui {

ElidingToolButton::ElidingToolButton(QWidget* parent) : QToolButton(parent) {}

void ElidingToolButton::setFullText(const QString& text) {
    full_ = text;
    setText(text);
    updateGeometry();
    elide();
}

QSize ElidingToolButton::sizeHint() const {
    // Measured on the whole text, whatever is shown now.
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    opt.text = full_;
    const QSize text = fontMetrics().size(Qt::TextSingleLine, full_);
    return style()->sizeFromContents(QStyle::CT_ToolButton, &opt, text, this);
}

QSize ElidingToolButton::minimumSizeHint() const {
    QSize s = sizeHint();
    // The cap at the full hint keeps a short text from demanding more than it needs.
    s.setWidth(std::min(s.width(), fontMetrics().horizontalAdvance(QStringLiteral("W…")) + 24));
    return s;
}

void ElidingToolButton::resizeEvent(QResizeEvent* event) {
    QToolButton::resizeEvent(event);
    elide();
}

void ElidingToolButton::elide() {
    // Room for the text: the width less what the style adds around it.
    const int chrome = sizeHint().width() - fontMetrics().horizontalAdvance(full_);
    // With a hint of 100 for a text 70 wide, chrome is 30, so a button 80 wide leaves 50.
    const int room = std::max(0, width() - std::max(0, chrome));
    const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, room);
    if (shown != text()) setText(shown);
}

}  // namespace tijorix::ui
