#include "auth/set_pin_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tijorix::ui {

SetPinDialog::SetPinDialog(QWidget* parent)
    : QDialog(parent), pin_(new QLineEdit), cancel_(new QPushButton(QStringLiteral("Cancel"))),
      save_(new QPushButton(QStringLiteral("Save PIN"))) {
    setWindowTitle(QStringLiteral("Set 4-Digit Security PIN"));
    setObjectName(QStringLiteral("SetPinDialog"));
    setMinimumWidth(320);
    pin_->setEchoMode(QLineEdit::Password);
    pin_->setMaxLength(4);
    pin_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), pin_));
    pin_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData);
    pin_->setPlaceholderText(QStringLiteral("••••"));
    pin_->setAlignment(Qt::AlignCenter);
    QFont f = pin_->font();
    f.setPointSizeF(f.pointSizeF() * 2);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    pin_->setFont(f);
    pin_->setMinimumHeight(56);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(22, 20, 22, 18);
    col->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Set 4-Digit Security PIN"));
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.3);
    tf.setWeight(QFont::Bold);
    title->setFont(tf);
    col->addWidget(title);
    col->addWidget(pin_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_->setProperty("tjxVariant", QStringLiteral("text"));
    save_->setProperty("tjxVariant", QStringLiteral("primary"));
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    col->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, [this] {
        if (pin().size() == 4) accept();
    });
}

QString SetPinDialog::pin() const { return pin_->text(); }

}  // namespace tijorix::ui
