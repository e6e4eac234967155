/*
 * Builds the form for a new bill and turns what is typed into a stored invoice and its document.
 * Entries pass from the fields through addLine() into lines_, and rebuildLines() redraws the rows,
 * the summary and the button from that list, so code that changes lines_ or the place of supply
 * has to call it. generate() takes a snapshot of the bill, runGeneration() issues it through the
 * application state, and exportDocument() writes and shares the file. generating_ marks the time
 * from the press until the document step ends and blocks a second press.
 */
#include "billing/invoice_form_tab.h"

#include "app/app_context.h"
#include "components/clamped_label.h"
#include "components/inline_alert.h"
#include "components/dialog_form.h"
#include "components/key_value_row.h"
#include "components/page_body.h"
#include "components/responsive_row.h"
#include "components/section_card.h"
#include "components/spinner_ring.h"
#include "billing/billing_service.h"
#include "billing/invoice_document.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "dashboard/dashboard_card.h"
#include "billing/invoices_screen.h"
#include "billing/invoice_math.h"
#include "billing/share_helper.h"
#include "parties/whatsapp_service.h"
#include "state/app_state.h"
#include "theme/app_layout.h"
#include "theme/app_theme.h"
#include "foundation/ids.h"
#include "foundation/log.h"
#include "foundation/money.h"
#include "foundation/owner_message.h"
#include "inventory/item_form.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QAbstractItemView>
#include <QCompleter>
#include <QStringListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tijorix::ui {

namespace {

// The colour is set as a palette role, not a fixed value, so it follows the palette.
QLabel* caption(const QString& text) {
    auto* l = new QLabel(text);
    QFont f = AppTheme::uiFont(9.5);
    f.setWeight(QFont::DemiBold);
    l->setFont(f);
    l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

// A field with its label above it.
QWidget* labelled(const QString& label, QWidget* input) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    auto* c = caption(label);
    // The buddy ties the caption to its input, which Qt also reports to assistive tools.
    c->setBuddy(input);
    v->addWidget(c);
    v->addWidget(input);
    return w;
}

QLineEdit* lineEdit(const QString& name, const QString& placeholder) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setPlaceholderText(placeholder);
    e->setClearButtonEnabled(false);
    return e;
}

// A fixed text inside the field, before ("₹ ") or after ("%") what is typed.
void addAffix(QLineEdit* edit, const QString& text, bool prefix) {
    auto* label = new QLabel(text, edit);
    label->setObjectName(prefix ? QStringLiteral("prefix") : QStringLiteral("suffix"));
    label->setForegroundRole(QPalette::PlaceholderText);
    // Clicks on the affix go through to the field, so pressing on the "₹" still puts the cursor
    // there.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* h = new QHBoxLayout(edit);
    h->setContentsMargins(11, 0, 11, 0);
    if (!prefix) h->addStretch(1);
    h->addWidget(label);
    if (prefix) h->addStretch(1);
    // The text margin reserves room for the affix; without it the typed text would run underneath
    // the label. An affix 14 pixels wide reserves 16 on its side.
    const int w = label->fontMetrics().horizontalAdvance(text) + 2;
    edit->setTextMargins(prefix ? w : 0, 0, prefix ? 0 : w, 0);
}

// Formats a quantity with at most three decimals and no trailing zeros: 3 gives "3", 2.5 goes
// through "2.500" to "2.5", and 0.0004 goes through "0.000" and "0." to "0". Stripping zeros
// cannot reach the digits before the point, because the point itself stops the loop.
QString plainNumber(double v) {
    if (!std::isfinite(v)) return QString::number(v);
    if (v == std::round(v) && std::fabs(v) < 1e15) return QString::number(v, 'f', 0);
    QString s = QString::number(v, 'f', 3);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

}  // namespace

// The order matters: the constructor makes one chip per entry, and refreshChips() pairs chips with
// rates by position.
const QList<double>& InvoiceFormTab::rateShortcuts() {
    static const QList<double> rates{0, 5, 12, 18, 28};
    return rates;
}

// Reads a number in the C locale whatever the system's language: " 12.50 " gives 12.5, while
// "1,250" gives no value because group separators are refused. Empty text, words, infinity and NaN
// give no value either, so a caller that must tell these apart has to look at the text again, as
// addLine() does.
std::optional<double> InvoiceFormTab::parseNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Widgets are built first, signals are connected next, and the starting values are set last. That
// order is needed because setting the place of supply ends in rebuildLines(), which uses the line
// list, the summary and the generate button.
InvoiceFormTab::InvoiceFormTab(AppContext& ctx, bool embedded, InvoiceNoticeSink notify, QWidget* parent)
    : QWidget(parent), ctx_(ctx), notify_(std::move(notify)) {
    setObjectName(QStringLiteral("invoiceFormTab"));

    // ---- customer / party --------------------------------------------------------------------------
    customerName_ = lineEdit(QStringLiteral("customerName"), QStringLiteral("Customer Name"));
    dialogform::capitaliseWords(customerName_);
    phone_ = lineEdit(QStringLiteral("customerPhone"), QStringLiteral("Phone Number"));
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    gstin_ = lineEdit(QStringLiteral("customerGstin"), QStringLiteral("GSTIN (B2B ke liye)"));
    gstin_->setInputMethodHints(Qt::ImhUppercaseOnly);
    dialogform::keepCapitals(gstin_);
    pos_ = new QComboBox;
    pos_->setObjectName(QStringLiteral("placeOfSupply"));
    pos_->setMaxVisibleItems(14);
    // Each entry carries the bare code as its data, which setPlaceOfSupply() searches and the
    // change handler reads back. The list is filled before that handler is connected: adding the
    // first entry selects it, and the handler would take it as the user's choice.
    for (const invoicemath::StateCode& s : invoicemath::stateCodes())
        pos_->addItem(s.code + QStringLiteral(" — ") + s.name, s.code);

    auto* party = new QWidget;
    auto* pv = new QVBoxLayout(party);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->setSpacing(10);
    pv->addWidget(labelled(QStringLiteral("Customer Name"), customerName_));
    pv->addWidget(new ResponsiveRow({labelled(QStringLiteral("Phone Number"), phone_),
                                     labelled(QStringLiteral("GSTIN (B2B ke liye)"), gstin_)},
                                    440));
    pv->addWidget(labelled(QStringLiteral("Place of Supply (delivery state)"), pos_));
    auto* partyCard = new SectionCard(QStringLiteral("Customer / Party Details"),
                                      QStringLiteral("Counter sale ke liye khali chhod dein"), nullptr, party);
    partyCard->setObjectName(QStringLiteral("partyCard"));

    // ---- line form ------------------------------------------------------------------------------
    item_ = lineEdit(QStringLiteral("itemName"), QStringLiteral("Item Name / Description"));
    // The shop's items complete the name; picking one fills its rate and GST.
    itemNames_ = new QStringListModel(this);
    completer_ = new QCompleter(itemNames_, this);
    completer_->setObjectName(QStringLiteral("itemCompleter"));
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    // Typed text matches anywhere in a name, not just at its start, so "pipe" also finds "Steel
    // pipe".
    completer_->setFilterMode(Qt::MatchContains);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    completer_->setMaxVisibleItems(8);
    item_->setCompleter(completer_);
    qty_ = lineEdit(QStringLiteral("itemQty"), QStringLiteral("Qty"));
    qty_->setText(QStringLiteral("1"));
    qty_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    rate_ = lineEdit(QStringLiteral("itemRate"), QStringLiteral("Rate per unit (₹)"));
    rate_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    addAffix(rate_, QStringLiteral("₹ "), true);
    gst_ = lineEdit(QStringLiteral("itemGst"), QStringLiteral("GST %"));
    // A starting value only. addLine() leaves this field alone, so the next line begins with the
    // GST rate of the previous one.
    gst_->setText(QStringLiteral("18"));
    gst_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    addAffix(gst_, QStringLiteral("%"), false);

    auto* lineForm = new QWidget;
    auto* lv = new QVBoxLayout(lineForm);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(10);
    auto* row1 = new QHBoxLayout;
    row1->setSpacing(10);
    row1->addWidget(labelled(QStringLiteral("Item Name / Description"), item_), 3);
    row1->addWidget(labelled(QStringLiteral("Qty"), qty_), 1);
    lv->addLayout(row1);
    auto* row2 = new QHBoxLayout;
    row2->setSpacing(10);
    row2->addWidget(labelled(QStringLiteral("Rate per unit (₹)"), rate_), 1);
    row2->addWidget(labelled(QStringLiteral("GST %"), gst_), 1);
    lv->addLayout(row2);
    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(6);
    for (double r : rateShortcuts()) {
        auto* chip = new QToolButton;
        // This text serves as field content, caption and object name: 18 becomes "18", "18%" and
        // "gstChip18". Writing it without decimals loses nothing as long as the shortcuts are
        // whole numbers.
        const QString whole = QString::number(r, 'f', 0);
        chip->setText((r == std::round(r) ? whole : QString::number(r, 'f', 2)) + QLatin1Char('%'));
        chip->setObjectName(QStringLiteral("gstChip") + whole);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setMinimumWidth(52);
        chip->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid palette(mid); border-radius: 14px; "
                                           "padding: 4px 10px; font-weight: 600; }"
                                           "QToolButton:checked { border-color: palette(highlight); }"));
        connect(chip, &QToolButton::clicked, this, [this, whole] {
            gst_->setText(whole);
            // Needed even though a text change refreshes the chips too. Clicking the chip of the
            // current rate unchecks it, and setting the same text again emits no change, so
            // without this call the chip would stay off while its rate is still in force.
            refreshChips();
        });
        chips_ << chip;
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    lv->addLayout(chipRow);
    add_ = new QPushButton(QStringLiteral("Add item to bill"));
    add_->setObjectName(QStringLiteral("addLineButton"));
    add_->setProperty("tjxVariant", QStringLiteral("tonal"));
    add_->setCursor(Qt::PointingHandCursor);
    lv->addWidget(add_);
    auto* lineCard = new SectionCard(QStringLiteral("Add Line Item"),
                                     QStringLiteral("Har item ka apna GST rate — bill usi hisaab se banta hai"), nullptr,
                                     lineForm);
    lineCard->setObjectName(QStringLiteral("lineCard"));

    // ---- lines and summary -------------------------------------------------------------------------
    auto* linesCard = new DashboardCard(nullptr, 12);
    linesCard->setObjectName(QStringLiteral("billLines"));
    linesColumn_ = linesCard->column();
    linesColumn_->setSpacing(4);
    linesCard_ = linesCard;

    auto* summaryBody = new QWidget;
    summaryColumn_ = new QVBoxLayout(summaryBody);
    summaryColumn_->setContentsMargins(0, 0, 0, 0);
    summaryColumn_->setSpacing(0);
    summary_ = new SectionCard(QStringLiteral("Bill Summary"), QStringLiteral("0 item(s) added"), nullptr, summaryBody);
    summary_->setObjectName(QStringLiteral("billSummary"));

    // ---- generate --------------------------------------------------------------------------------------
    generate_ = new QPushButton(QStringLiteral("📄  ") + generateText());
    generate_->setObjectName(QStringLiteral("generateButton"));
    generate_->setProperty("tjxVariant", QStringLiteral("primary"));
    generate_->setMinimumHeight(46);
    generate_->setCursor(Qt::PointingHandCursor);
    // The spinner and its label lie on top of the button as its child. They let the mouse through,
    // and refreshGenerate() swaps them with the button's own text.
    generatingBox_ = new QWidget(generate_);
    generatingBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* gh = new QHBoxLayout(generatingBox_);
    gh->setContentsMargins(0, 0, 0, 0);
    gh->setSpacing(10);
    gh->addStretch(1);
    spinner_ = new SpinnerRing(nullptr, 20);
    spinner_->setObjectName(QStringLiteral("generateSpinner"));
    gh->addWidget(spinner_);
    generatingLabel_ = new QLabel(generatingText());
    generatingLabel_->setObjectName(QStringLiteral("generatingLabel"));
    gh->addWidget(generatingLabel_);
    gh->addStretch(1);
    auto* gl = new QHBoxLayout(generate_);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(generatingBox_);
    generatingBox_->hide();

    // Two columns on wide windows (the form, and the bill with its summary
    // and the generate button); one column otherwise.
    auto* formColumn = new QWidget;
    formColumn->setObjectName(QStringLiteral("formColumn"));
    auto* fv = new QVBoxLayout(formColumn);
    fv->setContentsMargins(0, 0, 0, 0);
    fv->setSpacing(14);
    gstinWarning_ = new InlineAlert(noGstinText(), PillTone::Warning, InlineAlert::glyphFor(PillTone::Warning));
    gstinWarning_->setObjectName(QStringLiteral("noGstinWarning"));
    fv->addWidget(gstinWarning_);
    fv->addWidget(partyCard);
    fv->addWidget(lineCard);
    fv->addStretch(1);
    auto* billColumn = new QWidget;
    billColumn->setObjectName(QStringLiteral("billColumn"));
    auto* bv = new QVBoxLayout(billColumn);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(14);
    bv->addWidget(linesCard_);
    bv->addWidget(summary_);
    auto* generateRow = new QWidget;  // lined up with the cards (inside their shadow margins)
    auto* gr = new QHBoxLayout(generateRow);
    gr->setContentsMargins(3, 0, 3, 0);
    gr->addWidget(generate_);
    bv->addWidget(generateRow);
    bv->addStretch(1);
    auto* column = new QWidget;
    columns_ = new QBoxLayout(QBoxLayout::TopToBottom, column);
    columns_->setContentsMargins(0, 0, 0, 0);
    columns_->setSpacing(14);
    // Stretch factors 3 and 2 divide the width when the columns stand side by side: about 592 and
    // 394 of the 986 pixels left from 1000 after the spacing of 14, if the minimum sizes allow it.
    columns_->addWidget(formColumn, 3);
    columns_->addWidget(billColumn, 2);
    auto* body = new PageBody(column, embedded);
    body->setObjectName(QStringLiteral("formBody"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(body);

    // ---- behaviour -------------------------------------------------------------------------------------
    connect(add_, &QPushButton::clicked, this, [this] { addLine(); });
    // Enter in the item field takes its own path, since the text may be a barcode; Enter in the
    // other fields adds the line directly.
    connect(item_, &QLineEdit::returnPressed, this, [this] { enterItem(); });
    for (QLineEdit* e : {qty_, rate_, gst_})
        connect(e, &QLineEdit::returnPressed, this, [this] { addLine(); });
    connect(completer_, QOverload<const QString&>::of(&QCompleter::activated), this,
            [this](const QString& name) { pickItem(name); });
    // The tab is the context object, so the connection ends with it although the state lives on.
    connect(&ctx_.state, &AppState::changed, this, [this](Changes what) {
        if (what & (Change::Items | Change::Business)) refreshItemNames();
    });
    // The signal reports later changes; this call loads the items that are already there.
    refreshItemNames();
    connect(gst_, &QLineEdit::textChanged, this, [this] { refreshChips(); });
    connect(generate_, &QPushButton::clicked, this, [this] { generate(); });
    connect(pos_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0) return;  // a cleared choice keeps the previous value
        placeOfSupply_ = pos_->itemData(i).toString();
        rebuildLines();
    });

    // The first attachment to the state: the shop's own state is the
    // default place of supply (once per screen).
    if (!placeOfSupplyInitialised_) {
        // Without a business, or with one that has no state code, the value the member already
        // holds is kept.
        const auto& biz = ctx_.state.business();
        if (biz && !biz->stateCode.isEmpty()) placeOfSupply_ = biz->stateCode;
        placeOfSupplyInitialised_ = true;
    }
    setPlaceOfSupply(placeOfSupply_);
    refreshChips();
    refreshFromState();
}

void InvoiceFormTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

// The layout depends on the window's width, not the tab's own, so it is checked again on showing
// as well as on resizing.
void InvoiceFormTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    arrange();
}

void InvoiceFormTab::arrange() {
    const bool wide = AppLayout::isWide(AppLayout::windowWidth(this));
    columns_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// Selects a code from outside the combo box, such as the shop's own. An empty code changes
// nothing.
void InvoiceFormTab::setPlaceOfSupply(const QString& code) {
    if (code.isEmpty()) return;
    int i = pos_->findData(code);
    if (i < 0) {  // a code the table does not have (an old record): offered as it is
        pos_->addItem(code, code);
        i = pos_->count() - 1;
    }
    // Stored before the index changes, so the change handler and the rebuild it starts already
    // agree with the new code.
    placeOfSupply_ = code;
    pos_->setCurrentIndex(i);
    // The handler rebuilds only when the index really changes; this covers a code that was already
    // selected.
    rebuildLines();
}

// The fallback code applies only while no business is loaded. A business whose state code is empty
// gives the empty string.
QString InvoiceFormTab::businessStateCode() const {
    const auto& biz = ctx_.state.business();
    return biz ? biz->stateCode : QStringLiteral("27");
}

// Compares the place of supply with the shop's state; the answer chooses between CGST with SGST
// and IGST in the summary.
bool InvoiceFormTab::isIntraState() const { return invoicemath::isIntraState(placeOfSupply_, businessStateCode()); }

void InvoiceFormTab::refreshFromState() {
    const auto& business = ctx_.state.business();
    // The warning needs a loaded business whose GSTIN is missing or blank. While no business is
    // loaded it stays hidden.
    gstinWarning_->setVisible(business && business->gstin.value_or(QString()).trimmed().isEmpty());
    rebuildLines();
}

// Checks the fields and appends one line, or reports the reason and leaves the fields as they are
// for correction. Returns whether a line was added. Unreadable or empty fields get defaults first:
// with quantity and GST empty and a rate of 250, the line is 1 × 250 at 18%. A missing rate
// becomes 0 and is refused by the check for a positive rate.
bool InvoiceFormTab::addLine() {
    const QString name = item_->text().trimmed();
    const auto qtyParsed = parseNumber(qty_->text());
    const auto rateParsed = parseNumber(rate_->text());
    const auto gstParsed = parseNumber(gst_->text());
    // A field whose text reads as infinity or NaN ("inf", "nan", or a
    // number too large for a double, "1e400") is refused, not taken as
    // missing.
    auto nonFinite = [](const QLineEdit* e) {
        bool ok = false;
        // The ok flag is ignored on purpose: for "1e400" Qt reports failure but still returns
        // infinity, while plain words return 0 and so count as finite.
        return !std::isfinite(e->text().trimmed().toDouble(&ok));
    };
    const double qty = qtyParsed.value_or(1);
    const double rate = rateParsed.value_or(0);
    const double gst = gstParsed.value_or(18);
    auto refuse = [this](const QString& text) {
        if (notify_) notify_({text, PillTone::Danger, {}, {}, 4000});
        return false;
    };
    if (name.isEmpty() || !(rate > 0) || nonFinite(rate_) || nonFinite(qty_)) return refuse(refusedText());
    // Both ends are allowed, so 0 and 100 pass while -1 and 100.5 are refused.
    if (nonFinite(gst_) || gst < 0 || gst > 100) return refuse(gstRangeText());
    const double amount = qty * rate;
    // Quantity and rate are tested apart from their product, because a tiny factor can hide a huge
    // one: 0.001 times a rate at the limit is far below the limit. The finite test catches two
    // finite factors whose product overflows, such as 1e200 × 1e200.
    if (!std::isfinite(amount) || std::fabs(amount) >= kMaxAmount || std::fabs(qty) >= kMaxAmount ||
        rate >= kMaxAmount)
        return refuse(tooLargeText());

    // The line is made for the place of supply of this moment. A later change of state needs no
    // new lines, because rebuildLines() computes the totals with the current state and billOf()
    // passes on just name, quantity, rate and GST rate.
    lines_ << invoicemath::makeLine(name, qty, rate, gst, isIntraState(), ctx_.state.items());
    item_->clear();
    rate_->clear();
    qty_->setText(QStringLiteral("1"));
    rebuildLines();
    // Returns the cursor to the item field, ready for the next name or barcode.
    item_->setFocus();
    return true;
}

void InvoiceFormTab::refreshItemNames() {
    QStringList names;
    names.reserve(ctx_.state.items().size());
    for (const Item& i : ctx_.state.items()) names << i.name;
    // Items that share a name give one suggestion, at the place of the first.
    names.removeDuplicates();
    // Setting the list resets the completer's model, so this is skipped when a change to the
    // items, for example to a rate, leaves the names as they were.
    if (itemNames_->stringList() != names) itemNames_->setStringList(names);
}

// Compares with surrounding spaces removed on both sides and returns a copy of the first match.
// Empty input is refused up front, since it would otherwise match an item whose barcode is blank.
std::optional<Item> InvoiceFormTab::itemWithBarcode(const QList<Item>& items, const QString& code) {
    const QString c = code.trimmed();
    if (c.isEmpty()) return std::nullopt;
    for (const Item& i : items)
        if (i.barcode && i.barcode->trimmed() == c) return i;
    return std::nullopt;
}

// Fills the form from the first item whose name matches exactly, including upper and lower case.
// Returns false and leaves the fields untouched when there is none. The quantity is not changed in
// either case.
bool InvoiceFormTab::pickItem(const QString& name) {
    std::optional<Item> found;
    for (const Item& i : ctx_.state.items())
        if (i.name == name) {
            found = i;
            break;
        }
    if (!found) return false;
    item_->setText(found->name);
    // An item without a rate leaves the rate field as it is, so a rate typed beforehand survives.
    // The GST rate is replaced even when it is 0, as that is a valid rate.
    if (found->rate > 0) rate_->setText(ItemForm::numberText(found->rate));
    gst_->setText(ItemForm::numberText(found->gstRate));
    return true;
}

// A barcode scanner usually types its code and then sends Enter. If the text is a known barcode,
// the item's name, rate and GST replace it in the fields, and addLine() then reads them like typed
// input. Other text is added as an item name, with the rate and GST now in the form.
bool InvoiceFormTab::enterItem() {
    if (const auto scanned = itemWithBarcode(ctx_.state.items(), item_->text())) {
        // Typing the code may have opened the suggestions; they are closed before the field gets
        // the item's name.
        if (completer_->popup()) completer_->popup()->hide();
        pickItem(scanned->name);
    }
    return addLine();
}

void InvoiceFormTab::removeLine(int index) {
    if (index < 0 || index >= lines_.size()) return;
    lines_.removeAt(index);
    rebuildLines();
}

void InvoiceFormTab::refreshChips() {
    const auto parsed = parseNumber(gst_->text());
    // -1 stands for text that is no number and equals none of the shortcuts, so all chips go off.
    // The comparison is by value: "18.0" checks the 18% chip, and 7 checks none.
    const double value = parsed.value_or(-1);
    for (int i = 0; i < chips_.size(); ++i) chips_[i]->setChecked(value == rateShortcuts().at(i));
}

// Derives the button's whole look from generating_ and lines_, so it has to run after either of
// them changes. The caption is emptied while busy because the spinner box lies over the same area.
void InvoiceFormTab::refreshGenerate() {
    generate_->setEnabled(!generating_ && !lines_.isEmpty());
    generatingBox_->setVisible(generating_);
    generate_->setText(generating_ ? QString() : QStringLiteral("📄  ") + generateText());
    // Gives the box the button's size at once, without waiting for the layout to run.
    if (generating_) generatingBox_->resize(generate_->size());
}

// Reads the labels and values back from the widgets on display, in the form they are shown, rather
// than computing them again.
QList<std::pair<QString, QString>> InvoiceFormTab::summaryRows() const {
    QList<std::pair<QString, QString>> out;
    for (auto* row : summary_->findChildren<KeyValueRow*>()) out << std::make_pair(row->label(), row->value());
    return out;
}

// Throws away the rows and the summary and builds both again from lines_ and the place of supply.
// No running totals are kept, so nothing can drift apart after lines are added or removed.
void InvoiceFormTab::rebuildLines() {
    // The list of lines.
    while (QLayoutItem* it = linesColumn_->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            w->hide();
            w->setParent(nullptr);
            // Deletion waits for the event loop because the rebuild may have been started by the
            // remove button inside this very row; deleting it now would destroy the sender during
            // its own signal.
            w->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting that does not delete the widget, so
        // the two are released separately.
        delete it;
    }
    const ThemeColors& c = AppTheme::colors(this);
    for (int i = 0; i < lines_.size(); ++i) {
        const InvoiceLine& l = lines_.at(i);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("lineRow"));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(4, 4, 0, 4);
        h->setSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new ClampedLabel(l.itemName);
        name->setObjectName(QStringLiteral("lineName"));
        QFont nf = AppTheme::uiFont(10.5);
        nf.setWeight(QFont::DemiBold);
        name->setFont(nf);
        name->setMaxLines(1);
        texts->addWidget(name);
        const double rate = l.rate;
        // A whole rate is shown without decimals and others with two, so 250 asks for 0 places and
        // 99.5 for 2.
        auto* detail = new ClampedLabel(plainNumber(l.qty) + QStringLiteral(" × ₹") +
                                        money::grouped(rate, rate == std::round(rate) ? 0 : 2) +
                                        QStringLiteral(" · GST ") + money::whole(l.gstRate) +
                                        QLatin1Char('%'));
        detail->setObjectName(QStringLiteral("lineDetail"));
        detail->setFont(AppTheme::uiFont(9.5));
        detail->setColorRole(ClampedLabel::ColorRole::Secondary);
        detail->setMaxLines(1);
        texts->addWidget(detail);
        h->addLayout(texts, 1);
        auto* amount = new QLabel(money::inr(l.amount, 2));
        amount->setObjectName(QStringLiteral("lineAmount"));
        amount->setFont(AppTheme::money(11.5));
        h->addWidget(amount, 0, Qt::AlignVCenter);
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("removeLineButton"));
        remove->setText(QStringLiteral("✕"));
        remove->setToolTip(QStringLiteral("Remove item"));
        remove->setAccessibleName(QStringLiteral("Remove item"));
        remove->setCursor(Qt::PointingHandCursor);
        remove->setStyleSheet(QStringLiteral("QToolButton { color: %1; }").arg(c.danger.name()));
        // The position is captured by value and holds until the next rebuild, which replaces this
        // button too.
        connect(remove, &QToolButton::clicked, this, [this, i] { removeLine(i); });
        h->addWidget(remove, 0, Qt::AlignVCenter);
        linesColumn_->addWidget(row);
    }
    linesCard_->setVisible(!lines_.isEmpty());

    // The summary.
    while (QLayoutItem* it = summaryColumn_->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            w->hide();
            // Detaching matters beyond the display: summaryRows() searches the children of the
            // summary, and old rows still waiting for deletion would otherwise be listed next to
            // the new ones.
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete it;
    }
    const bool intra = isIntraState();
    const invoicemath::Totals t = invoicemath::computeTotals(lines_, intra);
    summary_->subtitleLabel()->setText(QString::number(lines_.size()) + QStringLiteral(" item(s) added"));
    summary_->subtitleLabel()->setVisible(true);
    summaryColumn_->addWidget(new KeyValueRow(QStringLiteral("Taxable value"), money::inr(t.taxableUnrounded, 2), true));
    // The tax rows appear only above a zero taxable value. A bill within the state then has five
    // rows (taxable value, CGST, SGST, GST amount, total), one to another state has four, and a
    // bill without taxable value has two.
    if (t.taxableUnrounded > 0) {
        if (intra) {
            summaryColumn_->addWidget(new KeyValueRow(QStringLiteral("CGST"), money::inr(t.cgst, 2), true));
            summaryColumn_->addWidget(new KeyValueRow(QStringLiteral("SGST"), money::inr(t.sgst, 2), true));
        } else {
            summaryColumn_->addWidget(new KeyValueRow(QStringLiteral("IGST"), money::inr(t.igst, 2), true));
        }
        summaryColumn_->addWidget(new KeyValueRow(QStringLiteral("GST amount"), money::inr(t.totalTax(), 2), true));
    }
    auto* grand = new KeyValueRow(QStringLiteral("Grand Total"), money::inr(t.total, 2), true, c.brand);
    grand->setObjectName(QStringLiteral("grandTotal"));
    QFont gf = grand->labelText()->font();
    gf.setBold(true);
    grand->labelText()->setFont(gf);
    summaryColumn_->addWidget(grand);
    summary_->setVisible(!lines_.isEmpty());
    // Comes with every rebuild because an empty list disables the generate button and the first
    // line enables it.
    refreshGenerate();
}

// Starts the work for the bill on display and returns at once. Does nothing while a bill is in
// progress, without a business or without lines.
void InvoiceFormTab::generate() {
    if (generating_) return;
    if (!ctx_.state.business() || lines_.isEmpty()) return;
    generating_ = true;
    refreshGenerate();
    // The bill as it stands now. The work runs on the next turn of the event
    // loop (so that the spinner shows) in the context of the application
    // state, which outlives the screen: a screen closed meanwhile still gets
    // its invoice saved and its document written.
    Bill bill{lines_, customerName_->text(), phone_->text(), gstin_->text(), placeOfSupply_};
    AppState* state = &ctx_.state;
    // Becomes null if the screen is destroyed before or during the work; runGeneration() tests it
    // before touching the form.
    QPointer<InvoiceFormTab> self(this);
    QTimer::singleShot(0, state, [state, bill, self] { runGeneration(*state, bill, self); });
}

// Converts the snapshot into the bill that the state issues. Gives no value without a business or
// without lines; generate() tested both, but the state may have changed before the event loop got
// here.
std::optional<tijorix::Bill> InvoiceFormTab::billOf(AppState& state, const Bill& bill) {
    if (!state.business() || bill.lines.isEmpty()) return std::nullopt;
    tijorix::Bill out;
    for (const InvoiceLine& l : bill.lines)
        out.lines << BillLine{l.itemName, l.qty, l.rate, l.gstRate};
    out.customerName = bill.customerName;
    const QString gstin = bill.gstin.trimmed();
    // A blank GSTIN or phone stays unset instead of being stored as an empty string. Surrounding
    // spaces are dropped, so "  " counts as blank.
    if (!gstin.isEmpty()) out.customerGstin = gstin;
    const QString phone = bill.phone.trimmed();
    if (!phone.isEmpty()) out.customerPhone = phone;
    out.status = QStringLiteral("PAID");
    out.placeOfSupply = bill.placeOfSupply;
    return out;
}

// Issues the invoice first and writes its document second, so a failure in the document cannot
// undo or repeat the saved invoice. The form may be gone, therefore the state comes in as an
// argument and the form is reached through the guarded pointer alone.
void InvoiceFormTab::runGeneration(AppState& state, const Bill& bill, QPointer<InvoiceFormTab> self) {
    const auto built = billOf(state, bill);
    if (!built) {
        if (self) {
            // Nothing was issued, so the button is released and the form keeps its content.
            self->generating_ = false;
            self->refreshGenerate();
        }
        return;
    }
    // Copied before the invoice is issued, so the document does not depend on a reference into a
    // state that is about to change.
    const Business business = *state.business();
    Invoice saved;
    InvoiceLines lines;
    try {
        // Number, invoice, lines, entry and balances: one operation.
        StoredInvoice issued = state.issueInvoice(*built);
        saved = issued.invoice;
        lines = issued.lines;
    } catch (const std::exception& e) {
        const QString message = ownerMessage(QStringLiteral("Invoice save nahi hua"), e);
        if (!self) return;
        // Nothing was saved: the bill stays as it is for another try.
        self->generating_ = false;
        self->refreshGenerate();
        if (self->notify_)
            self->notify_({message, PillTone::Danger, {}, {}, 8000});
        return;
    }
    if (!self) {  // closed meanwhile: the document is still written and shared
        try {
            ShareHelper::shareFile(InvoiceDocument(business, saved, lines).writeToDocuments(),
                                   InvoiceDocument::shareCaption(saved.invoiceNo));
        } catch (const DocumentError& e) {
            debugLog(QStringLiteral("Invoice PDF error: ") + e.message());
        }
        return;
    }
    // The invoice is stored: this bill is done, so a second press can never
    // save it again. What remains is its document.
    self->lines_.clear();
    self->customerName_->clear();
    self->phone_->clear();
    self->gstin_->clear();
    // generating_ is still set here, so the button keeps its spinner until exportDocument() has
    // finished. The place of supply is kept for the next bill.
    self->rebuildLines();
    self->exportDocument(business, saved, lines);
}

// Writes and shares the document of an invoice that is already stored. It is also the retry
// action, so it sets and clears generating_ itself and never issues an invoice; repeating it
// cannot create a second one.
void InvoiceFormTab::exportDocument(const Business& business, const Invoice& invoice, const InvoiceLines& lines) {
    generating_ = true;
    refreshGenerate();
    QString path;
    QString failure;
    try {
        path = InvoiceDocument(business, invoice, lines).writeToDocuments();
    } catch (const DocumentError& e) {
        failure = e.message();
        debugLog(QStringLiteral("Invoice PDF error: ") + failure);
    }
    // Cleared on success and failure alike, before any notice goes out, so the form is usable
    // again when the message appears.
    generating_ = false;
    refreshGenerate();
    if (!notify_) return;
    if (!failure.isEmpty()) {
        // The notice can outlive the form. The retry therefore holds a guarded pointer and its own
        // copies of business, invoice and lines, and does nothing once the form is gone.
        QPointer<InvoiceFormTab> self(this);
        notify_({QStringLiteral("Invoice #") + invoice.invoiceNo + QStringLiteral(" save ho gaya, par PDF nahi bana: ") +
                     failure,
                 PillTone::Danger, QStringLiteral("Retry PDF"),
                 [self, business, invoice, lines] {
                     if (self) self->exportDocument(business, invoice, lines);
                 },
                 12000});
        return;
    }
    QString shareError;
    // Sharing can fail after the file was written. That is reported as a warning with the file's
    // path, not as an error, because the document exists.
    const bool shared = ShareHelper::shareFile(path, InvoiceDocument::shareCaption(invoice.invoiceNo), &shareError);
    QPointer<InvoicesScreen> screen;
    // Climbs through all ancestors to find the screen that sends WhatsApp messages; with nested
    // ones the outermost wins. If there is none, or it is closed before the button is pressed, the
    // action does nothing.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* s = qobject_cast<InvoicesScreen*>(w)) screen = s;
    auto whatsApp = [screen, invoice] {
        if (screen) screen->sendWhatsApp(invoice);
    };
    if (shared)
        notify_({successText(invoice.invoiceNo), PillTone::Success, QStringLiteral("WhatsApp"), whatsApp, 6000});
    else
        notify_({successText(invoice.invoiceNo) + QStringLiteral(" PDF share nahi hua — file yahan hai: ") + path,
                 PillTone::Warning, QStringLiteral("WhatsApp"), whatsApp, 10000});
}

}  // namespace tijorix::ui
