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

// "Add Customer / Party": name, WhatsApp phone, GSTIN and the opening udhaar
// balance (negative: an advance). The opening balance goes straight into the
// customer's balance; no ledger entry is made for it.
class CustomerAddDialog : public QDialog {
    Q_OBJECT
public:
    static QString badBalanceMessage() {
        return QStringLiteral("Opening balance sahi number nahi hai — jaise 1500 ya -200 likhein.");
    }

    explicit CustomerAddDialog(AppState& state, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* phoneEdit() const { return phone_; }
    QLineEdit* gstinEdit() const { return gstin_; }
    QLineEdit* balanceEdit() const { return balance_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QString errorText() const;
    // The customer saved by the last successful "Save Customer".
    const std::optional<Customer>& saved() const { return saved_; }

    // "Save Customer": false when nothing was saved (no name, a balance that
    // is not a number, or the books could not be written).
    bool save();

private:
    void showError(const QString& text);

    AppState& state_;
    QLineEdit* name_;
    QLineEdit* phone_;
    QLineEdit* gstin_;
    QLineEdit* balance_;
    QPushButton* cancel_;
    QPushButton* save_;
    QLabel* error_;
    std::optional<Customer> saved_;
};

}  // namespace tijorix::ui
