/*
 * Paints a navigation entry by hand in three styles and reports clicks through the normal button
 * signals. The constructor fixes the item, style and active state, so a change of place needs a
 * new button. Hover is the one state that changes later; it is kept in hover_ and followed by a
 * repaint. Painting goes from the background to the icon, then narrows the free space from the
 * right before the label is fitted into it.
 */
#include "shell/nav_entry_button.h"

#include "theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace tijorix::ui {

// An entry that is not available is disabled, so it emits no clicks and callers need no check of
// their own.
NavEntryButton::NavEntryButton(const NavItem& item, Style style, bool active, bool available, QWidget* parent)
    : QAbstractButton(parent), item_(item), style_(style), active_(active) {
    setText(item.label);
    setCursor(available ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setEnabled(available);
    // Focus comes by the Tab key and not by a click, so the focus highlight in paintEvent() does
    // not stick after a mouse press.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(item.label);
    // The order matters: the unavailable notice wins over the others. A collapsed entry shows its
    // label here because it paints none, and a drawer tile gets no subtitle tooltip because it
    // paints the subtitle.
    if (!available) setToolTip(unavailableTooltip(item.label));
    else if (style == Style::SidebarCollapsed) setToolTip(item.label);
    else if (!item.subtitle.isEmpty() && style == Style::Sidebar) setToolTip(item.subtitle);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString NavEntryButton::unavailableTooltip(const QString& label) {
    return label + QStringLiteral(" — not available yet in this version");
}

QSize NavEntryButton::sizeHint() const {
    switch (style_) {
    case Style::SidebarCollapsed: return {56, 44};
    case Style::Sidebar: return {228, 38};
    // A tile with a subtitle is 12 pixels taller to make room for the second line.
    case Style::DrawerTile: return {280, item_.subtitle.isEmpty() ? 46 : 58};
    }
    return {200, 40};
}

void NavEntryButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void NavEntryButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// The variable right is the limit of the free space and moves left as things are drawn. In a 228
// by 38 sidebar entry the box spans x 4 to 224, the icon 12 to 40, and the label starts at 50. A
// badge text 10 wide gives a chip from 192 to 216, which leaves the label 186 - 50 = 136.
void NavEntryButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = AppTheme::colors(this);
    const QRectF box = QRectF(rect()).adjusted(4, 2, -4, -2);

    if (active_) {
        p.setPen(QPen(AppTheme::blend(c.brand, c.surface, 0.45), 1));
        p.setBrush(AppTheme::blend(c.brand, c.surface, 0.12));
        p.drawRoundedRect(box, 10, 10);
    } else if ((hover_ || hasFocus()) && isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(c.surfaceAlt);
        p.drawRoundedRect(box, 10, 10);
    }

    const qreal dim = isEnabled() ? 1.0 : 0.45;
    // Set after the background, so just the icon, texts and chip of a disabled entry fade.
    p.setOpacity(dim);

    const bool collapsed = style_ == Style::SidebarCollapsed;
    const int iconBox = style_ == Style::DrawerTile ? 34 : 28;
    QRectF iconRect = collapsed ? QRectF(box.center().x() - iconBox / 2.0, box.center().y() - iconBox / 2.0, iconBox, iconBox)
                                : QRectF(box.left() + 8, box.center().y() - iconBox / 2.0, iconBox, iconBox);
    if (style_ == Style::DrawerTile) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::blend(c.brand, c.surface, active_ ? 0.22 : 0.10));
        p.drawRoundedRect(iconRect, 9, 9);
    }
    QFont iconFont = AppTheme::uiFont(style_ == Style::DrawerTile ? 12.5 : 12);
    p.setFont(iconFont);
    p.setPen(active_ ? c.brand : c.text);
    p.drawText(iconRect, Qt::AlignCenter, item_.icon);
    if (collapsed) return;

    qreal right = box.right() - 8;
    if (style_ == Style::DrawerTile && active_) {
        p.setPen(c.brand);
        p.setFont(AppTheme::uiFont(13));
        p.drawText(QRectF(right - 16, box.top(), 16, box.height()), Qt::AlignCenter, QStringLiteral("›"));
        // The arrow takes 16 pixels and the other 6 are a gap before the label.
        right -= 22;
    }
    if (style_ == Style::Sidebar && !item_.badge.isEmpty()) {
        QFont bf = AppTheme::uiFont(8.5);
        bf.setBold(true);
        const QFontMetricsF bm(bf);
        // The 14 extra pixels leave 7 on each side of the centred text.
        const qreal bw = bm.horizontalAdvance(item_.badge) + 14;
        const QRectF chip(right - bw, box.center().y() - 10, bw, 20);
        const QColor bc = item_.badgeColor.isValid() ? item_.badgeColor : c.brand;
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::blend(bc, c.surface, 0.16));
        p.drawRoundedRect(chip, 10, 10);
        p.setFont(bf);
        p.setPen(bc);
        p.drawText(chip, Qt::AlignCenter, item_.badge);
        right = chip.left() - 6;
    }

    const qreal left = iconRect.right() + 10;
    QFont lf = AppTheme::uiFont(style_ == Style::DrawerTile ? 10.5 : 10);
    lf.setWeight(active_ ? QFont::Bold : QFont::Medium);
    const QFontMetricsF lm(lf);
    // In a very narrow button right can fall below left; the clamp keeps a negative width out of
    // the text calls.
    const qreal width = std::max<qreal>(0, right - left);
    const bool withSub = style_ == Style::DrawerTile && !item_.subtitle.isEmpty();
    QFont sf = AppTheme::uiFont(8.5);
    const QFontMetricsF sm(sf);
    // Label, a gap of 2 and subtitle are centred as one block. With line heights of 16 and 13 the
    // total is 31, so the label starts 15.5 above the middle.
    const qreal total = lm.height() + (withSub ? sm.height() + 2 : 0);
    qreal y = box.center().y() - total / 2;
    p.setFont(lf);
    p.setPen(active_ ? c.brand : c.text);
    p.drawText(QRectF(left, y, width, lm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               lm.elidedText(item_.label, Qt::ElideRight, width));
    if (withSub) {
        y += lm.height() + 2;
        p.setFont(sf);
        p.setPen(c.textMuted);
        p.drawText(QRectF(left, y, width, sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   sm.elidedText(item_.subtitle, Qt::ElideRight, width));
    }
}

}  // namespace tijorix::ui
