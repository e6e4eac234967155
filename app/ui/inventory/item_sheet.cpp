/*
 * A form that adds an item or edits one, depending on whether `editing` holds a value. ItemForm
 * turns the item into field texts on opening, and save() gives the texts back to it for an item or
 * an error. A built item goes to the state, and the sheet closes only when that succeeds. For a
 * new item, leaving the name field can also start an HSN lookup, whose callback fills the code and
 * perhaps the GST rate.
 */
#include "inventory/item_sheet.h"

#include "ai/automation_settings.h"
#include "billing/hsn_service.h"
#include "components/dialog_form.h"
#include "foundation/owner_message.h"
#include "inventory/item_form.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// `number` is just a hint for on-screen keyboards: it doesn't stop letters, so save() may still
// read any text from these fields.
QLineEdit* field(const char* name, const QString& text, bool number) {
    auto* e = new QLineEdit(text);
    e->setObjectName(QString::fromLatin1(name));
    if (number) e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return e;
}

}  // namespace

ItemSheet::ItemSheet(AppState& state, const std::optional<Item>& editing, QWidget* parent)
    : QDialog(parent), state_(state), editing_(editing) {
    const ItemFormFields f = ItemForm::fieldsFor(editing);
    name_ = field("itemName", f.name, false);
    rate_ = field("itemRate", f.rate, true);
    purchase_ = field("itemPurchaseRate", f.purchaseRate, true);
    stock_ = field("itemStock", f.stock, true);
    unit_ = field("itemUnit", f.unit, false);
    hsn_ = field("itemHsn", f.hsn, true);
    gst_ = field("itemGst", f.gstRate, true);
    alert_ = field("itemAlertLevel", f.alertLevel, true);
    barcode_ = field("itemBarcode", f.barcode, false);
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    save_ = new QPushButton(editing ? QStringLiteral("Update Item") : QStringLiteral("Save Item"));
    save_->setObjectName(QStringLiteral("saveItem"));
    error_ = new QLabel;
    error_->setObjectName(QStringLiteral("itemError"));

    const QString title = editing ? QStringLiteral("Edit Item") : QStringLiteral("Naya Item Add Karein");
    setWindowTitle(title);
    setObjectName(QStringLiteral("itemSheet"));
    setMinimumWidth(380);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(22, 20, 22, 18);
    col->setSpacing(6);
    title_ = new QLabel(title);
    QFont tf = AppTheme::uiFont(13);
    tf.setBold(true);
    title_->setFont(tf);
    col->addWidget(title_);
    col->addSpacing(8);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    int row = 0;
    // Puts the label on `row` and its edit on the row below. It reads `row` by reference but
    // doesn't move it, so each line of fields is followed by row += 2.
    auto place = [&](const QString& label, QLineEdit* edit, int column, int span = 1) {
        auto* l = new QLabel(label);
        l->setBuddy(edit);
        QFont lf = l->font();
        lf.setWeight(QFont::DemiBold);
        l->setFont(lf);
        l->setWordWrap(true);
        grid->addWidget(l, row, column, 1, span);
        grid->addWidget(edit, row + 1, column, 1, span);
    };
    place(QStringLiteral("Item / Product Name *"), name_, 0, 2);
    row += 2;
    place(QStringLiteral("Selling Price (₹) *"), rate_, 0);
    place(QStringLiteral("Purchase Price (₹)"), purchase_, 1);
    row += 2;
    place(QStringLiteral("Current Stock *"), stock_, 0);
    place(QStringLiteral("Unit (pc, kg, ltr, pkt)"), unit_, 1);
    row += 2;
    place(QStringLiteral("HSN Code"), hsn_, 0);
    place(QStringLiteral("GST Rate % (0, 5, 12, 18, 28)"), gst_, 1);
    row += 2;
    // The hint has grid row 8 to itself, right under the HSN and GST fields on rows 6 and 7, and
    // stays hidden until a suggestion is filled in.
    hsnHint_ = new QLabel;
    hsnHint_->setObjectName(QStringLiteral("itemHsnHint"));
    hsnHint_->setFont(AppTheme::uiFont(9));
    hsnHint_->setWordWrap(true);
    hsnHint_->setVisible(false);
    grid->addWidget(hsnHint_, row++, 0, 1, 2);
    place(QStringLiteral("Low-Stock Alert Level (e.g. 5)"), alert_, 0, 2);
    row += 2;
    auto* help = new QLabel(QStringLiteral("Stock is level se kam hote hi alert dikhega"));
    help->setObjectName(QStringLiteral("alertHelp"));
    help->setFont(AppTheme::uiFont(9));
    help->setForegroundRole(QPalette::PlaceholderText);
    grid->addWidget(help, row++, 0, 1, 2);
    place(QStringLiteral("Barcode (optional, scanner ke liye)"), barcode_, 0, 2);
    row += 2;
    col->addLayout(grid);

    dialogform::addErrorAndButtons(col, error_, cancel_, save_, parent);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    name_->setFocus();

    // A new item's name gets an HSN code and GST rate suggested while the
    // automation hub's classifier is on; the owner may change both.
    if (!editing) {
        // Kept so that suggestHsn() can tell whether the GST rate is still the one the form opened
        // with.
        defaultGst_ = gst_->text();
        // Qt sends editingFinished on Enter and on loss of focus, so it can come more than once
        // for the same name; suggestedFor_ stops the repeats.
        connect(name_, &QLineEdit::editingFinished, this, [this] { suggestHsn(); });
    }
}

QString ItemSheet::hsnHintText() const { return hsnHint_->isVisibleTo(this) ? hsnHint_->text() : QString(); }

void ItemSheet::suggestHsn() {
    const QString name = name_->text().trimmed();
    // A code that is already there is left alone. Only the last name asked for is remembered, so
    // changing the name and then back asks again.
    if (name.isEmpty() || !hsn_->text().trimmed().isEmpty() || name == suggestedFor_) return;
    // The setting is read at each call. While it is off the name isn't remembered, so the same
    // name can still be looked up once it is on.
    if (!AutomationSettings().hsnClassifier()) return;
    // Set before the answer is known, so a name without a match isn't asked for again at the next
    // loss of focus.
    suggestedFor_ = name;
    // QPointer turns null when the sheet is destroyed, which the callback tests before touching a
    // field.
    QPointer<ItemSheet> self(this);
    HsnService().lookup(name, [self, name](const HsnMatch& match) {
        // The sheet may be gone, or the owner may have typed on meanwhile.
        if (!self || match.code.isEmpty()) return;
        // The conditions are checked again at the time of the answer, so a late one can't fill in
        // a code for a name since changed or replace a typed code.
        if (self->name_->text().trimmed() != name || !self->hsn_->text().trimmed().isEmpty()) return;
        self->hsn_->setText(match.code);
        // A rate the owner changed stays: if the form opened with 18 and now holds 5, the code is
        // filled in but the 5 remains.
        if (self->gst_->text().trimmed() == self->defaultGst_.trimmed())
            self->gst_->setText(HsnService::percentText(match.gstRate));
        self->hsnHint_->setText(QStringLiteral("✨ HSN suggestion: ") + match.code + QStringLiteral(" · GST ") +
                                HsnService::percentText(match.gstRate) + QStringLiteral("% (badal sakte hain)"));
        self->hsnHint_->setVisible(true);
    });
}

QString ItemSheet::titleText() const { return title_->text(); }

QString ItemSheet::errorText() const { return error_->isVisibleTo(this) ? error_->text() : QString(); }

void ItemSheet::showError(const QString& text) {
    error_->setText(text);
    error_->setVisible(true);
}

bool ItemSheet::save() {
    ItemFormFields f;
    f.name = name_->text();
    f.rate = rate_->text();
    f.purchaseRate = purchase_->text();
    f.stock = stock_->text();
    f.unit = unit_->text();
    f.hsn = hsn_->text();
    f.gstRate = gst_->text();
    f.alertLevel = alert_->text();
    f.barcode = barcode_->text();
    // The fields go in as typed. The original item goes along too, empty when adding, as do the
    // business and the current items.
    const ItemForm::Result r = ItemForm::build(f, editing_, state_.businessId(), state_.items());
    // The error comes first, because a result with neither error nor item has its own meaning
    // below.
    if (!r.error.isEmpty()) {
        showError(r.error);
        return false;
    }
    if (!r.item) {  // a blank name: the sheet stays as it is
        name_->setFocus();
        return false;
    }
    // A failed save leaves the sheet open with everything typed still in place, so the owner can
    // try again.
    try {
        state_.saveItem(*r.item);
    } catch (const std::exception& e) {
        showError(ownerMessage(QStringLiteral("Item save nahi ho paya"), e));
        return false;
    }
    // Set before accept(), which sends the dialog's signals, so that whoever handles them finds
    // the saved item.
    saved_ = r.item;
    accept();
    return true;
}

}  // namespace tijorix::ui
