/*
 * Wraps text into a limited number of lines and paints them itself. layoutFor() is the single
 * source of line breaks: the height, the line count, the elision flag and the painting all derive
 * from it, which keeps the measured size in step with what is drawn. It runs again on each
 * request, as no result is stored. Setters that affect size go through relayout(), while those for
 * colour and alignment only repaint.
 */
#include "components/clamped_label.h"

#include "theme/app_theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace tijorix::ui {

// Positions refer to the string from displayText(). That string has the same length as the label's
// text, because one character replaces one.
struct ClampedLabel::Lines {
    // Start and length in the text of every line shown, and whether the last
    // one stands for more text than fits.
    QList<std::pair<int, int>> spans;
    bool elided = false;
};

namespace {

// QTextLayout handles a single paragraph and breaks lines at the line separator character, so
// newlines are converted before layout.
QString displayText(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return t;
}

}  // namespace

ClampedLabel* ClampedLabel::styled(const QString& text, int maxLines, qreal scale, QFont::Weight weight, bool muted) {
    // Created without a parent; the caller has to place it in a layout or give it one.
    auto* l = new ClampedLabel(text);
    l->setMaxLines(maxLines);
    QFont f = AppTheme::uiFont();
    if (scale != 1.0) f.setPointSizeF(f.pointSizeF() * scale);
    f.setWeight(weight);
    l->setFont(f);
    l->setColorRole(muted ? ColorRole::Secondary : ColorRole::Primary);
    return l;
}

ClampedLabel::ClampedLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ClampedLabel::setText(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    setAccessibleName(text);
    relayout();
}

void ClampedLabel::setMaxLines(int lines) {
    maxLines_ = std::max(0, lines);
    relayout();
}

void ClampedLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void ClampedLabel::setColorRole(ColorRole role) {
    role_ = role;
    update();
}

void ClampedLabel::setColor(const QColor& color) {
    color_ = color;
    role_ = color.isValid() ? ColorRole::Custom : ColorRole::Primary;
    update();
}

void ClampedLabel::setColorFunction(std::function<QColor()> color) {
    colorFunction_ = std::move(color);
    // An empty function falls back to Primary, because effectiveColor() calls the stored function
    // without checking it.
    role_ = colorFunction_ ? ColorRole::Computed : ColorRole::Primary;
    update();
}

QColor ClampedLabel::effectiveColor() const {
    switch (role_) {
        case ColorRole::Computed:
            return colorFunction_();
        case ColorRole::Custom:
            return color_;
        case ColorRole::Secondary:
            return AppTheme::textSecondary(this);
        case ColorRole::Primary:
            break;
    }
    return AppTheme::textPrimary(this);
}

void ClampedLabel::relayout() {
    updateGeometry();
    update();
}

ClampedLabel::Lines ClampedLabel::layoutFor(int width) const {
    Lines out;
    const QString t = displayText(text_);
    if (t.isEmpty() || width <= 0) return out;
    QTextLayout layout(t, font());
    QTextOption opt;
    // Even without wrapping, a line separator still starts a new line, so text with a newline
    // counts as cut when only one line is allowed.
    opt.setWrapMode(maxLines_ == 1 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // Setting the width is what fills the line with text; its length is not known before this
        // call.
        line.setLineWidth(width);
        // The limit is tested after one more line has been created, since that line proves text
        // remains. With a limit of 2 and text for 3 lines, the third line sets the flag and is not
        // stored.
        if (maxLines_ > 0 && out.spans.size() == maxLines_) {
            out.elided = true;
            break;
        }
        out.spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    // A single line that is wider than the box is cut as well.
    if (!out.elided && !out.spans.isEmpty()) {
        const auto& last = out.spans.back();
        const QString lastText = t.mid(last.first, last.second);
        // Trailing spaces at a break do not count as overflow, and half a pixel is allowed for
        // rounding.
        if (QFontMetricsF(font()).horizontalAdvance(lastText.trimmed()) > width + 0.5) out.elided = true;
    }
    return out;
}

int ClampedLabel::visibleLinesFor(int width) const { return int(layoutFor(width).spans.size()); }
bool ClampedLabel::elidedFor(int width) const { return layoutFor(width).elided; }

int ClampedLabel::naturalWidth() const {
    int w = 0;
    const QFontMetricsF fm(font());
    for (const QString& part : text_.split(QLatin1Char('\n')))
        w = std::max(w, int(std::ceil(fm.horizontalAdvance(part))));
    return w;
}

int ClampedLabel::heightForWidth(int width) const {
    const QFontMetricsF fm(font());
    // Empty text has no lines but still reserves the height of one.
    const int lines = std::max(1, visibleLinesFor(width));
    return int(std::ceil(lines * fm.lineSpacing()));
}

QSize ClampedLabel::sizeHint() const {
    const int natural = naturalWidth();
    // Wrapping text asks for a moderate width and lets the layout decide.
    const int w = maxLines_ == 1 ? natural : std::min(natural, 360);
    return {w, heightForWidth(std::max(w, 1))};
}

QSize ClampedLabel::minimumSizeHint() const {
    const QFontMetricsF fm(font());
    const int w = std::min(naturalWidth(), int(std::ceil(fm.horizontalAdvance(QStringLiteral("Wm…")))));
    return {w, int(std::ceil(fm.lineSpacing()))};
}

void ClampedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) relayout();
    QWidget::changeEvent(event);
}

void ClampedLabel::paintEvent(QPaintEvent*) {
    const Lines lines = layoutFor(width());
    if (lines.spans.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(effectiveColor());
    p.setFont(font());
    const QFontMetricsF fm(font());
    const QString t = displayText(text_);
    const qreal lineH = fm.lineSpacing();
    const qreal blockH = lineH * lines.spans.size();
    qreal y = 0;
    if (alignment_ & Qt::AlignVCenter) y = (height() - blockH) / 2.0;
    else if (alignment_ & Qt::AlignBottom) y = height() - blockH;
    const Qt::Alignment h = alignment_ & Qt::AlignHorizontal_Mask;
    for (int i = 0; i < lines.spans.size(); ++i) {
        const auto [start, length] = lines.spans[i];
        const bool last = i == lines.spans.size() - 1;
        // A cut last line takes all the remaining text, not just its own span, so the ellipsis
        // falls where the width runs out and not at the last word break.
        QString text = last && lines.elided ? t.mid(start) : t.mid(start, length);
        text.replace(QChar::LineSeparator, QLatin1Char(' '));
        text = text.trimmed();
        // The added ellipsis matters when the remaining text would fit by itself, for example when
        // the lines below are blank: elidedText() would then return it unmarked.
        if (last && lines.elided) text = fm.elidedText(text + QChar(0x2026), Qt::ElideRight, width());
        // Vertical alignment has already placed the whole block, so each line is simply centred in
        // its own strip.
        p.drawText(QRectF(0, y, width(), lineH), int(h | Qt::AlignVCenter) | Qt::TextSingleLine, text);
        y += lineH;
    }
}

}  // namespace tijorix::ui
