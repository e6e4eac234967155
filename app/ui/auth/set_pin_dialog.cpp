/*
 * Builds the dialog for choosing a four-digit PIN and offers askAndSave(), which also stores the
 * result. The fields restrict typing to digits, while the length and the match with the optional
 * second field are checked when Save is clicked. The dialog itself stores nothing: it is accepted
 * with the PIN still in its field, and the caller reads pin() from there.
 */
#include "auth/set_pin_dialog.h"

#include "auth/security_service.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tijorix::ui {

// Called from the constructor's initialiser list, so it must not touch members that are not set
// yet. The field has no parent until the layout adopts it; the validator belongs to the field and
// goes with it.
QLineEdit* SetPinDialog::pinField() {
    auto* field = new QLineEdit;
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(4);
    // Allows zero to four digits so that partial input can be typed and deleted; the exact length
    // is left to the Save handler.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), field));
    field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData);
    field->setPlaceholderText(QStringLiteral("••••"));
    field->setAlignment(Qt::AlignCenter);
    QFont f = field->font();
    f.setPointSizeF(f.pointSizeF() * 2);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    field->setFont(f);
    field->setMinimumHeight(56);
    return field;
}

SetPinDialog::SetPinDialog(QWidget* parent, bool confirm)
    : QDialog(parent), explanation_(new QLabel), pin_(pinField()), message_(new QLabel),
      cancel_(new QPushButton(QStringLiteral("Cancel"))), save_(new QPushButton(QStringLiteral("Save PIN"))) {
    setWindowTitle(QStringLiteral("Set 4-Digit Security PIN"));
    setObjectName(QStringLiteral("SetPinDialog"));
    setMinimumWidth(340);
    pin_->setObjectName(QStringLiteral("pinEdit"));

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(22, 20, 22, 18);
    col->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Set 4-Digit Security PIN"));
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.3);
    tf.setWeight(QFont::Bold);
    title->setFont(tf);
    col->addWidget(title);
    explanation_->setWordWrap(true);
    explanation_->hide();
    col->addWidget(explanation_);
    col->addWidget(pin_);
    if (confirm) {
        // Without the second field confirm_ stays null, and the Save handler uses that to skip the
        // comparison.
        confirm_ = pinField();
        confirm_->setObjectName(QStringLiteral("confirmEdit"));
        confirm_->setPlaceholderText(QStringLiteral("Wahi PIN dobara"));
        col->addWidget(confirm_);
    }
    message_->setObjectName(QStringLiteral("pinMessage"));
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::colors(this).danger.name()));
    message_->hide();
    col->addWidget(message_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_->setProperty("tjxVariant", QStringLiteral("text"));
    save_->setProperty("tjxVariant", QStringLiteral("primary"));
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    col->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, [this] {
        // The length is tested first, so two equal but short entries such as 12 and 12 are not
        // accepted either.
        if (pin().size() != 4) return;
        if (confirm_ && confirm_->text() != pin()) {
            message_->setText(mismatchText());
            message_->show();
            // Only the repeated PIN is emptied; the first stays, so the owner retypes one field
            // and not both.
            confirm_->clear();
            confirm_->setFocus();
            return;
        }
        accept();
    });
}

void SetPinDialog::setExplanation(const QString& text) {
    explanation_->setText(text);
    // An empty text hides the label, so it leaves no gap in the layout.
    explanation_->setVisible(!text.isEmpty());
}

QString SetPinDialog::pin() const { return pin_->text(); }

// Returns at once, since open() does not block; the rest happens in the callbacks. Cancelling
// leaves `rest` enabled and never calls `stored`. The security service has to outlive the dialog
// and the save, as it is captured by reference.
void SetPinDialog::askAndSave(QWidget* screen, SecurityService& security, QWidget* rest,
                              std::function<void(bool saved)> stored) {
    auto* dialog = new SetPinDialog(screen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, screen, [screen, dialog, &security, rest, stored] {
        rest->setEnabled(false);
        QPointer<QWidget> alive(screen);
        // The PIN is read here, while the accepted dialog still exists; it deletes itself after
        // closing.
        security.savePinAsync(dialog->pin(), [alive, rest, stored](bool saved) {
            // Only `screen` is watched, so `rest` must live as long as it does, for example as one
            // of its children. It is enabled again before `stored` runs, whether saving worked or
            // not.
            if (!alive) return;
            rest->setEnabled(true);
            stored(saved);
        });
    });
    dialog->open();
}

}  // namespace tijorix::ui
