/*
 * Presents the shop's items as table cells, header captions and custom roles for the views that
 * draw them. The constructor pulls the list from the state once, and again after each change that
 * names items or the business. data() answers by column for display text and by role for the rest,
 * so a row painter can read what it needs from any column. Matching and stock wording are static
 * and need no model.
 */
#include "inventory/items_model.h"

#include "foundation/money.h"
#include "state/app_state.h"
#include "state/change_set.h"

namespace tijorix::ui {

ItemsModel::ItemsModel(AppState* state, QObject* parent) : RecordListModel<Item>(parent), state_(state) {
    if (!state_) return;
    connect(state_, &AppState::changed, this, [this](Changes what) {
        // A business change counts too, since pull() passes the business id along with the items.
        if (what & (Change::Items | Change::Business)) pull();
    });
    pull();
}

// While no business is loaded the id is an empty string.
void ItemsModel::pull() { setRecords(state_->items(), state_->business() ? state_->business()->id : QString()); }

bool ItemsModel::matches(const Item& item, const QString& query) {
    const QString q = query.trimmed().toLower();
    if (q.isEmpty()) return true;
    // An absent code counts as empty text, which cannot contain the non-empty query left at this
    // point.
    return item.name.toLower().contains(q) || item.hsn.value_or(QString()).contains(q) ||
           item.barcode.value_or(QString()).toLower().contains(q);
}

QString ItemsModel::stockText(const Item& item) { return money::whole(item.stock) + QLatin1Char(' ') + item.unit; }

// Rows have no children, so a valid parent gets no columns.
int ItemsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ItemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    static const char* const heads[] = {"#",           "ITEM NAME", "HSN / CODE", "SELLING RATE", "PURCHASE RATE",
                                        "STOCK LEVEL", "STATUS",    "ACTIONS"};
    // The range check guards the array, whose captions must stay in the order of Column.
    if (role == Qt::DisplayRole && section >= 0 && section < ColumnCount) return QString::fromLatin1(heads[section]);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant ItemsModel::data(const QModelIndex& index, int role) const {
    // An index beyond the present rows gives an empty value instead of reaching at().
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Item& i = at(index.row());
    const bool low = i.isLowStock();
    const QString hsn = i.hsn.value_or(QString());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NumberColumn: return {};  // the running number is the shown row's (the search filter gives it)
        case NameColumn: return i.name;
        case HsnColumn: return hsn.isEmpty() ? QStringLiteral("—") : hsn;
        case RateColumn: return money::inr(i.rate, 0);
        case PurchaseColumn: return money::inr(i.purchaseRate, 0);
        case StockColumn: return stockText(i);
        // Asks again by role, so the cell and StatusRole share one wording.
        case StatusColumn: return data(index, StatusRole);
        default: return {};
        }
    case Qt::ToolTipRole: return index.column() == NameColumn ? QVariant(i.name) : QVariant();
    case IdRole: return i.id;
    case NameRole: return i.name;
    case LowRole: return low;
    case StockTextRole: return stockText(i);
    case StockValueRole: return i.stock;
    case RateTextRole: return money::inr(i.rate, 0);
    case HsnRole: return hsn;
    case GstTextRole: return QString(QStringLiteral("GST: ") + money::shortestWithFraction(i.gstRate) + QLatin1Char('%'));
    case StatusRole: return low ? QStringLiteral("Low Stock") : QStringLiteral("In Stock");
    case StatusToneRole: return QVariant::fromValue(low ? PillTone::Danger : PillTone::Success);
    default: return {};
    }
}

}  // namespace tijorix::ui
