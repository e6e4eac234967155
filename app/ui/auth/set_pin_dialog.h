#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tijorix {
class SecurityService;
}

namespace tijorix::ui {

// "Set 4-Digit Security PIN": one hidden field for exactly four digits.
// "Save PIN" accepts the dialog only when four digits were typed; with fewer
// it does nothing. The caller stores pin() after accepted().
//
// With `confirm` a second field asks for the same PIN again and "Save PIN"
// accepts only when both agree (used where a typo would lock the owner out).
class SetPinDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetPinDialog(QWidget* parent = nullptr, bool confirm = false);

    // Opens the dialog over `screen`; a PIN typed there is stored through
    // `security` (its key is derived on a worker thread) with `rest` disabled
    // until it is. `stored(saved)` then runs on the GUI thread, and only
    // while `screen` still exists.
    static void askAndSave(QWidget* screen, SecurityService& security, QWidget* rest,
                           std::function<void(bool saved)> stored);

    static QString mismatchText() { return QStringLiteral("Dono PIN alag hain. Wahi PIN dobara daalein."); }

    QString pin() const;
    // A line above the field saying why the PIN is asked for.
    void setExplanation(const QString& text);
    QLineEdit* pinEdit() const { return pin_; }
    QLineEdit* confirmEdit() const { return confirm_; }  // null without confirm
    QLabel* messageLabel() const { return message_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QLineEdit* pinField();

    QLabel* explanation_;
    QLineEdit* pin_;
    QLineEdit* confirm_ = nullptr;
    QLabel* message_;
    QPushButton* cancel_;
    QPushButton* save_;
};

}  // namespace tijorix::ui
