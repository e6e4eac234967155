#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>
#include <functional>

namespace tijorix::ui {

// Text that wraps onto at most `maxLines` lines (0: no limit) and ends the
// last line with an ellipsis when more text remains. Words longer than the
// width break anywhere, so no text ever runs out of its box. The colour
// follows the theme unless a fixed colour is given.
class ClampedLabel : public QWidget {
    Q_OBJECT
public:
    enum class ColorRole { Primary, Secondary, Custom, Computed };

    explicit ClampedLabel(const QString& text = {}, QWidget* parent = nullptr);

    // A label in the UI font at `scale` times its size, in `weight`, in the
    // primary or (muted) secondary text colour, wrapping to `maxLines`.
    static ClampedLabel* styled(const QString& text, int maxLines, qreal scale = 1.0,
                                QFont::Weight weight = QFont::Normal, bool muted = false);

    QString text() const { return text_; }
    void setText(const QString& text);
    int maxLines() const { return maxLines_; }
    void setMaxLines(int lines);
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    void setColorRole(ColorRole role);
    void setColor(const QColor& color);  // fixed colour (role Custom)
    // Colour worked out at paint time, e.g. from the owner's tone and the
    // current theme (role Computed).
    void setColorFunction(std::function<QColor()> color);
    QColor effectiveColor() const;

    // Lines shown at the current width and whether text had to be cut.
    int visibleLineCount() const { return visibleLinesFor(width()); }
    bool isElided() const { return elidedFor(width()); }
    // Natural width of the text on a single line.
    int naturalWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    struct Lines;
    Lines layoutFor(int width) const;
    int visibleLinesFor(int width) const;
    bool elidedFor(int width) const;
    void relayout();

    QString text_;
    int maxLines_ = 0;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    ColorRole role_ = ColorRole::Primary;
    QColor color_;
    std::function<QColor()> colorFunction_;
};

}  // namespace tijorix::ui
