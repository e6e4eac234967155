/*
 * Draws the bottom bar of narrow windows as a row of slots, one for each main tab, and reports
 * clicks on them. A click only emits tabRequested(); the selection moves when the owner calls
 * setCurrent(). The slot and label lists are filled together in the constructor, so the tab number
 * is the index into both. Each slot paints its icon, highlight and dot itself, while its text is a
 * child widget.
 */
#include "shell/bottom_nav_bar.h"

#include "components/auto_fit_text.h"
#include "shell/nav_catalog.h"
#include "shell/nav_entry_button.h"
#include "shell/shell_metrics.h"
#include "theme/app_theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// One slot: the icon (or, for the voice slot, a raised round button) drawn
// here, the label as a shrinking text child, the dot under a selected label.
class NavSlot : public QAbstractButton {
public:
    NavSlot(int tab, QWidget* parent) : QAbstractButton(parent), tab_(tab) {
        setCursor(Qt::PointingHandCursor);
        setCheckable(false);
        auto* v = new QVBoxLayout(this);
        // The bottom margin of 10 keeps an ordinary label clear of the dot: in a 66-pixel slot the
        // label ends at 56 and the dot spans 58.5 to 63.5. The voice slot uses 3, since its round
        // button reaches down to 49 and the text needs the space below.
        v->setContentsMargins(2, 8, 2, tab == 2 ? 3 : 10);
        v->setSpacing(0);
        v->addStretch(1);
        QFont f = AppTheme::uiFont(8.5);
        label_ = new AutoFitText(QString(), f, Qt::AlignHCenter | Qt::AlignVCenter, this);
        // Mouse events pass through the text to the slot, so a press on the label counts as a
        // press on the button.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        v->addWidget(label_);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    AutoFitText* label() const { return label_; }
    // The label's font and colour are set here, not while painting, so a new brand colour reaches
    // a selected label only when this runs again.
    void setSelected(bool on) {
        selected_ = on;
        QFont f = label_->font();
        f.setBold(on);
        label_->setFont(f);
        label_->setColor(on ? AppTheme::colors(this).brand : QColor());
        update();
    }
    bool selected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ThemeColors& c = AppTheme::colors(this);
        // The fading covers only what this painter draws; the label is a separate widget.
        p.setOpacity(isEnabled() ? 1.0 : 0.4);
        // The voice slot has a microphone glyph of its own, so bottomIcon() is not asked for tab
        // 2.
        const QString glyph = tab_ == 2 ? QStringLiteral("🎤") : NavCatalog::bottomIcon(tab_);
        if (tab_ == 2) {
            const int d = BottomNavBar::kVoiceButtonSize;
            const QRectF circle((width() - d) / 2.0, 1, d, d);
            p.setPen(QPen(c.surface, 3));
            p.setBrush(c.brand);
            p.drawEllipse(circle);
            p.setFont(AppTheme::uiFont(14));
            p.setPen(Qt::white);
            p.drawText(circle, Qt::AlignCenter, glyph);
        } else {
            // The icon box (6 to 32) and the highlight behind it (5 to 33) share the centre line
            // at 19, which keeps the glyph in the middle of the pill.
            const QRectF iconRect(0, 6, width(), 26);
            if (selected_) {
                p.setPen(Qt::NoPen);
                p.setBrush(AppTheme::blend(c.brand, c.surface, 0.16));
                p.drawRoundedRect(QRectF(width() / 2.0 - 24, 5, 48, 28), 14, 14);
            }
            p.setFont(AppTheme::uiFont(13));
            p.setPen(selected_ ? c.brand : c.textMuted);
            p.drawText(iconRect, Qt::AlignCenter, glyph);
        }
        if (selected_) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.brand);
            p.drawEllipse(QPointF(width() / 2.0, height() - 5.0), 2.5, 2.5);
        }
    }

private:
    int tab_;
    bool selected_ = false;
    AutoFitText* label_;
};

}  // namespace

BottomNavBar::BottomNavBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("bottomNavBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    for (int tab = 0; tab < NavCatalog::kTabCount; ++tab) {
        auto* s = new NavSlot(tab, this);
        // Captures the tab by value, as the loop variable is gone by the time of a click.
        connect(s, &QAbstractButton::clicked, this, [this, tab] { Q_EMIT tabRequested(tab); });
        slots_ << s;
        labels_ << s->label();
        row->addWidget(s, 1);
    }
    setFixedHeight(ShellMetrics::bottomBarHeight(1.0));
    // Needs the slots to exist already, so it comes after the loop.
    setCurrent(0);
}

// Surplus labels are ignored, and slots beyond a shorter list keep their text.
void BottomNavBar::setLabels(const QStringList& labels) {
    for (int i = 0; i < labels.size() && i < labels_.size(); ++i) {
        labels_[i]->setText(labels[i]);
        slots_[i]->setAccessibleName(labels[i]);
    }
}

// A number outside the slots, such as -1, is stored all the same and leaves no slot selected. The
// cast holds because the constructor puts nothing but NavSlot objects in the list.
void BottomNavBar::setCurrent(int tab) {
    current_ = tab;
    for (int i = 0; i < slots_.size(); ++i) static_cast<NavSlot*>(slots_[i])->setSelected(i == tab);
}

void BottomNavBar::setAvailable(int tab, bool available) {
    if (tab < 0 || tab >= slots_.size()) return;
    slots_[tab]->setEnabled(available);
    // The tooltip copies the label's text at this moment, so call setLabels() first, and call this
    // again when the labels change.
    slots_[tab]->setToolTip(available ? QString() : NavEntryButton::unavailableTooltip(labels_[tab]->text()));
}

void BottomNavBar::setTextScale(double scale) { setFixedHeight(ShellMetrics::bottomBarHeight(scale)); }

// Like the two lookups below, accepts any number: outside the slots it returns null, or an empty
// string for the text.
QAbstractButton* BottomNavBar::slot(int tab) const { return tab >= 0 && tab < slots_.size() ? slots_[tab] : nullptr; }

QString BottomNavBar::labelText(int tab) const {
    return tab >= 0 && tab < labels_.size() ? labels_[tab]->text() : QString();
}

AutoFitText* BottomNavBar::labelWidget(int tab) const {
    return tab >= 0 && tab < labels_.size() ? labels_[tab] : nullptr;
}

void BottomNavBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ThemeColors& c = AppTheme::colors(this);
    p.fillRect(rect(), c.surface);
    p.setPen(c.border);
    p.drawLine(rect().topLeft(), rect().topRight());
}

}  // namespace tijorix::ui
