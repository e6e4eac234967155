#pragma once

#include <QDialog>

class QPushButton;

namespace tijorix::ui {

// "Test Soundbox & UPI Capture": lets the shopkeeper try the soundbox and the
// payment capture with a sample PhonePe or Google Pay payment. The caller
// runs the chosen simulation once the dialog has closed.
class TestPaymentDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { none, phonePe, googlePay };

    struct Sample {
        QString appName;
        QString payerName;
        double amount = 0;
    };
    static Sample sampleFor(Choice choice);

    explicit TestPaymentDialog(QWidget* parent = nullptr);

    Choice choice() const { return choice_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* phonePeButton() const { return phonePe_; }
    QPushButton* googlePayButton() const { return googlePay_; }

private:
    Choice choice_ = Choice::none;
    QPushButton* cancel_ = nullptr;
    QPushButton* phonePe_ = nullptr;
    QPushButton* googlePay_ = nullptr;
};

}  // namespace tijorix::ui
