/*
 * Edits a copy of one business in a modal form and stores it through the application state. The
 * constructor fills the fields, with a missing optional value as empty text, and then lets the
 * GSTIN decide the state where it can. save() gathers the texts into a BusinessProfileInput, which
 * checks them and turns them into the details to store; the id, owner and sector come from the
 * copy, as the form has no fields for them. A failed check or an exception leaves the dialog open
 * with its reason.
 */
#include "business/edit_business_dialog.h"

#include "components/dialog_form.h"
#include "billing/state_picker.h"
#include "business/business_profile_input.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include "foundation/owner_message.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

EditBusinessDialog::EditBusinessDialog(AppState& state, const Business& business, QWidget* parent)
    : QDialog(parent), appState_(state), business_(business), name_(new QLineEdit(business.name)),
      phone_(new QLineEdit(business.phone.value_or(QString()))),
      gstin_(new QLineEdit(business.gstin.value_or(QString()))),
      address_(new QLineEdit(business.address.value_or(QString()))),
      upi_(new QLineEdit(business.upiId.value_or(QString()))),
      city_(new QLineEdit(business.city.value_or(QString()))),
      pin_(new QLineEdit(business.pinCode.value_or(QString()))),
      fssai_(new QLineEdit(business.fssaiNo.value_or(QString()))), state_(new StatePicker), error_(new QLabel),
      cancel_(new QPushButton(QStringLiteral("Cancel"))), save_(new QPushButton(QStringLiteral("Save Profile"))) {
    setWindowTitle(QStringLiteral("Edit Business Profile"));
    setObjectName(QStringLiteral("EditBusinessDialog"));
    setMinimumWidth(380);
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    gstin_->setInputMethodHints(Qt::ImhUppercaseOnly);
    dialogform::keepCapitals(gstin_);
    // The stored state goes in first; the syncStateFromGstin() call at the end may replace it with
    // the one the GSTIN names.
    state_->setCode(business.stateCode);
    pin_->setInputMethodHints(Qt::ImhDigitsOnly);
    pin_->setMaxLength(6);
    fssai_->setInputMethodHints(Qt::ImhDigitsOnly);
    fssai_->setMaxLength(14);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(22, 20, 22, 18);
    col->setSpacing(6);
    auto* title = new QLabel(QStringLiteral("Edit Business Profile"));
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.3);
    tf.setWeight(QFont::Bold);
    title->setFont(tf);
    col->addWidget(title);
    col->addSpacing(8);
    auto addField = [col](const QString& label, QWidget* field) {
        auto* l = new QLabel(label);
        l->setBuddy(field);
        QFont f = l->font();
        f.setWeight(QFont::DemiBold);
        l->setFont(f);
        col->addWidget(l);
        col->addWidget(field);
        col->addSpacing(6);
    };
    addField(QStringLiteral("Dukaan / Business Name *"), name_);
    addField(QStringLiteral("Phone Number"), phone_);
    addField(QStringLiteral("GSTIN (15 Digits)"), gstin_);
    addField(QStringLiteral("State (GST) *"), state_);
    addField(QStringLiteral("Store Address"), address_);
    addField(QStringLiteral("Counter UPI ID (") + exampleUpiId() + QStringLiteral(")"), upi_);
    // City and PIN code share one row.
    auto* place = new QHBoxLayout;
    place->setSpacing(10);
    for (const auto& [label, field] : {std::pair{QStringLiteral("City"), city_}, std::pair{QStringLiteral("PIN Code"), pin_}}) {
        auto* c = new QVBoxLayout;
        c->setSpacing(6);
        auto* l = new QLabel(label);
        l->setBuddy(field);
        QFont f = l->font();
        f.setWeight(QFont::DemiBold);
        l->setFont(f);
        c->addWidget(l);
        c->addWidget(field);
        // Stretch 3 to 2: of 250 pixels left after the gap, City gets about 150 and PIN Code about
        // 100.
        place->addLayout(c, field == city_ ? 3 : 2);
    }
    col->addLayout(place);
    col->addSpacing(6);
    addField(QStringLiteral("FSSAI Licence No. (food shops, 14 digits)"), fssai_);

    dialogform::addErrorAndButtons(col, error_, cancel_, save_, parent);

    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    // Changes from here on are followed by the signal; the direct call below covers the GSTIN that
    // was already there at the start.
    connect(gstin_, &QLineEdit::textChanged, this, &EditBusinessDialog::syncStateFromGstin);
    syncStateFromGstin();
}

QString EditBusinessDialog::errorText() const { return error_->isVisibleTo(this) ? error_->text() : QString(); }

// While the GSTIN yields a state code, the picker shows it and is locked, so the two can't
// disagree. Otherwise the picker is open and keeps its last choice, for example 27 after the GSTIN
// that gave 27 is cleared.
void EditBusinessDialog::syncStateFromGstin() {
    const auto code = AppState::stateCodeFromGstin(BusinessProfileInput::normalizedGstin(gstin_->text()));
    if (code) state_->setCode(*code);
    state_->setEnabled(!code);
}

bool EditBusinessDialog::save() {
    BusinessProfileInput in;
    in.name = name_->text();
    in.gstin = gstin_->text();
    in.phone = phone_->text();
    in.address = address_->text();
    in.upiId = upi_->text();
    in.city = city_->text();
    in.pinCode = pin_->text();
    in.fssaiNo = fssai_->text();
    in.chosenStateCode = state_->code();
    in.sector = business_.sector;
    if (const auto problem = in.check()) {
        error_->setText(problem->message);
        error_->setVisible(true);
        return false;
    }
    AppState::BusinessDetails d = in.toDetails();
    // The input object is given neither id nor owner, so both are carried over from the business
    // the dialog was opened with.
    d.businessId = business_.id;
    d.ownerId = business_.ownerId;
    try {
        appState_.ensureBusiness(d);
    } catch (const std::exception& e) {
        error_->setText(ownerMessage(QStringLiteral("Profile save nahi ho paya"), e));
        error_->setVisible(true);
        return false;
    }
    accept();
    return true;
}

void EditBusinessDialog::openForShop(AppState& state, QWidget* parent) {
    Business current;
    if (state.business()) current = *state.business();
    else {
        current.name.clear();  // no business yet: the dialog creates one
        // Emptied too, so that the picker starts on its "choose" entry and no state is assumed.
        current.stateCode.clear();
    }
    auto* dialog = new EditBusinessDialog(state, current, parent);
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

}  // namespace tijorix::ui
