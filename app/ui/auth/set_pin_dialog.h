#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tijorix::ui {

// "Set 4-Digit Security PIN": one hidden field for exactly four digits.
// "Save PIN" accepts the dialog only when four digits were typed; with fewer
// it does nothing. The caller stores pin() after accepted().
class SetPinDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetPinDialog(QWidget* parent = nullptr);

    QString pin() const;
    QLineEdit* pinEdit() const { return pin_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QLineEdit* pin_;
    QPushButton* cancel_;
    QPushButton* save_;
};

}  // namespace tijorix::ui
