#pragma once

#include <QWidget>

#include "theme/app_theme.h"

class QTimer;

namespace tijorix::ui {

class ClampedLabel;
class IconBadge;

// A tinted note: the icon and the text in a tone's colours.
class InlineAlert : public QWidget {
    Q_OBJECT
public:
    InlineAlert(const QString& text, PillTone tone, const QString& icon, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    PillTone tone() const { return tone_; }
    void setTone(PillTone tone);
    // Shows `text` in `tone`, then hides itself after `ms` (a later call
    // starts the time again): the short notes of a screen's actions.
    void flash(const QString& text, PillTone tone, int ms = 4000);
    // The glyph that goes with a tone: "✓" success, "!" warning, "✕"
    // danger, "i" information, none otherwise.
    static QString glyphFor(PillTone tone);
    ToneColors colors() const;
    ClampedLabel* textLabel() const { return text_; }
    IconBadge* iconBadge() const { return icon_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PillTone tone_;
    QTimer* hideTimer_ = nullptr;
    IconBadge* icon_;
    ClampedLabel* text_;
};

}  // namespace tijorix::ui
