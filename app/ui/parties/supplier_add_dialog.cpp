/*
 * Collects a new supplier's details and stores them through AppState. The constructor lays out the
 * fields and routes the Save button to save, which checks the name, then the balance, and only
 * then builds the record. The dialog is accepted after the store succeeds; a failed check or an
 * exception leaves it open with the typed text.
 */
#include "parties/supplier_add_dialog.h"

#include "components/dialog_form.h"
#include "parties/customer_payment_dialog.h"
#include "state/app_state.h"
#include "theme/app_theme.h"
#include "foundation/ids.h"
#include "foundation/owner_message.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// Stores a blank field as missing rather than as an empty string: "  98 " becomes "98", while "
// " becomes nullopt.
std::optional<QString> trimmedOrNone(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

}  // namespace

SupplierAddDialog::SupplierAddDialog(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state), name_(new QLineEdit), phone_(new QLineEdit), gstin_(new QLineEdit),
      balance_(new QLineEdit), cancel_(new QPushButton(QStringLiteral("Cancel"))),
      save_(new QPushButton(QStringLiteral("Save"))), error_(new QLabel) {
    setWindowTitle(QStringLiteral("Add Supplier / Vendor"));
    setObjectName(QStringLiteral("supplierAddDialog"));
    setMinimumWidth(380);
    // Input hints guide on-screen keyboards but do not stop other text from being typed or pasted,
    // so save still cleans and checks the fields.
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    gstin_->setInputMethodHints(Qt::ImhUppercaseOnly);
    dialogform::keepCapitals(gstin_);
    balance_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(22, 20, 22, 18);
    col->setSpacing(6);
    auto* title = new QLabel(QStringLiteral("Add Supplier / Vendor"));
    QFont tf = AppTheme::uiFont(13);
    tf.setBold(true);
    title->setFont(tf);
    col->addWidget(title);
    col->addSpacing(8);
    // Adding a field to the layout also gives it its parent. The buddy link ties each label to its
    // field for assistive tools.
    auto addField = [col](const QString& label, QWidget* buddy) {
        auto* l = new QLabel(label);
        l->setBuddy(buddy);
        QFont f = l->font();
        f.setWeight(QFont::DemiBold);
        l->setFont(f);
        col->addWidget(l);
        col->addWidget(buddy);
        col->addSpacing(6);
    };
    addField(QStringLiteral("Supplier / Firm Name *"), name_);
    addField(QStringLiteral("Phone Number"), phone_);
    addField(QStringLiteral("GSTIN (Optional)"), gstin_);
    addField(QStringLiteral("Opening Balance to Pay (₹)"), balance_);

    dialogform::addErrorAndButtons(col, error_, cancel_, save_, parent);

    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Save does not call accept directly, so that a failed check can keep the dialog open.
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    name_->setFocus();
}

QString SupplierAddDialog::errorText() const { return error_->isVisibleTo(this) ? error_->text() : QString(); }

void SupplierAddDialog::showError(const QString& text) {
    error_->setText(text);
    error_->setVisible(true);
}

// A missing name only moves the focus to its field, with no message. The other failures show one.
bool SupplierAddDialog::save() {
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        name_->setFocus();
        return false;
    }
    // An empty balance is a supplier with nothing due; a typed balance that
    // is not a number is asked again rather than silently taken as 0. The
    // books check the amount itself (its size and paise).
    double balance = 0;
    if (!balance_->text().trimmed().isEmpty()) {
        const auto parsed = CustomerPaymentDialog::parseAmount(balance_->text());
        if (!parsed) {
            showError(badBalanceMessage());
            balance_->setFocus();
            return false;
        }
        balance = *parsed;
    }
    Supplier s;
    s.id = ids::micro(QString::fromLatin1(ids::kSupplier));
    s.businessId = state_.businessId();
    s.name = name;
    s.phone = trimmedOrNone(phone_->text());
    // Upper case is applied here as well, so the stored GSTIN does not depend on how the text got
    // into the field.
    s.gstin = trimmedOrNone(gstin_->text().toUpper());
    s.balance = balance;
    try {
        state_.saveSupplier(s);
    } catch (const std::exception& e) {
        showError(ownerMessage(QStringLiteral("Supplier save nahi ho paya"), e));
        return false;
    }
    // Set before accept, because handlers of the accepted signal may read saved().
    saved_ = s;
    accept();
    return true;
}

}  // namespace tijorix::ui
