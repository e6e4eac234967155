#pragma once

#include "records/business.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tijorix {
class AppState;
}

namespace tijorix::ui {

class StatePicker;

// "Edit Business Profile": name, phone, GSTIN, address, UPI id, the GST
// state, and the optional city, PIN code and FSSAI licence number of the
// active business, each starting with its current value. "Save
// Profile" stores them through the application state (same id, owner and
// sector) and closes; a refused field or a failed save keeps the dialog open
// with the reason and nothing changed.
class EditBusinessDialog : public QDialog {
    Q_OBJECT
public:
    EditBusinessDialog(AppState& state, const Business& business, QWidget* parent = nullptr);
    // Opens the dialog over `parent` for the shop's profile, or, with no
    // business yet, for a new one (empty name and state).
    static void openForShop(AppState& state, QWidget* parent);

    static QString exampleUpiId() { return QStringLiteral("sharmakirana@okaxis"); }

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* phoneEdit() const { return phone_; }
    QLineEdit* gstinEdit() const { return gstin_; }
    QLineEdit* addressEdit() const { return address_; }
    QLineEdit* upiEdit() const { return upi_; }
    QLineEdit* cityEdit() const { return city_; }
    QLineEdit* pinCodeEdit() const { return pin_; }
    QLineEdit* fssaiEdit() const { return fssai_; }
    StatePicker* statePicker() const { return state_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QString errorText() const;

    // Runs "Save Profile"; true when the profile was saved (and the dialog accepted).
    bool save();

private:
    void syncStateFromGstin();

    AppState& appState_;
    Business business_;
    QLineEdit* name_;
    QLineEdit* phone_;
    QLineEdit* gstin_;
    QLineEdit* address_;
    QLineEdit* upi_;
    QLineEdit* city_;
    QLineEdit* pin_;
    QLineEdit* fssai_;
    StatePicker* state_;
    QLabel* error_;
    QPushButton* cancel_;
    QPushButton* save_;
};

}  // namespace tijorix::ui
