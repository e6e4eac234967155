/*
 * Shows an icon and a text on a rounded, tinted panel. tone_ is the shared state: the panel and
 * the text take their colours from it through colors(), and the badge is handed the same tone.
 * flash() reuses the setters and adds a timer that hides the widget.
 */
#include "components/inline_alert.h"

#include "components/clamped_label.h"
#include "components/icon_badge.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>

namespace tijorix::ui {

InlineAlert::InlineAlert(const QString& text, PillTone tone, const QString& icon, QWidget* parent)
    : QWidget(parent), tone_(tone), icon_(new IconBadge(icon, 20, IconBadge::Shape::Plain, this)),
      text_(new ClampedLabel(text, this)) {
    icon_->setGlyphScale(0.8);
    icon_->setVisible(!icon.isEmpty());
    QFont f = AppTheme::uiFont(10);
    f.setWeight(QFont::Medium);
    text_->setFont(f);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(icon_, 0, Qt::AlignTop);
    row->addWidget(text_, 1);
    // Passes a function and not a colour, so each call sees the current tone_ and theme.
    text_->setColorFunction([this] { return colors().foreground; });
    icon_->setTone(tone_);
}

QString InlineAlert::text() const { return text_->text(); }
void InlineAlert::setText(const QString& text) { text_->setText(text); }

// Recolours the alert but keeps the icon's glyph. The label needs its own update() because its
// colour function gives a new result without the label being told.
void InlineAlert::setTone(PillTone tone) {
    tone_ = tone;
    icon_->setTone(tone_);
    text_->update();
    update();
}

QString InlineAlert::glyphFor(PillTone tone) {
    switch (tone) {
    case PillTone::Success: return QStringLiteral("✓");
    case PillTone::Warning: return QStringLiteral("!");
    case PillTone::Danger: return QStringLiteral("✕");
    case PillTone::Info: return QStringLiteral("i");
    // Listed without a default case, so a compiler can warn when a new tone is left out.
    case PillTone::Neutral:
    case PillTone::Primary: break;
    }
    return {};
}

ToneColors InlineAlert::colors() const { return AppTheme::toneColors(tone_, AppTheme::isDark(this)); }

void InlineAlert::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ToneColors c = colors();
    p.setPen(QPen(AppTheme::blend(c.foreground, c.background, 0.22), 1));
    p.setBrush(c.background);
    // The half-pixel inset centres the 1-pixel border on whole pixels and keeps it inside the
    // widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void InlineAlert::flash(const QString& text, PillTone tone, int ms) {
    // The timer is made on first use and then kept. Restarting it drops the time left: calls at 0
    // and 1000 ms with 4000 ms each hide the alert at 5000 ms.
    if (!hideTimer_) {
        hideTimer_ = new QTimer(this);
        hideTimer_->setSingleShot(true);
        connect(hideTimer_, &QTimer::timeout, this, &QWidget::hide);
    }
    setTone(tone);
    setText(text);
    setVisible(true);
    hideTimer_->start(ms);
}

}  // namespace tijorix::ui
