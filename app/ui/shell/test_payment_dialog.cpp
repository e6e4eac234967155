/*
 * Asks which sample payment to simulate and only records the answer. The constructor builds the
 * texts and three buttons; a test button stores its choice and accepts the dialog, after which the
 * caller reads choice() and turns it into names and an amount with sampleFor(). No payment is run
 * here.
 */
#include "shell/test_payment_dialog.h"

#include "foundation/money.h"

#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

// The amounts 450 and 1200 are written again in the button labels below, so change both places
// together. none gives an empty sample with amount 0.
TestPaymentDialog::Sample TestPaymentDialog::sampleFor(Choice choice) {
    switch (choice) {
    case Choice::phonePe: return {QStringLiteral("PhonePe Business"), QStringLiteral("Rahul Sharma"), 450};
    case Choice::googlePay: return {QStringLiteral("Google Pay Business"), QStringLiteral("Priya Patel"), 1200};
    case Choice::none: break;
    }
    return {};
}

TestPaymentDialog::TestPaymentDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("testPaymentDialog"));
    setWindowTitle(QStringLiteral("Test Soundbox & UPI Capture"));
    setMinimumWidth(360);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(22, 20, 22, 18);
    v->setSpacing(12);
    auto* title = new QLabel(windowTitle(), this);
    QFont tf = AppTheme::uiFont(13);
    tf.setBold(true);
    title->setFont(tf);
    v->addWidget(title);
    auto* text = new QLabel(QStringLiteral("Simulate receiving an instant UPI payment. Tijorix will announce the payment "
                                           "in voice soundbox and record it to the offline ledger."),
                            this);
    text->setWordWrap(true);
    v->addWidget(text);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    phonePe_ = new QPushButton(QStringLiteral("Test PhonePe ") + money::inr(450, 0), this);
    googlePay_ = new QPushButton(QStringLiteral("Test GPay ") + money::inr(1200, 0), this);
    row->addStretch(1);
    row->addWidget(cancel_);
    row->addWidget(phonePe_);
    row->addWidget(googlePay_);
    v->addLayout(row);
    // Cancelling leaves choice_ untouched, so it is still none if neither test button was clicked.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(phonePe_, &QPushButton::clicked, this, [this] {
        // Set before accept(), which emits the dialog's signals and ends exec(); a caller reading
        // choice() at that point must find it already there.
        choice_ = Choice::phonePe;
        accept();
    });
    connect(googlePay_, &QPushButton::clicked, this, [this] {
        choice_ = Choice::googlePay;
        accept();
    });
}

}  // namespace tijorix::ui
