/*
 * Draws a customer row either as ledger table cells or as a single card, and decides where its
 * buttons sit. The texts and tones come ready-made from the model's roles, so nothing is derived
 * from a balance here. actionRect() is the one source of button geometry: the paint code draws
 * with it, and buttonRect() passes the same rectangles to RowButtonsDelegate. mode_, given at
 * construction, selects the row height, the paint path and which actions exist.
 */
#include "parties/customer_delegate.h"

#include "components/list_painter.h"
#include "parties/customers_model.h"
#include "theme/app_theme.h"

#include <QPainter>

namespace tijorix::ui {

namespace {

using M = CustomersModel;

constexpr QSize kTableButton{38, 34};
constexpr QSize kMenuButton{32, 36};
constexpr int kCellPadX = 10;

// The role has to hold a PillTone; a missing value yields the enumerator with value 0, not an
// error.
PillTone toneOf(const QModelIndex& index, int role) { return index.data(role).value<PillTone>(); }

// The model sends the sign as an int. A missing value would read as 0, which is Sign::owes, so
// this must be given an index whose model answers SignRole.
QColor balanceColor(const ThemeColors& c, const QModelIndex& index) {
    switch (static_cast<M::Sign>(index.data(M::SignRole).toInt())) {
    case M::Sign::owes: return c.danger;
    case M::Sign::advance: return c.success;
    case M::Sign::settled: break;
    }
    return c.textMuted;
}

// The elision is measured with the font that draws, so a long name ends in "…" at the edge of `r`.
// Font and pen stay changed on the painter; paint() restores them.
void text(QPainter& p, const QRect& r, const QString& s, const QFont& f, const QColor& color, Qt::Alignment align) {
    p.setFont(f);
    p.setPen(color);
    p.drawText(r, align | Qt::TextSingleLine, QFontMetrics(f).elidedText(s, Qt::ElideRight, r.width()));
}

QFont font(qreal pt, bool bold = false) {
    QFont f = AppTheme::uiFont(pt);
    f.setBold(bold);
    return f;
}

}  // namespace

CustomerDelegate::CustomerDelegate(Mode mode, QObject* parent) : RowButtonsDelegate(parent), mode_(mode) {}

QSize CustomerDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The height is fixed by mode and does not depend on the content, because paintCard() divides
    // the row height into its text lines.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(),
                 mode_ == Mode::Table ? kTableRowHeight : kCardRowHeight);
}

QRect CustomerDelegate::actionRect(const QModelIndex& index, const QRect& cell, Action action) const {
    if (mode_ == Mode::Table) {
        if (index.column() != M::ActionsColumn) return {};
        // Remind has slot 0 and Payment slot 1. Without something owed and a phone the Remind
        // rectangle is empty, and paintCell() tests for that before drawing.
        if (action == Action::Remind)
            return index.data(M::CanRemindRole).toBool() ? listpaint::buttonRect(cell, kCellPadX, 0, kTableButton)
                                                         : QRect();
        // The payment button keeps its place whether or not a reminder is offered.
        return action == Action::Payment ? listpaint::buttonRect(cell, kCellPadX, 1, kTableButton) : QRect();
    }
    if (action != Action::Menu) return {};
    // QRect::right() is the last pixel inside, hence the + 1. In a card 300 wide and 66 high at
    // the origin, the button starts at x = 268 and y = 15.
    return QRect(cell.right() + 1 - kMenuButton.width(), cell.top() + (cell.height() - kMenuButton.height()) / 2,
                 kMenuButton.width(), kMenuButton.height());
}

void CustomerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The view's painter is shared between items, so the hint, font and pen set below must not
    // leak into the next one.
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    if (mode_ == Mode::Table) paintCell(*painter, option, index);
    else paintCard(*painter, option, index);
    painter->restore();
}

void CustomerDelegate::paintCell(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ThemeColors& c = AppTheme::colors(option.widget);
    const QRect cell = option.rect;
    listpaint::rule(p, cell, c);
    const QRect inner = cell.adjusted(kCellPadX / 2, 0, -kCellPadX / 2, 0);
    switch (index.column()) {
    case M::NumberColumn:
        // CustomersModel itself returns nothing for this column; the number appears when the index
        // comes from the search filter.
        text(p, inner, index.data().toString(), font(10), c.text, Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case M::NameColumn:
        text(p, inner, index.data().toString(), font(10.5, true), c.text, Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case M::PhoneColumn:
    case M::GstinColumn:
        text(p, inner, index.data().toString(), font(10), c.text, Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case M::StatusColumn:
        listpaint::pill(p, inner.left(), inner.center().y() + 0.5, index.data(M::StatusRole).toString(),
                        toneOf(index, M::StatusToneRole), c.dark);
        break;
    case M::BalanceColumn:
        text(p, inner, index.data(M::BalanceTextRole).toString(), AppTheme::money(11.5), balanceColor(c, index),
             Qt::AlignRight | Qt::AlignVCenter);
        break;
    case M::ActionsColumn: {
        // The full cell goes in, not `inner`: actionRect() applies kCellPadX itself, and starting
        // from `inner` would shift the button.
        const QRect remind = actionRect(index, cell, Action::Remind);
        if (!remind.isEmpty()) listpaint::button(p, remind, QStringLiteral("💬"), c, false);
        listpaint::button(p, actionRect(index, cell, Action::Payment), QStringLiteral("₹"), c, false);
        break;
    }
    default: break;
    }
}

void CustomerDelegate::paintCard(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ThemeColors& c = AppTheme::colors(option.widget);
    const QRect row = option.rect;
    listpaint::rule(p, row, c);
    const int midY = row.center().y();

    const QRect badge(row.left() + 2, midY - 20, 40, 40);
    listpaint::badge(p, badge, index.data(M::InitialRole).toString(), toneOf(index, M::ToneRole), c.dark);

    const QRect menu = actionRect(index, row, Action::Menu);
    // The visible button is 28 by 28 while actionRect() reports 32 by 36, which leaves a margin
    // around the drawn shape.
    listpaint::button(p, menu.adjusted(2, 4, -2, -4), QStringLiteral("⋮"), c, false, 12);

    // Balance and its words, right-aligned before the menu button.
    const QFont amountFont = AppTheme::money(13);
    const QString amount = index.data(M::BalanceTextRole).toString();
    // The money column grows with the amount, from a minimum of 72, so a large balance is not
    // elided; the name gives up the space instead.
    const int moneyW = std::max(72, QFontMetrics(amountFont).horizontalAdvance(amount) + 4);
    const QRect money(menu.left() - 10 - moneyW, row.top() + 10, moneyW, row.height() - 20);
    const QColor tint = balanceColor(c, index);
    // At the 66-pixel card height the money area is 46 high: 25 for the amount and 21 for the
    // words below it.
    text(p, QRect(money.left(), money.top(), money.width(), money.height() / 2 + 2), amount, amountFont, tint,
         Qt::AlignRight | Qt::AlignVCenter);
    text(p, QRect(money.left(), money.center().y() + 2, money.width(), money.height() / 2 - 2),
         index.data(M::WordsRole).toString(), font(9), tint, Qt::AlignRight | Qt::AlignVCenter);

    // Name, then the status pill and the phone.
    const int left = badge.right() + 11;
    // The name takes what is left between badge and money, with a gap of 10 on each side. In a
    // 300-wide card with the minimum money width, that is 186 - 10 - 52 = 124.
    const QRect texts(left, row.top() + 10, money.left() - 10 - left, row.height() - 20);
    text(p, QRect(texts.left(), texts.top(), texts.width(), texts.height() / 2), index.data(M::NameRole).toString(),
         font(10.5, true), c.text, Qt::AlignLeft | Qt::AlignVCenter);
    // The pill is drawn before the phone because its returned right edge, which depends on the
    // label, decides where the phone starts.
    const QRectF pill = listpaint::pill(p, texts.left(), texts.top() + texts.height() * 0.75 + 1,
                                        index.data(M::CardStatusRole).toString(), toneOf(index, M::CardToneRole), c.dark);
    const QString phone = index.data(M::PhoneRole).toString();
    if (!phone.isEmpty()) {
        const int x = int(pill.right()) + 7;
        text(p, QRect(x, texts.top() + texts.height() / 2, texts.right() - x, texts.height() / 2 + 2), phone, font(9.5),
             c.textMuted, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

QString CustomerDelegate::actionText(Action action) {
    switch (action) {
    case Action::Remind: return QStringLiteral("Send WhatsApp Reminder");
    case Action::Payment: return QStringLiteral("Add Udhaar / Payment");
    case Action::Menu: break;
    }
    return QStringLiteral("Actions / कार्य");
}

}  // namespace tijorix::ui
