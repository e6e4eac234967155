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

// "Add Supplier / Vendor": firm name, phone, GSTIN and the opening balance
// the shop owes (negative: paid in advance). The opening balance goes
// straight into the supplier's balance; no ledger entry is made for it.
class SupplierAddDialog : public QDialog {
    Q_OBJECT
public:
    static QString badBalanceMessage() {
        return QStringLiteral("Opening balance sahi number nahi hai — jaise 2500 ya -200 likhein.");
    }

    explicit SupplierAddDialog(AppState& state, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* phoneEdit() const { return phone_; }
    QLineEdit* gstinEdit() const { return gstin_; }
    QLineEdit* balanceEdit() const { return balance_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QString errorText() const;  // "" while no error is shown
    // The supplier stored by the last successful "Save".
    const std::optional<Supplier>& saved() const { return saved_; }

    // "Save": false when nothing was stored (no name, a balance that is not a
    // number, an amount the books refuse, or the file could not be written);
    // the dialog then stays open with what was typed.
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
    std::optional<Supplier> saved_;
};

}  // namespace tijorix::ui
