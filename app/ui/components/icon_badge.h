#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>
#include <optional>

#include "theme/app_theme.h"

namespace tijorix::ui {

// A square icon: a glyph (emoji or symbol character) or a QIcon, optionally
// on a circle or rounded square. With a tint colour the glyph takes the tint
// and the shape a light wash of it that suits the current theme.
class IconBadge : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Plain, Circle, RoundedSquare };

    explicit IconBadge(const QString& glyph = {}, int size = 40, Shape shape = Shape::Circle,
                       QWidget* parent = nullptr);

    QString glyph() const { return glyph_; }
    void setGlyph(const QString& glyph);
    void setIcon(const QIcon& icon);  // drawn instead of the glyph when set
    bool hasIcon() const { return !icon_.isNull() || !glyph_.isEmpty(); }
    void setTint(const QColor& tint);
    // Colours from a tone (foreground, and its background on a shape); they
    // follow the theme. A fixed tint, foreground or background wins.
    void setTone(std::optional<PillTone> tone);
    QColor tint() const { return tint_; }
    void setForeground(const QColor& color);  // overrides the tint for the glyph
    void setBackground(const QColor& color);  // overrides the washed tint
    void setGlyphScale(qreal scale);          // glyph size relative to the badge
    void setCornerRadius(qreal radius);
    void setBadgeSize(int size);
    int badgeSize() const { return size_; }

    QColor effectiveForeground() const;
    QColor effectiveBackground() const;

    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString glyph_;
    QIcon icon_;
    int size_;
    Shape shape_;
    QColor tint_;
    std::optional<PillTone> tone_;
    QColor foreground_;
    QColor background_;
    qreal glyphScale_ = 0.5;
    qreal radius_ = -1;
};

}  // namespace tijorix::ui
