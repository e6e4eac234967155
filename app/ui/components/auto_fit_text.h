#pragma once

#include <QColor>
#include <QWidget>

namespace tijorix::ui {

// One line of text that shrinks to fit its width. It first scales down, to
// no less than 60 % of its size; only text that still does not fit at 60 %
// is cut with an ellipsis.
class AutoFitText : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kMinScale = 0.6;

    explicit AutoFitText(const QString& text = {}, QWidget* parent = nullptr);
    AutoFitText(const QString& text, const QFont& font, Qt::Alignment alignment,
                 QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    // Fixed colour; an invalid colour follows the theme's primary text.
    void setColor(const QColor& color);
    QColor effectiveColor() const;

    // At the current width: the scale the text is drawn at (0.6 … 1), the
    // text actually drawn, and whether it had to be cut.
    qreal scaleFactor() const { return fitFor(width()).scale; }
    QString displayedText() const { return fitFor(width()).text; }
    bool isElided() const { return fitFor(width()).text != text_; }
    // Width the text needs at full size.
    qreal naturalWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    struct Fit {
        qreal scale = 1;
        QString text;
    };
    Fit fitFor(int width) const;

    QString text_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color_;
};

}  // namespace tijorix::ui
