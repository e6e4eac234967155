/*
 * Presents supplier records to the table, the cards and the search. With an application state,
 * pull() copies its suppliers in at construction and again on each relevant change; without one,
 * the rows come from outside. data() then derives texts, tones and badge letters from a record on
 * request. The static helpers hold the rules for owing, balance text and matching, so the screen's
 * totals and filter agree with what the rows show.
 */
#include "parties/suppliers_model.h"

#include "parties/amount_owed.h"

#include "foundation/money.h"
#include "state/app_state.h"
#include "state/change_set.h"

namespace tijorix::ui {

namespace {

// Blank text counts as missing, but text that is present comes back as stored, with its outer
// spaces.
QString presentOrEmpty(const std::optional<QString>& text) {
    return text && !text->trimmed().isEmpty() ? *text : QString();
}

}  // namespace

SuppliersModel::SuppliersModel(AppState* state, QObject* parent) : RecordListModel<Supplier>(parent), state_(state) {
    if (!state_) return;
    connect(state_, &AppState::changed, this, [this](Changes what) {
        // The business counts too, because its id is handed over along with the records.
        if (what & (Change::Suppliers | Change::Business)) pull();
    });
    pull();
}

// Needs a state: the constructor calls it only past its null check, and otherwise it runs from
// that state's own signal.
void SuppliersModel::pull() {
    setRecords(state_->suppliers(), state_->business() ? state_->business()->id : QString());
}

bool SuppliersModel::owes(double balance) { return parties::roundedBalance(balance) > 0; }

QString SuppliersModel::balanceText(double balance) {
    // The sign is written out: a supplier paid in advance reads "₹-200".
    return QStringLiteral("₹") + money::grouped(parties::roundedBalance(balance), 0);
}

bool SuppliersModel::matches(const Supplier& s, const QString& query) {
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty()) return true;
    const QString q = trimmed.toLower();
    // A missing phone or GSTIN becomes "", which cannot contain a query that is not empty. The
    // phone is compared character by character: "9876543210" does not find a phone stored as
    // "98765 43210".
    return s.name.toLower().contains(q) || s.phone.value_or(QString()).contains(trimmed) ||
           s.gstin.value_or(QString()).toLower().contains(q);
}

int SuppliersModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant SuppliersModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    // In the order of the Column enum, which indexes this array; a new column needs its heading at
    // the same position.
    static const char* const heads[] = {"#",     "VENDOR / SUPPLIER", "PHONE", "GSTIN", "OUTSTANDING BALANCE",
                                        "STATUS", "ACTIONS"};
    if (role == Qt::DisplayRole && section >= 0 && section < ColumnCount) return QString::fromLatin1(heads[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(section == BalanceColumn ? Qt::AlignRight | Qt::AlignVCenter
                                                            : Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant SuppliersModel::data(const QModelIndex& index, int role) const {
    // Checked before at(), as a view may still ask with an index from before rows were removed.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Supplier& s = at(index.row());
    const bool owed = owes(s.balance);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NumberColumn: return {};  // the running number is the shown row's, given by the search filter
        case NameColumn: return s.name;
        // The dereference is sound because a result that is not empty implies that the phone has a
        // value.
        case PhoneColumn: return presentOrEmpty(s.phone).isEmpty() ? QStringLiteral("—") : *s.phone;
        case GstinColumn: return presentOrEmpty(s.gstin).isEmpty() ? QStringLiteral("—") : *s.gstin;
        case BalanceColumn: return balanceText(s.balance);
        // Asks itself for the role, so that the column and StatusRole cannot drift apart.
        case StatusColumn: return data(index, StatusRole);
        default: return {};
        }
    case Qt::ToolTipRole: return index.column() == NameColumn ? QVariant(s.name) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(index.column() == BalanceColumn ? Qt::AlignRight | Qt::AlignVCenter
                                                                   : Qt::AlignLeft | Qt::AlignVCenter);
    case IdRole: return s.id;
    case NameRole: return s.name;
    case OwesRole: return owed;
    case ToneRole: return QVariant::fromValue(owed ? PillTone::Danger : PillTone::Success);
    case StatusRole: return owed ? QStringLiteral("Dena Hai") : QStringLiteral("Settled");
    case BalanceTextRole: return balanceText(s.balance);
    case WordsRole: return owed ? QStringLiteral("Baki Dena") : QStringLiteral("Hisab Clear");
    case PhoneRole: return presentOrEmpty(s.phone);
    case GstinRole: return presentOrEmpty(s.gstin);
    case InitialRole: {
        const QString trimmed = s.name.trimmed();
        // A letter, not half of a surrogate pair: an emoji name shows its emoji.
        if (trimmed.isEmpty()) return QStringLiteral("S");
        // QString counts UTF-16 units: "ravi" gives one unit, "R", while a name starting with an
        // emoji such as a truck needs two. The size check covers a lone high surrogate at the end.
        const int n = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
        return trimmed.left(n).toUpper();
    }
    default: return {};
    }
}

}  // namespace tijorix::ui
