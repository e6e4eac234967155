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

class ClampedLabel;

// "Udhaar settlement — <name>": the amount due, quick-settlement chips and
// the amount received. Recording lowers the customer's balance by the
// amount; more than the balance leaves an advance.
class CustomerPaymentDialog : public QDialog {
    Q_OBJECT
public:
    struct Chip {
        QString label;
        double amount = 0;
    };
    // The quick-settlement chips for a balance: "Full ₹<balance>", "₹500"
    // above 500, "₹1000" above 1000, "Half ₹<balance/2>" above 100; none
    // unless something is due.
    static QList<Chip> chipsFor(double balance);
    // A typed amount: blanks, a leading "₹" and digit-group commas are
    // allowed ("1,250.50"); anything else, and non-finite numbers, give none.
    static std::optional<double> parseAmount(const QString& text);
    // An amount as it goes into the field: paise only when there are any.
    static QString fieldText(double amount);
    // "✓ ₹500 jama ho gaya — balance update hua".
    static QString recordedNotice(double amount);

    CustomerPaymentDialog(AppState& state, const Customer& customer, QWidget* parent = nullptr);

    const Customer& customer() const { return customer_; }
    QString dueLabelText() const;   // "Lena baki (Due)" / "Current balance"
    QString dueAmountText() const;  // "₹800", "₹-500"
    QColor dueColor() const;
    QLineEdit* amountEdit() const { return amount_; }
    QList<QPushButton*> chipButtons() const { return chips_; }
    QPushButton* recordButton() const { return record_; }
    QPushButton* cancelButton() const { return cancel_; }
    QString errorText() const;
    // The amount of the payment recorded (after the dialog accepted).
    std::optional<double> recordedAmount() const { return recorded_; }

    // "Record payment": false when nothing was recorded (an amount that is
    // not above zero, or the books could not be written).
    bool record();

private:
    AppState& state_;
    Customer customer_;
    QLineEdit* amount_;
    QList<QPushButton*> chips_;
    QPushButton* cancel_;
    QPushButton* record_;
    QLabel* error_;
    std::optional<double> recorded_;
};

}  // namespace tijorix::ui
