#pragma once

#include "records/party.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tijorix {
class AppState;
}

namespace tijorix::ui {

// "Pay to <name>": the current balance and the amount paid. Confirming
// records an expense entry "Vendor Payment: <name>" of category
// "supplier_payment" that lowers the supplier's balance; more than the
// balance leaves it negative (paid in advance).
class SupplierPaymentDialog : public QDialog {
    Q_OBJECT
public:
    SupplierPaymentDialog(AppState& state, const Supplier& supplier, QWidget* parent = nullptr);

    const Supplier& supplier() const { return supplier_; }
    QString balanceText() const;  // "Current Balance: ₹1,500"
    QLineEdit* amountEdit() const { return amount_; }
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* cancelButton() const { return cancel_; }
    QString errorText() const;  // "" while no error is shown
    // The amount recorded (after the dialog accepted).
    std::optional<double> recordedAmount() const { return recorded_; }

    // "Confirm Payment": false when nothing was recorded. An amount that is
    // empty, not a number or not above zero is ignored; one the books refuse
    // (too large, more than two decimals) or a failed write shows a red
    // message, and the dialog stays open with what was typed.
    bool confirm();

private:
    AppState& state_;
    Supplier supplier_;
    QLineEdit* amount_;
    QPushButton* cancel_;
    QPushButton* confirm_;
    QLabel* error_;
    std::optional<double> recorded_;
};

}  // namespace tijorix::ui
