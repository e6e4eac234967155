/*
 * Presents the customers as rows for the ledger table and the cards. pull() hands the state's list
 * to the RecordListModel base, once at construction and again when customers or the business
 * change. Labels, tones and the reminder flag are not stored but worked out in data() on each
 * request. They all branch on signOf(), so a row's status, colour and words cannot disagree about
 * whether money is owed.
 */
#include "parties/customers_model.h"

#include "parties/amount_owed.h"

#include "foundation/money.h"
#include "state/app_state.h"
#include "state/change_set.h"

#include <cmath>

namespace tijorix::ui {

namespace {

// A phone of only blanks counts as none, so it neither offers a reminder nor reaches the card
// through PhoneRole.
bool hasPhone(const Customer& c) { return c.phone && !c.phone->trimmed().isEmpty(); }

}  // namespace

CustomersModel::CustomersModel(AppState* state, QObject* parent) : RecordListModel<Customer>(parent), state_(state) {
    // Without a state nothing is connected or pulled, and the rows are whatever the owner passes
    // to setRecords(). pull() must not run in that case, as it dereferences state_.
    if (!state_) return;
    connect(state_, &AppState::changed, this, [this](Changes what) {
        // `what` is a set of flags, so one signal can name several changes. Business counts too,
        // because pull() passes the business id along with the rows.
        if (what & (Change::Customers | Change::Business)) pull();
    });
    pull();
}

void CustomersModel::pull() {
    setRecords(state_->customers(), state_->business() ? state_->business()->id : QString());
}

CustomersModel::Sign CustomersModel::signOf(double balance) {
    // Balances are kept in paise; what rounds to nothing is settled.
    const double b = parties::roundedBalance(balance);
    return b > 0 ? Sign::owes : b < 0 ? Sign::advance : Sign::settled;
}

// -500 and 500 both read "₹500"; a view has to add SignRole's colour or WordsRole's text to tell
// them apart.
QString CustomersModel::balanceText(double balance) { return money::inr(std::abs(balance), 0); }

// Separators in the phone matter: a stored "98765 43210" is found by "43210" but not by
// "9876543210". An absent phone or GSTIN is searched as an empty string, which cannot contain a
// non-empty query.
bool CustomersModel::matches(const Customer& c, const QString& query) {
    const QString q = query.trimmed().toLower();
    if (q.isEmpty()) return true;
    return c.name.toLower().contains(q) || c.phone.value_or(QString()).contains(q) ||
           c.gstin.value_or(QString()).toLower().contains(q);
}

// Rows have no children, so a valid parent has no columns, as Qt expects of a flat model.
int CustomersModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant CustomersModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    // Indexed by Column, so the order and number of headings must follow that enum; the range
    // check below covers ColumnCount entries.
    static const char* const heads[] = {"#", "PARTY NAME", "PHONE NUMBER", "GSTIN", "STATUS", "BALANCE", "ACTIONS"};
    if (role == Qt::DisplayRole && section >= 0 && section < ColumnCount) return QString::fromLatin1(heads[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(section == BalanceColumn ? Qt::AlignRight | Qt::AlignVCenter
                                                            : Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant CustomersModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Customer& c = at(index.row());
    const Sign sign = signOf(c.balance);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NumberColumn: return {};  // the running number is the shown row's, given by the search filter
        case NameColumn: return c.name;
        case PhoneColumn: return c.phone.value_or(QStringLiteral("—"));
        case GstinColumn: return c.gstin.value_or(QStringLiteral("—"));
        case StatusColumn: return data(index, StatusRole);
        case BalanceColumn: return balanceText(c.balance);
        default: return {};
        }
    case Qt::ToolTipRole: return index.column() == NameColumn ? QVariant(c.name) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(index.column() == BalanceColumn ? Qt::AlignRight | Qt::AlignVCenter
                                                                   : Qt::AlignLeft | Qt::AlignVCenter);
    case IdRole: return c.id;
    case NameRole: return c.name;
    // Sent as a plain int, which CustomerDelegate casts back to Sign.
    case SignRole: return static_cast<int>(sign);
    case ToneRole:
        return QVariant::fromValue(sign == Sign::owes      ? PillTone::Danger
                                   : sign == Sign::advance ? PillTone::Success
                                                           : PillTone::Neutral);
    case StatusRole:
        return sign == Sign::owes      ? QStringLiteral("Udhaar Baki")
               : sign == Sign::advance ? QStringLiteral("Advance")
                                       : QStringLiteral("Nill Clear");
    // The table pill is toned differently from the balance: an advance is Info instead of Success,
    // and a settled account is Success instead of Neutral.
    case StatusToneRole:
        return QVariant::fromValue(sign == Sign::owes      ? PillTone::Danger
                                   : sign == Sign::advance ? PillTone::Info
                                                           : PillTone::Success);
    case CardStatusRole:
        return sign == Sign::owes      ? QStringLiteral("Baki")
               : sign == Sign::advance ? QStringLiteral("Advance")
                                       : QStringLiteral("Chukta");
    case CardToneRole: return data(index, ToneRole);
    case BalanceTextRole: return balanceText(c.balance);
    case WordsRole:
        return sign == Sign::owes      ? QStringLiteral("Lena hai")
               : sign == Sign::advance ? QStringLiteral("Jama hai")
                                       : QStringLiteral("Nil");
    case PhoneRole: return hasPhone(c) ? *c.phone : QString();
    case InitialRole: {
        // Trimmed first so that " ravi" gives "R"; a blank name falls back to "C", which keeps the
        // badge from being empty.
        const QString trimmed = c.name.trimmed();
        return trimmed.isEmpty() ? QStringLiteral("C") : trimmed.left(1).toUpper();
    }
    // Both conditions are needed: a customer with an advance or a settled balance gets no reminder
    // button, even with a phone on record.
    case CanRemindRole: return sign == Sign::owes && hasPhone(c);
    default: return {};
    }
}

}  // namespace tijorix::ui
