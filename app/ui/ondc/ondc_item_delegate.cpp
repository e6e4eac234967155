/*
 * Paints one catalogue row by hand, taking the item straight from OndcItemsModel instead of
 * through data roles. The price and stock tag on the right claim their width first, and the name,
 * HSN chip and detail line share what remains. The vertical offsets in paint() rely on the fixed
 * height from sizeHint().
 */
#include "ondc/ondc_item_delegate.h"

#include "components/list_painter.h"
#include "foundation/money.h"
#include "ondc/ondc_items_model.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tijorix::ui {

QSize OndcItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kRowHeight};
}

// The cast fails for any other model, a proxy included, and the row then stays blank. It comes
// before save(), so the early return leaves the painter balanced.
void OndcItemDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const OndcItemsModel*>(index.model());
    if (!model) return;
    const Item& item = model->itemAt(index.row());
    const bool dark = AppTheme::isDark(option.widget);
    const ThemeColors& c = AppTheme::colors(option.widget);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect.adjusted(4, 0, -4, 0);

    // The letter square.
    const QRectF square(r.left() + 4, r.center().y() - 20, 40, 40);
    QColor soft = c.brand;
    soft.setAlphaF(dark ? 0.25 : 0.12);
    QPainterPath sq;
    sq.addRoundedRect(square, 8, 8);
    p->fillPath(sq, soft);
    QFont letterFont = option.font;
    letterFont.setWeight(QFont::Bold);
    letterFont.setPointSizeF(letterFont.pointSizeF() * 1.2);
    p->setFont(letterFont);
    p->setPen(c.brand);
    // A blank name gives "P"; " atta" gives "A".
    const QString letter = item.name.trimmed().isEmpty() ? QStringLiteral("P") : item.name.trimmed().left(1).toUpper();
    p->drawText(square, Qt::AlignCenter, letter);

    // The price and stock tag on the right.
    const QString price = money::inr(item.rate, 2);
    QFont priceFont = option.font;
    priceFont.setWeight(QFont::DemiBold);
    const int priceWidth = QFontMetrics(priceFont).horizontalAdvance(price);
    const QString tag = stockTag(item.stock);
    const qreal tagWidth = listpaint::pillWidth(tag);
    // The column fits the wider of price and tag plus 8: widths 70 and 82 give 90.
    const int rightWidth = int(std::max<qreal>(priceWidth, tagWidth)) + 8;
    const int right = r.right() - 4;
    p->setFont(priceFont);
    p->setPen(c.text);
    p->drawText(QRect(right - rightWidth, r.top() + 8, rightWidth, 22), Qt::AlignRight | Qt::AlignVCenter, price);
    // Zero and negative stock both get the danger tone, matching stockTag().
    listpaint::pill(*p, right - tagWidth, r.top() + 44, tag, item.stock > 0 ? PillTone::Success : PillTone::Danger,
                    dark);

    // Name, HSN chip and the detail line.
    const int textLeft = int(square.right()) + 12;
    // In a row 360 wide starting at 0, right is 351 and textLeft 60, so a right column of 90
    // leaves 193. The floor of 40 keeps the width positive in narrow views.
    const int textWidth = std::max(40, right - rightWidth - 8 - textLeft);
    QFont nameFont = option.font;
    nameFont.setWeight(QFont::DemiBold);
    p->setFont(nameFont);
    p->setPen(c.text);
    const QString hsn = item.hsn.value_or(QString()).trimmed();
    const QString chip = hsn.isEmpty() ? QString() : QStringLiteral("HSN ") + hsn;
    const qreal chipWidth = chip.isEmpty() ? 0 : listpaint::pillWidth(chip) + 6;
    // The name gives up room for the chip before it is elided, as the chip is drawn right after
    // the elided text.
    const int nameRoom = std::max(20, int(textWidth - chipWidth));
    const QString name = QFontMetrics(nameFont).elidedText(item.name, Qt::ElideRight, nameRoom);
    p->drawText(QRect(textLeft, r.top() + 8, nameRoom, 22), Qt::AlignLeft | Qt::AlignVCenter, name);
    if (!chip.isEmpty())
        listpaint::pill(*p, textLeft + QFontMetrics(nameFont).horizontalAdvance(name) + 6, r.top() + 19, chip,
                        PillTone::Neutral, dark);
    QFont detailFont = option.font;
    detailFont.setPointSizeF(detailFont.pointSizeF() * 0.92);
    p->setFont(detailFont);
    p->setPen(c.textMuted);
    // Truncation affects only this text: 12.9 shows as 12, while the tag tests the full value.
    const QString detail = QStringLiteral("GST: ") + QString::number(qint64(std::trunc(item.gstRate))) +
                           QStringLiteral("% • Stock: ") + QString::number(qint64(std::trunc(item.stock))) +
                           QLatin1Char(' ') + item.unit;
    p->drawText(QRect(textLeft, r.top() + 34, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(detailFont).elidedText(detail, Qt::ElideRight, textWidth));
    // Uses the full row rectangle, not the inset one.
    listpaint::rule(*p, option.rect, c);
    p->restore();
}

}  // namespace tijorix::ui
