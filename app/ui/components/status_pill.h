#pragma once

#include <QWidget>

#include "theme/app_theme.h"

namespace tijorix::ui {

// A rounded one-line pill in a tone's colours, with an optional icon glyph.
class StatusPill : public QWidget {
    Q_OBJECT
public:
    explicit StatusPill(const QString& text, PillTone tone = PillTone::Neutral, const QString& icon = {},
                        QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    PillTone tone() const { return tone_; }
    void setTone(PillTone tone);
    QString icon() const { return icon_; }
    ToneColors colors() const;
    // The text as drawn at the current width (cut with an ellipsis if narrow).
    QString displayedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont pillFont() const;
    int iconSpace() const;

    QString text_;
    PillTone tone_;
    QString icon_;
};

}  // namespace tijorix::ui
