/*
 * Takes one payment to a supplier through a small form. The constructor builds the form around a
 * copy of the supplier, and the confirm button runs confirm(), which parses the typed amount,
 * looks the supplier up again in the application state and asks the state to record the payment.
 * Success stores the amount and closes the dialog as accepted; an exception becomes a message in
 * the form.
 */
#include "parties/supplier_payment_dialog.h"

#include "components/clamped_label.h"
#include "components/dialog_form.h"
#include "parties/customer_payment_dialog.h"
#include "state/app_state.h"
#include "theme/app_theme.h"
#include "foundation/money.h"
#include "foundation/owner_message.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

SupplierPaymentDialog::SupplierPaymentDialog(AppState& state, const Supplier& supplier, QWidget* parent)
    : QDialog(parent), state_(state), supplier_(supplier), amount_(new QLineEdit),
      cancel_(new QPushButton(QStringLiteral("Cancel"))), confirm_(new QPushButton(QStringLiteral("Confirm Payment"))),
      error_(new QLabel) {
    const QString title = QStringLiteral("Pay to ") + supplier.name;
    setWindowTitle(title);
    setObjectName(QStringLiteral("supplierPaymentDialog"));
    setMinimumWidth(360);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(22, 20, 22, 18);
    col->setSpacing(8);
    auto* heading = new ClampedLabel(title);
    QFont hf = AppTheme::uiFont(13);
    hf.setBold(true);
    heading->setFont(hf);
    heading->setMaxLines(2);
    col->addWidget(heading);

    auto* balance = new ClampedLabel(balanceText());
    balance->setObjectName(QStringLiteral("supplierBalance"));
    balance->setFont(AppTheme::money(12));
    balance->setMaxLines(1);
    balance->setColorFunction([this] { return AppTheme::colors(this).danger; });
    col->addWidget(balance);
    col->addSpacing(4);

    auto* label = new QLabel(QStringLiteral("Payment Amount (₹) *"));
    label->setBuddy(amount_);
    QFont lf = label->font();
    lf.setWeight(QFont::DemiBold);
    label->setFont(lf);
    col->addWidget(label);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(6);
    fieldRow->addWidget(new QLabel(QStringLiteral("₹ ")));
    fieldRow->addWidget(amount_, 1);
    col->addLayout(fieldRow);
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    dialogform::addErrorAndButtons(col, error_, cancel_, confirm_, parent);

    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm_, &QPushButton::clicked, this, [this] { confirm(); });
    amount_->setFocus();
}

// Works from the copy taken at opening, so the label keeps the balance of that moment.
QString SupplierPaymentDialog::balanceText() const {
    return QStringLiteral("Current Balance: ₹") + money::grouped(supplier_.balance, 0);
}

// Visibility is asked relative to the dialog, so a set error is reported even while the dialog
// itself is not on screen.
QString SupplierPaymentDialog::errorText() const { return error_->isVisibleTo(this) ? error_->text() : QString(); }

bool SupplierPaymentDialog::confirm() {
    const double amount = CustomerPaymentDialog::parseAmount(amount_->text()).value_or(0);
    // Unparsable text has become 0 above. The negated comparison also turns away NaN, which a
    // plain "amount <= 0" would let through.
    if (!(amount > 0)) return false;
    // The payment first stores the supplier as given: the record as the books
    // hold it now, never the copy taken when the dialog opened (a payment
    // recorded since would be undone).
    Supplier current = supplier_;
    // Matched by id, since the name or balance may have changed meanwhile. With no match, the copy
    // from the opening is what gets passed on.
    for (const Supplier& s : state_.suppliers())
        if (s.id == supplier_.id) current = s;
    try {
        state_.recordSupplierPayment(current, amount);
    } catch (const std::exception& e) {
        error_->setText(ownerMessage(QStringLiteral("Payment save nahi ho paya"), e));
        error_->setVisible(true);
        amount_->setFocus();
        return false;
    }
    // Set before accept(), whose signals may lead a listener to read recordedAmount() at once.
    recorded_ = amount;
    accept();
    return true;
}

}  // namespace tijorix::ui
