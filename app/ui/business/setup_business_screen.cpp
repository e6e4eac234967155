/*
 * Shows a form that registers a shop: sector, name, GSTIN, state and phone. The GSTIN takes
 * precedence over the state picker: while it yields a state code, the picker is set to that code
 * and locked. Submitting copies the fields into a BusinessProfileInput and checks them, then
 * passes the details to AppState; a failure at either step lands in the inline alert, and success
 * emits finished(). The form is disabled around the save, and unlocking it derives the state
 * picker's condition from the GSTIN again.
 */
#include "business/setup_business_screen.h"

#include "app/app_context.h"
#include "components/brand_logo.h"
#include "components/clamped_label.h"
#include "components/feature_app_bar.h"
#include "components/inline_alert.h"
#include "components/page_body.h"
#include "components/spinner_ring.h"
#include "records/enums.h"
#include "billing/state_picker.h"
#include "business/business_profile_input.h"
#include "state/app_state.h"
#include "settings/theme_provider.h"
#include "theme/app_theme.h"

#include "foundation/owner_message.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

constexpr int kFormMaxWidth = 560;

// The rounded card the form sits on.
class FormCard : public QWidget {
public:
    explicit FormCard(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    // The theme is looked up on every paint, so a repaint after a theme switch draws the card in
    // the new colours.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        AppTheme::paintCard(p, rect(), AppTheme::cardDecoration(AppTheme::isDark(this)));
    }
};

// Builds the caption above a field and gives the field the same text as its accessible name, so
// screen readers announce what the eye sees. The field must not be null.
ClampedLabel* fieldLabel(const QString& text, QWidget* field) {
    auto* l = new ClampedLabel(text);
    QFont f = AppTheme::uiFont();
    f.setWeight(QFont::DemiBold);
    l->setFont(f);
    field->setAccessibleName(text);
    return l;
}

ClampedLabel* mutedLabel(const QString& text) {
    auto* l = new ClampedLabel(text);
    l->setColorRole(ClampedLabel::ColorRole::Secondary);
    return l;
}

}  // namespace

void SetupBusinessScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

// Builds the whole form in its idle state. The child widgets are created without a parent and get
// one when the layouts take them in. state_ always holds a StatePicker, which the static_casts
// further down depend on.
SetupBusinessScreen::SetupBusinessScreen(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), sector_(new QComboBox), name_(new QLineEdit), gstin_(new QLineEdit),
      phone_(new QLineEdit), state_(new StatePicker), stateHint_(mutedLabel({})),
      error_(new InlineAlert({}, PillTone::Danger, QStringLiteral("⚠️"))), action_(new QStackedWidget),
      submit_(new QPushButton(QStringLiteral("Shuru karein (Get Started)"))) {
    setObjectName(QStringLiteral("SetupBusinessScreen"));

    // The visible text is emoji and title, while the item data holds sectorName(). The default
    // selection and submit() both work from the data, so the wording can change without affecting
    // what is saved.
    for (BusinessSector s : kAllSectors)
        sector_->addItem(sectorEmoji(s) + QStringLiteral("  ") + sectorTitle(s), sectorName(s));
    sector_->setCurrentIndex(sector_->findData(sectorName(BusinessSector::retail)));
    name_->setObjectName(QStringLiteral("businessName"));
    gstin_->setObjectName(QStringLiteral("gstin"));
    gstin_->setPlaceholderText(QStringLiteral("29ABCDE1234F1Z5"));
    phone_->setObjectName(QStringLiteral("phone"));
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    state_->setObjectName(QStringLiteral("stateCode"));
    error_->setVisible(false);

    // ---- header: logo and the two lines --------------------------------------
    auto* logo = new BrandLogo(72);
    auto* heading = new ClampedLabel(QStringLiteral("Apna Business Register Karein"));
    QFont hf = AppTheme::uiFont();
    hf.setPointSizeF(hf.pointSizeF() * 1.6);
    hf.setWeight(QFont::Bold);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignHCenter);
    auto* sub = mutedLabel(QStringLiteral("Choose your sector to configure customized POS & inventory"));
    sub->setAlignment(Qt::AlignHCenter);

    // ---- the form -----------------------------------------------------------------
    auto* card = new FormCard;
    auto* form = new QVBoxLayout(card);
    // The card is painted over the widget's full rect, so the shadow's margins are added to the
    // padding to keep the fields clear of it.
    form->setContentsMargins(QMargins(22, 20, 22, 22) + AppTheme::cardDecoration(false).shadowMargins);
    form->setSpacing(6);
    auto addField = [form](const QString& label, QWidget* field) {
        form->addWidget(fieldLabel(label, field));
        form->addWidget(field);
        form->addSpacing(8);
    };
    addField(QStringLiteral("Select Sector / Business Type *"), sector_);
    addField(QStringLiteral("Dukaan / Business ka Naam *"), name_);
    addField(QStringLiteral("GSTIN (optional)"), gstin_);
    // Written out instead of using addField(), because the hint has to sit between the picker and
    // the gap below it.
    form->addWidget(fieldLabel(QStringLiteral("State (GST) *"), state_));
    form->addWidget(state_);
    form->addWidget(stateHint_);
    form->addSpacing(8);
    addField(QStringLiteral("Phone (optional)"), phone_);
    form->addWidget(error_);

    submit_->setProperty("tjxVariant", QStringLiteral("primary"));
    submit_->setMinimumHeight(44);
    submit_->setCursor(Qt::PointingHandCursor);
    auto* spinnerBox = new QWidget;
    auto* spinnerRow = new QHBoxLayout(spinnerBox);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new SpinnerRing(nullptr, 28);
    spinner->setColor(colorsFor(ctx.theme.isDark()).brand);
    spinnerRow->addWidget(spinner, 0, Qt::AlignCenter);
    // submit_ must be page 0 and the spinner page 1, as setBusy() switches by index. The fixed
    // height keeps the form from jumping when they swap.
    action_->addWidget(submit_);
    action_->addWidget(spinnerBox);
    action_->setFixedHeight(48);
    form->addSpacing(4);
    form->addWidget(action_);

    auto* column = new QWidget;
    column->setMaximumWidth(kFormMaxWidth);
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, 8, 0, 0);
    col->setSpacing(8);
    col->addWidget(logo, 0, Qt::AlignHCenter);
    col->addSpacing(4);
    col->addWidget(heading);
    col->addWidget(sub);
    col->addSpacing(10);
    col->addWidget(card);

    auto* centre = new QWidget;
    auto* centreRow = new QHBoxLayout(centre);
    centreRow->setContentsMargins(0, 0, 0, 0);
    centreRow->addStretch(1);
    // The large stretch gives the column nearly all the width in a narrow window. Past
    // kFormMaxWidth the rest goes to both sides: a row 1000 wide leaves 440, about 220 on each
    // side.
    centreRow->addWidget(column, 100);
    centreRow->addStretch(1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new FeatureAppBar(QStringLiteral("Business & Sector Setup")));
    page->addWidget(new PageBody(centre, false), 1);

    connect(submit_, &QPushButton::clicked, this, &SetupBusinessScreen::submit);
    connect(name_, &QLineEdit::returnPressed, this, &SetupBusinessScreen::submit);
    // textChanged also fires when code sets the text, so the state follows the GSTIN however it
    // was filled in. The name and phone fields use textEdited, which reacts to typing alone.
    connect(gstin_, &QLineEdit::textChanged, this, [this] {
        clearError();
        syncStateFromGstin();
    });
    for (QLineEdit* e : {name_, phone_}) connect(e, &QLineEdit::textEdited, this, &SetupBusinessScreen::clearError);
    connect(state_, &QComboBox::currentIndexChanged, this, &SetupBusinessScreen::clearError);
    // The hint label starts empty; this first call gives it its text and sets whether the picker
    // is enabled.
    syncStateFromGstin();
}

// isVisibleTo(this) ignores whether the screen itself is on show, so a pending error is reported
// even before the window appears.
QString SetupBusinessScreen::errorText() const { return error_->isVisibleTo(this) ? error_->text() : QString(); }

QString SetupBusinessScreen::stateHint() const { return stateHint_->text(); }

// With a code from the GSTIN, selects that state and locks the picker; otherwise unlocks it for a
// manual choice. Removing the GSTIN leaves the last derived state selected.
void SetupBusinessScreen::syncStateFromGstin() {
    if (const auto code = AppState::stateCodeFromGstin(BusinessProfileInput::normalizedGstin(gstin_->text()))) {
        static_cast<StatePicker*>(state_)->setCode(*code);
        state_->setEnabled(false);
        stateHint_->setText(QStringLiteral("GSTIN se liya gaya: ") + StatePicker::labelFor(*code));
    } else {
        state_->setEnabled(true);
        stateHint_->setText(QStringLiteral("Jis rajya mein dukaan hai — isi se CGST/SGST ya IGST lagega."));
    }
}

// A null field leaves the focus where it is, for errors that belong to no single input.
void SetupBusinessScreen::showError(const QString& message, QWidget* field) {
    error_->setText(message);
    error_->setVisible(true);
    if (field) field->setFocus();
}

void SetupBusinessScreen::clearError() { error_->setVisible(false); }

void SetupBusinessScreen::setBusy(bool busy) {
    busy_ = busy;
    action_->setCurrentIndex(busy ? 1 : 0);
    submit_->setEnabled(!busy);
    for (QWidget* w : {static_cast<QWidget*>(sector_), static_cast<QWidget*>(name_),
                       static_cast<QWidget*>(gstin_), static_cast<QWidget*>(phone_)})
        w->setEnabled(!busy);
    // The picker can't simply be enabled again with the others: if the GSTIN decides the state, it
    // has to stay locked.
    if (busy) state_->setEnabled(false);
    else syncStateFromGstin();
}

void SetupBusinessScreen::submit() {
    // Return in the name field also leads here, so the guard doesn't rely on the button being
    // disabled.
    if (busy_) return;
    BusinessProfileInput in;
    in.name = name_->text();
    in.gstin = gstin_->text();
    in.phone = phone_->text();
    // The picker is read even when locked, and then holds the code taken from the GSTIN.
    in.chosenStateCode = static_cast<StatePicker*>(state_)->code();
    in.sector = parseSector(sector_->currentData().toString());
    // Runs before setBusy(true), since a disabled field could not take the focus. Problems with no
    // branch of their own go to the name field.
    if (const auto problem = in.check()) {
        using Field = BusinessProfileInput::Field;
        QWidget* field = problem->field == Field::gstin   ? static_cast<QWidget*>(gstin_)
                         : problem->field == Field::phone ? static_cast<QWidget*>(phone_)
                         : problem->field == Field::state ? static_cast<QWidget*>(state_)
                                                          : static_cast<QWidget*>(name_);
        showError(problem->message, field);
        return;
    }
    clearError();
    setBusy(true);
    bool saved = false;
    try {
        ctx_.state.ensureBusiness(in.toDetails());
        saved = true;
    } catch (const std::exception& e) {
        showError(ownerMessage(QStringLiteral("Business save nahi ho paya"), e), nullptr);
    }
    setBusy(false);
    // Emitted last, once the form is usable again, so nothing here touches the screen after a
    // listener has reacted, for instance by closing it.
    if (saved) Q_EMIT finished();
}

}  // namespace tijorix::ui
