/*
 * Draws invoice rows in one of two layouts and works out where their buttons sit. The mode fixed
 * at construction picks the row height, the geometry and the set of buttons. Text, alignment and
 * tone come from the model through the index, and the delegate keeps no state per row. Painting
 * and the button hooks in the header take their rectangles from the same function, so a layout
 * change there moves both together.
 */
#include "billing/invoice_delegate.h"

#include "billing/invoices_model.h"
#include "components/list_painter.h"
#include "theme/app_theme.h"

#include <QPainter>

namespace tijorix::ui {

namespace {

using M = InvoicesModel;

constexpr QSize kTableButton{34, 30};
constexpr QSize kMenuButton{32, 36};
constexpr int kCellPad = 6;

// Sets font and pen on the painter and leaves them set; paint() brackets its calls with save and
// restore. Text wider than the rectangle is cut with an ellipsis at the right, measured with the
// same font that draws it.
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

InvoiceDelegate::InvoiceDelegate(Mode mode, QObject* parent) : RowButtonsDelegate(parent), mode_(mode) {}

// The width is the style's own hint; the height depends on the mode alone, 40 for a table row and
// 62 for a card, whatever the content.
QSize InvoiceDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(),
                 mode_ == Mode::Table ? kTableRowHeight : kCardRowHeight);
}

// An empty rectangle is how a mode says that it lacks a button: the table has Print and WhatsApp
// in its actions column, the card has Menu.
QRect InvoiceDelegate::actionRect(const QModelIndex& index, const QRect& cell, Action action) const {
    if (mode_ == Mode::Table) {
        if (index.column() != M::ActionsColumn || action == Action::Menu) return {};
        return listpaint::buttonRect(cell, kCellPad, action == Action::Print ? 0 : 1, kTableButton, 2);
    }
    if (action != Action::Menu) return {};
    // QRect::right() is left + width - 1, hence the + 1. In a cell at 0,0 of 400 × 62 the button
    // starts at x = 399 + 1 - 32 = 368 and y = (62 - 36) / 2 = 13.
    return QRect(cell.right() + 1 - kMenuButton.width(), cell.top() + (cell.height() - kMenuButton.height()) / 2,
                 kMenuButton.width(), kMenuButton.height());
}

void InvoiceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QPainter& p = *painter;
    p.save();
    const ThemeColors& c = AppTheme::colors(option.widget);
    const QRect cell = option.rect;
    listpaint::rule(p, cell, c);
    if (mode_ == Mode::Table) {
        const QRect inner = cell.adjusted(kCellPad, 0, -kCellPad, 0);
        const int col = index.column();
        if (col == M::ActionsColumn) {
            listpaint::button(p, actionRect(index, cell, Action::Print), QStringLiteral("🖨"), c, false, 11);
            listpaint::button(p, actionRect(index, cell, Action::WhatsApp), QStringLiteral("💬"), c, false, 11);
        } else {
            const bool bold = col == M::InvoiceNoColumn || col == M::TotalColumn;
            QColor color = c.text;
            if (col == M::TypeColumn)
                color = index.data(M::TaxKindToneRole).value<PillTone>() == PillTone::Info ? c.info : c.brand;
            const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
            text(p, inner, index.data().toString(), font(10, bold), color, align);
        }
    } else {
        const QRect menu = actionRect(index, cell, Action::Menu);
        // Drawn smaller than its rectangle, 28 × 28 inside 32 × 36, so the area given by
        // actionRect() reaches past the visible button.
        listpaint::button(p, menu.adjusted(2, 4, -2, -4), QStringLiteral("⋮"), c, false, 12);
        const QFont totalFont = AppTheme::money(12);
        const QString total = index.data(M::TotalTextRole).toString();
        const QString tax = index.data(M::TaxTextRole).toString();
        // The amounts get the width of the longer one, and the left block takes what remains.
        const int rightW = std::max(QFontMetrics(totalFont).horizontalAdvance(total),
                                    QFontMetrics(font(9)).horizontalAdvance(tax)) + 4;
        const QRect right(menu.left() - 10 - rightW, cell.top() + 9, rightW, cell.height() - 18);
        text(p, QRect(right.left(), right.top(), rightW, right.height() / 2), total, totalFont, c.text,
             Qt::AlignRight | Qt::AlignVCenter);
        text(p, QRect(right.left(), right.center().y(), rightW, right.height() / 2), tax, font(9), c.textMuted,
             Qt::AlignRight | Qt::AlignVCenter);
        const QRect left(cell.left(), right.top(), right.left() - 10 - cell.left(), right.height());
        const QString no = index.data(M::InvoiceNoRole).toString();
        const QFont noFont = font(10.5, true);
        // A long invoice number is capped at the block's width and then elided by text().
        const int noW = std::min(left.width(), QFontMetrics(noFont).horizontalAdvance(no) + 2);
        text(p, QRect(left.left(), left.top(), noW, left.height() / 2), no, noFont, c.text,
             Qt::AlignLeft | Qt::AlignVCenter);
        listpaint::pill(p, left.left() + noW + 8, left.top() + left.height() / 4.0,
                        index.data(M::TaxKindRole).toString(), index.data(M::TaxKindToneRole).value<PillTone>(), c.dark);
        text(p, QRect(left.left(), left.center().y() + 2, left.width(), left.height() / 2),
             index.data(M::CustomerLineRole).toString(), font(9.5), c.textMuted, Qt::AlignLeft | Qt::AlignVCenter);
    }
    p.restore();
}

QString InvoiceDelegate::actionText(Action action) {
    switch (action) {
    case Action::Print: return QStringLiteral("Print Thermal Receipt");
    case Action::WhatsApp: return QStringLiteral("Send WhatsApp Summary");
    case Action::Menu: break;
    }
    // Menu and values outside the enum end here.
    return QStringLiteral("Actions");
}

}  // namespace tijorix::ui
