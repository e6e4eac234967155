/*
 * Draws item rows in one of two layouts fixed by mode_: single cells of the table, or one card per
 * row. Painting and click areas both take their rectangles from placeOf(), so a button reacts
 * where it is seen; actionRect() only takes away the table's minus when it is disabled. The
 * delegate keeps nothing about an item: texts, tones and the low-stock flag are read from the
 * model's roles at each paint. Sizes are fixed pixels, so the card layout has to fit within
 * kCardRowHeight.
 */
#include "inventory/item_delegate.h"

#include "components/list_painter.h"
#include "inventory/items_model.h"
#include "theme/app_theme.h"

#include <QPainter>

namespace tijorix::ui {

namespace {

using M = ItemsModel;

constexpr QSize kStepButton{30, 30};
constexpr int kCellPadX = 10;
constexpr int kCardPad = 12;
constexpr int kCardButtonH = 32;

QFont font(qreal pt, bool bold = false) {
    QFont f = AppTheme::uiFont(pt);
    f.setBold(bold);
    return f;
}

// Text too long for the rectangle ends in an ellipsis instead of running into its neighbour. The
// font and pen stay changed on the painter, which paint() puts right at the end of the row.
void text(QPainter& p, const QRect& r, const QString& s, const QFont& f, const QColor& color, Qt::Alignment align) {
    p.setFont(f);
    p.setPen(color);
    p.drawText(r, align | Qt::TextSingleLine, QFontMetrics(f).elidedText(s, Qt::ElideRight, r.width()));
}

// An outlined text button, in `ink` (muted when disabled).
void textButton(QPainter& p, const QRect& r, const QString& label, const ThemeColors& c, const QColor& ink,
                bool enabled = true) {
    // Keeps the brush and antialiasing from leaking into what is drawn after the button.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(enabled ? c.border : AppTheme::blend(c.border, c.surface, 0.5), 1));
    p.setBrush(c.surface);
    // The half-pixel inset centres the 1-pixel outline on whole pixels, so it stays sharp and
    // inside `r`.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.restore();
    text(p, r, label, font(9.5, true), enabled ? ink : c.textMuted, Qt::AlignCenter);
}

// Both the position of a card's buttons and their size rest on these widths: a wider button also
// moves those placed after it.
int cardButtonWidth(ItemDelegate::Action a) {
    switch (a) {
    case ItemDelegate::Action::Minus:
    case ItemDelegate::Action::Plus: return 40;
    case ItemDelegate::Action::PlusTen: return 46;
    case ItemDelegate::Action::Edit: return 84;
    case ItemDelegate::Action::Delete: return 96;
    }
    return 40;
}

// These are the same words that actionText() reports for a button, so a change to one belongs in
// the other too.
QString cardLabel(ItemDelegate::Action a) {
    switch (a) {
    case ItemDelegate::Action::Minus: return QStringLiteral("-1");
    case ItemDelegate::Action::Plus: return QStringLiteral("+1");
    case ItemDelegate::Action::PlusTen: return QStringLiteral("+10");
    case ItemDelegate::Action::Edit: return QStringLiteral("Edit Item");
    case ItemDelegate::Action::Delete: return QStringLiteral("Delete Item");
    }
    return {};
}

// A card within its row, with a gap to the next.
QRect cardRect(const QRect& row) { return row.adjusted(1, 4, -1, -4); }

// The colour of a card's stock: orange when low, green above 0, red otherwise.
QColor cardStockColor(const ThemeColors& c, const QModelIndex& index) {
    // Low is tested first, so an item at 0 that is also flagged low is orange; red is left for
    // those without the flag.
    if (index.data(M::LowRole).toBool()) return c.warning;
    return index.data(M::StockValueRole).toDouble() > 0 ? c.success : c.danger;
}

}  // namespace

ItemDelegate::ItemDelegate(Mode mode, QObject* parent) : RowButtonsDelegate(parent), mode_(mode) {}

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The height depends on the mode alone, not on the content, so whatever paintCard() draws must
    // fit in that fixed height.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(),
                 mode_ == Mode::Table ? kTableRowHeight : kCardRowHeight);
}

double ItemDelegate::deltaOf(Action action) {
    switch (action) {
    case Action::Minus: return -1;
    case Action::Plus: return 1;
    case Action::PlusTen: return 10;
    default: return 0;
    }
}

QString ItemDelegate::actionText(Action action) {
    switch (action) {
    case Action::Minus: return QStringLiteral("-1");
    case Action::Plus: return QStringLiteral("+1");
    case Action::PlusTen: return QStringLiteral("+10");
    case Action::Edit: return QStringLiteral("Edit Item");
    case Action::Delete: return QStringLiteral("Delete Item");
    }
    return {};
}

// Pure geometry: it ignores whether the button is enabled, and returns an empty rectangle where
// the layout has no such button.
QRect ItemDelegate::placeOf(const QModelIndex& index, const QRect& cell, Action action) const {
    if (mode_ == Mode::Table) {
        // Centres the button: in a cell 50 high starting at 100, midY is 100 + (50 - 30) / 2 =
        // 110.
        const int midY = cell.top() + (cell.height() - kStepButton.height()) / 2;
        if (index.column() == M::StockColumn) {
            if (action == Action::Minus) return QRect(QPoint(cell.left() + 6, midY), kStepButton);
            if (action == Action::Plus)
                return QRect(QPoint(cell.right() - 6 - kStepButton.width(), midY), kStepButton);
            // The table has no button for a step of ten, so PlusTen ends up here.
            return {};
        }
        if (index.column() == M::ActionsColumn && action == Action::Edit)
            return listpaint::buttonRect(cell, kCellPadX, 0, QSize(38, 34));
        return {};
    }
    // Cards: steps on the left of the last line, edit and delete on its right.
    const QRect card = cardRect(cell);
    // The + 1 is there because QRect::bottom() is the last pixel inside. For a row from 0 to 123
    // the card ends at 119, y is 119 - 12 - 32 + 1 = 76 and the button fills 76 to 107, leaving 12
    // pixels below it.
    const int y = card.bottom() - kCardPad - kCardButtonH + 1;
    // For a row starting at 0 the card starts at 1, so the steps begin at 13, 59 and 105, and the
    // last one ends at 150.
    int x = card.left() + kCardPad;
    for (Action a : {Action::Minus, Action::Plus, Action::PlusTen}) {
        if (a == action) return QRect(x, y, cardButtonWidth(a), kCardButtonH);
        x += cardButtonWidth(a) + 6;
    }
    // Placed from the right edge inwards, so Delete comes first and Edit stands to its left. In a
    // row 400 wide `right` starts at 387: Delete begins at 291, and after a gap of 6 Edit begins
    // at 201. Both groups fit side by side from a row width of 350.
    int right = card.right() - kCardPad + 1;
    for (Action a : {Action::Delete, Action::Edit}) {
        right -= cardButtonWidth(a);
        if (a == action) return QRect(right, y, cardButtonWidth(a), kCardButtonH);
        right -= 6;
    }
    return {};
}

// An empty rectangle leaves the button without a click area, while paintCell() still draws it
// muted. On cards the minus keeps its rectangle at any stock.
QRect ItemDelegate::actionRect(const QModelIndex& index, const QRect& cell, Action action) const {
    // The table's minus is disabled while the stock is 0 or less.
    if (mode_ == Mode::Table && action == Action::Minus && index.data(M::StockValueRole).toDouble() <= 0) return {};
    return placeOf(index, cell, action);
}

void ItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The view uses one painter for many cells, so the fonts, pens and hints set here must not
    // carry over to the next.
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    if (mode_ == Mode::Table) paintCell(*painter, option, index);
    else paintCard(*painter, option, index);
    painter->restore();
}

void ItemDelegate::paintCell(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ThemeColors& c = AppTheme::colors(option.widget);
    const QRect cell = option.rect;
    listpaint::rule(p, cell, c);
    const QRect inner = cell.adjusted(kCellPadX / 2, 0, -kCellPadX / 2, 0);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    switch (index.column()) {
    case M::NameColumn: text(p, inner, index.data().toString(), font(10.5, true), c.text, left); break;
    case M::NumberColumn:
    case M::HsnColumn:
    case M::PurchaseColumn: text(p, inner, index.data().toString(), font(10), c.text, left); break;
    case M::RateColumn: text(p, inner, index.data().toString(), AppTheme::money(11), c.text, left); break;
    case M::StockColumn: {
        // placeOf() and not actionRect(), because a disabled minus still has to be drawn.
        const QRect minus = placeOf(index, cell, Action::Minus);
        const QRect plus = placeOf(index, cell, Action::Plus);
        // The same test as in actionRect(). The two must agree, or a muted button would take
        // clicks.
        const bool canLower = index.data(M::StockValueRole).toDouble() > 0;
        textButton(p, minus, QStringLiteral("−"), c, c.text, canLower);
        textButton(p, plus, QStringLiteral("+"), c, c.text);
        // The stock text gets the room left between the buttons. In a cell 120 wide starting at 0,
        // minus ends at 35 and plus begins at 83, so the text starts at 39 and is 83 - 35 - 8 = 40
        // wide.
        const QRect between(minus.right() + 4, cell.top(), plus.left() - minus.right() - 8, cell.height());
        text(p, between, index.data(M::StockTextRole).toString(), font(10.5, true),
             index.data(M::LowRole).toBool() ? c.danger : c.success, Qt::AlignCenter);
        break;
    }
    case M::StatusColumn:
        // center() rounds down: for a row from 0 to 49 it gives 24, and the half brings back the
        // true 24.5.
        listpaint::pill(p, inner.left(), inner.center().y() + 0.5, index.data(M::StatusRole).toString(),
                        index.data(M::StatusToneRole).value<PillTone>(), c.dark);
        break;
    case M::ActionsColumn:
        listpaint::button(p, placeOf(index, cell, Action::Edit), QStringLiteral("✎"), c, false);
        break;
    // A column without a case stays blank apart from the rule drawn above.
    default: break;
    }
}

void ItemDelegate::paintCard(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ThemeColors& c = AppTheme::colors(option.widget);
    const QRect card = cardRect(option.rect);
    const bool low = index.data(M::LowRole).toBool();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A low item gets a thicker orange outline, which still marks it when the warning pill below
    // finds no room.
    p.setPen(QPen(low ? c.warning : c.border, low ? 1.5 : 1));
    p.setBrush(c.surface);
    p.drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.restore();

    const QRect body = card.adjusted(kCardPad, 10, -kCardPad, 0);
    // Right: the rate and the stock.
    const QFont amountFont = AppTheme::money(13);
    const QString rate = index.data(M::RateTextRole).toString();
    const QString stock = QStringLiteral("Stock: ") + index.data(M::StockTextRole).toString();
    const QFont stockFont = font(9.5, true);
    // The column is as wide as the longer of its two texts plus 6, but at most half the body so
    // the name keeps its share. With a body of 374 and texts of 90 and 110 it is min(187, 116) =
    // 116; anything longer is cut by text().
    const int rightW = std::min(body.width() / 2, std::max(QFontMetrics(amountFont).horizontalAdvance(rate),
                                                           QFontMetrics(stockFont).horizontalAdvance(stock)) + 6);
    const QRect right(body.right() - rightW + 1, body.top(), rightW, 44);
    text(p, QRect(right.left(), right.top(), right.width(), 22), rate, amountFont, c.text,
         Qt::AlignRight | Qt::AlignVCenter);
    text(p, QRect(right.left(), right.top() + 24, right.width(), 18), stock, stockFont, cardStockColor(c, index),
         Qt::AlignRight | Qt::AlignVCenter);

    // Left: the name, then the small labels.
    const int textW = right.left() - 10 - body.left();
    text(p, QRect(body.left(), body.top(), textW, 22), index.data(M::NameRole).toString(), font(11, true), c.text,
         Qt::AlignLeft | Qt::AlignVCenter);
    QStringList labels;
    const QString hsn = index.data(M::HsnRole).toString();
    // A blank HSN code gets no label, while the GST label is added in either case.
    if (!hsn.isEmpty()) labels << QStringLiteral("HSN: ") + hsn;
    labels << index.data(M::GstTextRole).toString();
    qreal x = body.left();
    const qreal labelsY = body.top() + 34;
    for (const QString& l : labels) {
        // The first label that doesn't fit ends the row. `x` then still marks the free spot, so
        // the narrower warning below may yet fit there.
        if (x + listpaint::pillWidth(l) > body.left() + textW) break;
        x = listpaint::pill(p, x, labelsY, l, PillTone::Neutral, c.dark).right() + 6;
    }
    if (low && x + listpaint::pillWidth(QStringLiteral("⚠️ Low Stock")) <= body.left() + textW)
        listpaint::pill(p, x, labelsY, QStringLiteral("⚠️ Low Stock"), PillTone::Warning, c.dark);

    // The last line: the steps and the edit and delete buttons.
    for (Action a : {Action::Minus, Action::Plus, Action::PlusTen, Action::Edit, Action::Delete})
        textButton(p, placeOf(index, option.rect, a), cardLabel(a), c,
                   a == Action::Delete ? c.danger : a == Action::Edit ? c.brand : c.text);
}

}  // namespace tijorix::ui
