/*
 * Presents the invoices of the application state as rows for the register's table and card list.
 * pull() copies the state's current list into the base class, once at construction and again
 * whenever invoices or the business change. data() then answers from those records: by column for
 * the table cells, and by custom role for the parts painted as pills and card lines. The static
 * helpers hold the wording and matching rules, so the register tab can use the same ones.
 */
#include "billing/invoices_model.h"

#include "foundation/money.h"
#include "state/app_state.h"
#include "state/change_set.h"

#include <QLocale>

namespace tijorix::ui {

// Without a state the model stays empty and pull() does nothing. A change of business also pulls,
// because the invoices belong to the business being shown.
InvoicesModel::InvoicesModel(AppState* state, QObject* parent) : RecordListModel<Invoice>(parent), state_(state) {
    if (!state_) return;
    connect(state_, &AppState::changed, this, [this](Changes what) {
        if (what & (Change::Invoices | Change::Business)) pull();
    });
    pull();
}

// The id of the business goes along with the records; it is an empty string while no business is
// set.
void InvoicesModel::pull() {
    if (state_) setRecords(state_->invoices(), state_->business() ? state_->business()->id : QString());
}

// Decided by the IGST amount alone, so a bill with no tax at all also reads "CGST+SGST".
QString InvoicesModel::taxKind(const Invoice& invoice) {
    return invoice.igst > 0 ? QStringLiteral("IGST") : QStringLiteral("CGST+SGST");
}

// Finds the query anywhere in the text, ignoring case: "inv-1" matches "INV-102". Spaces are not
// trimmed here; the register tab does that before it sets the query.
bool InvoicesModel::matches(const Invoice& invoice, const QString& query) {
    if (query.isEmpty()) return true;
    const QString q = query.toLower();
    return invoice.invoiceNo.toLower().contains(q) || invoice.customerName.toLower().contains(q);
}

// The English locale is fixed so that month names do not follow the language of the system.
QString InvoicesModel::dateText(const Invoice& invoice) {
    return QLocale(QLocale::English).toString(invoice.invoiceDate.date(), QStringLiteral("dd MMM yyyy"));
}

// The list is flat: a valid parent is a row, and rows have no children.
int InvoicesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant InvoicesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    // Must follow the order of the column enum, as the section number is used as the index.
    static const char* const heads[] = {"#",    "INVOICE NO", "DATE",  "CUSTOMER", "TYPE",
                                        "TAXABLE", "GST TAX", "TOTAL", "ACTIONS"};
    if (role == Qt::DisplayRole && section >= 0 && section < ColumnCount) return QString::fromLatin1(heads[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(section >= TaxableColumn && section <= TotalColumn ? Qt::AlignRight | Qt::AlignVCenter
                                                                                      : Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant InvoicesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Invoice& inv = at(index.row());
    // An invoice with 90 CGST, 90 SGST and no IGST shows 180 as its tax, both in the tax column
    // and in the card's tax text.
    const double tax = inv.cgst + inv.sgst + inv.igst;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NumberColumn: return {};  // the running number is the shown row's, given by the search filter
        case InvoiceNoColumn: return inv.invoiceNo;
        case DateColumn: return dateText(inv);
        case CustomerColumn: return inv.customerName;
        case TypeColumn: return taxKind(inv);
        case TaxableColumn: return money::inr(inv.subtotal, 0);
        case TaxColumn: return money::inr(tax, 0);
        case TotalColumn: return money::inr(inv.total, 0);
        default: return {};
        }
    case Qt::ToolTipRole: return index.column() == CustomerColumn ? QVariant(inv.customerName) : QVariant();
    case Qt::TextAlignmentRole:
        // The amounts are right-aligned by a range test, which needs the taxable, tax and total
        // columns to stay next to each other in the enum. headerData() uses the same range, so
        // headings line up with their cells.
        return QVariant::fromValue(index.column() >= TaxableColumn && index.column() <= TotalColumn
                                       ? Qt::AlignRight | Qt::AlignVCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter);
    // From here on the column is ignored: a list view asks for a single column, yet its delegate
    // can still get every part of the card from that one index.
    case IdRole: return inv.id;
    case InvoiceNoRole: return inv.invoiceNo;
    case TaxKindRole: return taxKind(inv);
    // Uses the same test as taxKind(), so the colour of the pill and its text cannot disagree.
    case TaxKindToneRole: return QVariant::fromValue(inv.igst > 0 ? PillTone::Info : PillTone::Primary);
    case CustomerLineRole: return QString(inv.customerName + QStringLiteral(" · ") + dateText(inv));
    case TotalTextRole: return money::inr(inv.total, 0);
    case TaxTextRole: return QString(QStringLiteral("Tax ") + money::inr(tax, 0));
    default: return {};
    }
}

}  // namespace tijorix::ui
