/*
 * Builds the form that creates a customer and turns its text into a Customer record. The
 * constructor lays out four fields and wires the buttons. save() then checks the name and balance,
 * assembles the record and hands it to AppState, setting saved_ and accepting the dialog only once
 * that call has returned. A failure returns false and leaves the dialog open with the typed text,
 * so the user can correct it and save again.
 */
#include "parties/customer_add_dialog.h"

#include "components/dialog_form.h"
#include "parties/customer_payment_dialog.h"
#include "state/app_state.h"
#include "theme/app_theme.h"
#include "foundation/ids.h"
#include "foundation/money.h"
#include "foundation/owner_message.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// Whitespace-only input becomes nullopt, so a blank phone or GSTIN is stored as absent rather than
// as "". The customers table prints "—" only for an absent value; an empty string would leave its
// cell blank.
std::optional<QString> trimmedOrNone(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

}  // namespace

CustomerAddDialog::CustomerAddDialog(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state), name_(new QLineEdit), phone_(new QLineEdit), gstin_(new QLineEdit),
      balance_(new QLineEdit), cancel_(new QPushButton(QStringLiteral("Cancel"))),
      save_(new QPushButton(QStringLiteral("Save Customer"))), error_(new QLabel) {
    setWindowTitle(QStringLiteral("Add Customer / Party"));
    setObjectName(QStringLiteral("customerAddDialog"));
    setMinimumWidth(380);
    // Hints steer an on-screen keyboard but do not reject typed or pasted text, which is why
    // save() still parses the balance and upper-cases the GSTIN itself.
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    gstin_->setInputMethodHints(Qt::ImhUppercaseOnly);
    dialogform::keepCapitals(gstin_);
    dialogform::capitaliseWords(name_);
    balance_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(22, 20, 22, 18);
    col->setSpacing(6);
    auto* title = new QLabel(QStringLiteral("Add Customer / Party"));
    QFont tf = AppTheme::uiFont(13);
    tf.setBold(true);
    title->setFont(tf);
    col->addWidget(title);
    col->addSpacing(8);
    // The label's buddy is always the edit, but what enters the column is `row` when one is given.
    // The balance edit already sits in balanceRow beside its "₹"; adding it directly would pull it
    // out of that row.
    auto addField = [col](const QString& label, QWidget* buddy, QLayout* row = nullptr) {
        auto* l = new QLabel(label);
        l->setBuddy(buddy);
        QFont f = l->font();
        f.setWeight(QFont::DemiBold);
        l->setFont(f);
        col->addWidget(l);
        if (row) col->addLayout(row);
        else col->addWidget(buddy);
        col->addSpacing(6);
    };
    addField(QStringLiteral("Customer Name *"), name_);
    addField(QStringLiteral("Phone Number (WhatsApp reminder ke liye)"), phone_);
    addField(QStringLiteral("GSTIN (Optional, B2B invoice ke liye)"), gstin_);
    auto* balanceRow = new QHBoxLayout;
    balanceRow->setSpacing(6);
    balanceRow->addWidget(new QLabel(QStringLiteral("₹ ")));
    balanceRow->addWidget(balance_, 1);
    addField(QStringLiteral("Opening Udhaar Balance (₹)"), balance_, balanceRow);

    dialogform::addErrorAndButtons(col, error_, cancel_, save_, parent);

    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    name_->setFocus();
}

// isVisibleTo(this) ignores whether the dialog itself is on screen, so the answer also holds
// before it is shown. While the label is hidden, its text does not count as an error.
QString CustomerAddDialog::errorText() const { return error_->isVisibleTo(this) ? error_->text() : QString(); }

void CustomerAddDialog::showError(const QString& text) {
    error_->setText(text);
    error_->setVisible(true);
}

bool CustomerAddDialog::save() {
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        name_->setFocus();
        return false;
    }
    // An empty balance is a new party with nothing due; a typed balance that
    // is not a number is asked again rather than silently taken as 0.
    double balance = 0;
    if (!balance_->text().trimmed().isEmpty()) {
        // Shares the payment dialog's parser: "₹1,500" gives 1500, and "-200" gives -200, which is
        // kept as an advance.
        const auto parsed = CustomerPaymentDialog::parseAmount(balance_->text());
        if (!parsed) {
            showError(badBalanceMessage());
            balance_->setFocus();
            return false;
        }
        balance = money::roundPaise(*parsed);
    }
    Customer c;
    c.id = ids::micro(QString::fromLatin1(ids::kCustomer));
    c.businessId = state_.businessId();
    c.name = name;
    c.phone = trimmedOrNone(phone_->text());
    c.gstin = trimmedOrNone(gstin_->text().toUpper());
    c.creditLimit = 0;
    c.balance = balance;
    try {
        state_.saveCustomer(c);
    } catch (const std::exception& e) {
        showError(ownerMessage(QStringLiteral("Customer save nahi ho paya"), e));
        return false;
    }
    // Set before accept(), because accept() emits its signals at once and a connected slot may
    // read saved().
    saved_ = c;
    accept();
    return true;
}

}  // namespace tijorix::ui
