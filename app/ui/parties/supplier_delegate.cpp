/*
 * Paints supplier rows either cell by cell for the table or as whole cards, and works out where
 * their two buttons lie. paint chooses the painter by mode_, and both painters take their button
 * places from actionRect, so a change of position belongs there. Texts, tones and flags are read
 * from the model's roles at each paint; the delegate keeps nothing about a row.
 */
#include "parties/supplier_delegate.h"

#include "components/list_painter.h"
#include "parties/suppliers_model.h"
#include "theme/app_theme.h"

#include <QPainter>

namespace tijorix::ui {

namespace {

using M = SuppliersModel;

constexpr QSize kTableButton{38, 34};
constexpr int kCellPadX = 10;
constexpr int kCardButtonHeight = 30;
constexpr int kCardButtonGap = 8;

// There are just two colours: a supplier that is not marked as owed, including one with nothing
// due, gets the success colour.
QColor balanceColor(const ThemeColors& c, const QModelIndex& index) {
    return index.data(M::OwesRole).toBool() ? c.danger : c.success;
}

// Text wider than the rectangle is cut with an ellipsis instead of running into its neighbour. The
// painter's font and pen stay changed afterwards; paint restores them at the end.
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

// A missing value turns into an empty string too, so both cases count as no phone.
bool hasPhone(const QModelIndex& index) { return !index.data(M::PhoneRole).toString().isEmpty(); }

// An outlined text button of a card, as the kit's tonal buttons look at rest.
void outlineButton(QPainter& p, const QRect& r, const QString& label, const ThemeColors& c, const QColor& ink) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.border, 1));
    p.setBrush(AppTheme::blend(ink, c.surface, c.dark ? 0.14 : 0.06));
    // A 1 px pen is centred on its path, so the half-pixel inset keeps the border inside the
    // rectangle: an edge at 0 is drawn along 0.5 and covers pixel 0.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    text(p, r, label, font(9.5, true), ink, Qt::AlignCenter);
    p.restore();
}

// Leaves 14 px on each side of the centred label. The font must be the one outlineButton draws
// with, or the label could be cut off.
int cardButtonWidth(const QString& label) { return QFontMetrics(font(9.5, true)).horizontalAdvance(label) + 28; }

}  // namespace

SupplierDelegate::SupplierDelegate(Mode mode, QObject* parent) : RowButtonsDelegate(parent), mode_(mode) {}

// Heights are constants for each mode, so a view can be sized from its row count alone.
QSize SupplierDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(),
                 mode_ == Mode::Table ? kTableRowHeight : kCardRowHeight);
}

// On cards these texts are painted and also set the button widths. Table cells paint symbols
// instead.
QString SupplierDelegate::actionText(Action action) const {
    if (mode_ == Mode::Table) return action == Action::Call ? QStringLiteral("Call Supplier") : QStringLiteral("Pay");
    return action == Action::Call ? QStringLiteral("Call") : QStringLiteral("Record Payment");
}

// Returns an empty rectangle where there is no such button: in table columns other than the
// actions column, and for a call without a phone number.
QRect SupplierDelegate::actionRect(const QModelIndex& index, const QRect& cell, Action action) const {
    if (mode_ == Mode::Table) {
        if (index.column() != M::ActionsColumn) return {};
        if (action == Action::Call)
            return hasPhone(index) ? listpaint::buttonRect(cell, kCellPadX, 0, kTableButton) : QRect();
        // "Pay" keeps its place whether or not a call is offered.
        return listpaint::buttonRect(cell, kCellPadX, 1, kTableButton);
    }
    // The card's buttons sit in a row along its foot, "Call" first.
    const int top = cell.bottom() - 10 - kCardButtonHeight + 1;
    // Lines the buttons up with the name, which paintCard also starts 54 px in. The + 1 in top
    // makes up for QRect::bottom being the last row inside: in a card from 0 to 99 the button
    // covers 60 to 89 and leaves 10 px below.
    const int left = cell.left() + 54;
    if (action == Action::Call)
        return hasPhone(index) ? QRect(left, top, cardButtonWidth(actionText(Action::Call)), kCardButtonHeight)
                               : QRect();
    // Unlike in the table, "Record Payment" moves to the left edge when there is no call button,
    // so the card shows no gap.
    const int payLeft = hasPhone(index) ? left + cardButtonWidth(actionText(Action::Call)) + kCardButtonGap : left;
    return QRect(payLeft, top, cardButtonWidth(actionText(Action::Pay)), kCardButtonHeight);
}

// Saving and restoring around both painters keeps their font and pen changes from leaking into the
// next row.
void SupplierDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    if (mode_ == Mode::Table) paintCell(*painter, option, index);
    else paintCard(*painter, option, index);
    painter->restore();
}

void SupplierDelegate::paintCell(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ThemeColors& c = AppTheme::colors(option.widget);
    const QRect cell = option.rect;
    listpaint::rule(p, cell, c);
    // Half the padding on each side, 5 px, is used for text. The buttons take the full cell
    // instead, because actionRect passes the padding itself.
    const QRect inner = cell.adjusted(kCellPadX / 2, 0, -kCellPadX / 2, 0);
    switch (index.column()) {
    case M::NumberColumn:
    case M::PhoneColumn:
    case M::GstinColumn:
        text(p, inner, index.data().toString(), font(10), c.text, Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case M::NameColumn: {
        const QRect badge(inner.left(), inner.center().y() - 14, 28, 28);
        listpaint::badge(p, badge, index.data(M::InitialRole).toString(), index.data(M::ToneRole).value<PillTone>(),
                         c.dark);
        // The name starts 36 px in: 28 for the badge and 8 for the gap.
        text(p, inner.adjusted(badge.width() + 8, 0, 0, 0), index.data().toString(), font(10.5, true), c.text,
             Qt::AlignLeft | Qt::AlignVCenter);
        break;
    }
    case M::BalanceColumn:
        text(p, inner, index.data(M::BalanceTextRole).toString(), AppTheme::money(11.5), balanceColor(c, index),
             Qt::AlignRight | Qt::AlignVCenter);
        break;
    case M::StatusColumn:
        listpaint::pill(p, inner.left(), inner.center().y() + 0.5, index.data(M::StatusRole).toString(),
                        index.data(M::ToneRole).value<PillTone>(), c.dark);
        break;
    case M::ActionsColumn: {
        const QRect call = actionRect(index, cell, Action::Call);
        // An empty rectangle means there is no phone number, so nothing is drawn in the call
        // button's place.
        if (!call.isEmpty()) listpaint::button(p, call, QStringLiteral("📞"), c, false);
        listpaint::button(p, actionRect(index, cell, Action::Pay), QStringLiteral("₹"), c, false);
        break;
    }
    default: break;
    }
}

// Measures the amount first and gives the name what is left, so a long name is shortened rather
// than the balance.
void SupplierDelegate::paintCard(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ThemeColors& c = AppTheme::colors(option.widget);
    const QRect row = option.rect;
    listpaint::rule(p, row, c);
    const QColor tint = balanceColor(c, index);

    const QRect badge(row.left() + 4, row.top() + 12, 40, 40);
    listpaint::badge(p, badge, index.data(M::InitialRole).toString(), index.data(M::ToneRole).value<PillTone>(),
                     c.dark);

    // Balance and its words, right-aligned at the top.
    const QFont amountFont = AppTheme::money(13);
    const QString amount = index.data(M::BalanceTextRole).toString();
    // The block is at least 84 px wide and grows with the amount: a 70 px text gives 84, a 100 px
    // text gives 104.
    const int moneyW = std::max(84, QFontMetrics(amountFont).horizontalAdvance(amount) + 4);
    const QRect money(row.right() - 6 - moneyW, row.top() + 10, moneyW, 44);
    text(p, QRect(money.left(), money.top(), money.width(), 24), amount, amountFont, tint,
         Qt::AlignRight | Qt::AlignVCenter);
    text(p, QRect(money.left(), money.top() + 24, money.width(), 20), index.data(M::WordsRole).toString(), font(9),
         tint, Qt::AlignRight | Qt::AlignVCenter);

    // Name, then the phone and the GSTIN when they are there.
    const int left = badge.right() + 11;
    // In a card from 0 to 399 with an 84 px amount block, money starts at 309 and left is 54, so
    // the name gets 309 - 10 - 54 = 245 px.
    const int width = money.left() - 10 - left;
    text(p, QRect(left, row.top() + 10, width, 22), index.data(M::NameRole).toString(), font(10.5, true), c.text,
         Qt::AlignLeft | Qt::AlignVCenter);
    // Moves down only when a phone is drawn, so the GSTIN sits at 52 below it, or at 33 in its
    // place.
    int y = row.top() + 33;
    if (const QString phone = index.data(M::PhoneRole).toString(); !phone.isEmpty()) {
        text(p, QRect(left, y, width, 18), QStringLiteral("📞 ") + phone, font(9.5), c.textMuted,
             Qt::AlignLeft | Qt::AlignVCenter);
        y += 19;
    }
    if (const QString gstin = index.data(M::GstinRole).toString(); !gstin.isEmpty())
        text(p, QRect(left, y, width, 18), QStringLiteral("GSTIN: ") + gstin, font(9.5), c.textMuted,
             Qt::AlignLeft | Qt::AlignVCenter);

    // Asks actionRect for the same row rectangle that was painted, so the buttons appear where it
    // reports them.
    const QRect call = actionRect(index, row, Action::Call);
    if (!call.isEmpty()) outlineButton(p, call, actionText(Action::Call), c, c.text);
    outlineButton(p, actionRect(index, row, Action::Pay), actionText(Action::Pay), c, c.brand);
}

}  // namespace tijorix::ui
