/*
 * Takes a bill from a photo or a sample to one saved ledger entry. scan() obtains a path,
 * scanFile() hands it to ReceiptOcr, and the callback puts the outcome into showResult() and the
 * notice; sample lines go straight to the parser and then to the same showResult(). save() reads
 * the corrected fields back, commits a DraftEntry and clears the form. The flags busy_ and saving_
 * together with result_, image_ and notice_ are the whole display state, and refresh() turns them
 * into visible and enabled widgets, so a change to one of them shows up once refresh() has run.
 */
#include "ai/receipt_scan_screen.h"

#include "ai/draft_entry.h"
#include "app/app_context.h"
#include "components/clamped_label.h"
#include "components/feature_app_bar.h"
#include "components/inline_alert.h"
#include "components/page_body.h"
#include "components/section_card.h"
#include "components/spinner_ring.h"
#include "components/status_pill.h"
#include "foundation/money.h"
#include "foundation/owner_message.h"
#include "receipts/receipt_ocr.h"
#include "receipts/receipt_samples.h"
#include "settings/theme_provider.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace tijorix::ui {

namespace {

// Decodes a literal as UTF-8, for texts with signs such as ₹ and ✓ that Latin-1 cannot hold.
QString u(const char* text) { return QString::fromUtf8(text); }

// The picked photo, 180 pixels high across the whole width, cropped to fill.
class ReceiptImageView : public QWidget {
public:
    // The width follows the layout while the height is fixed, so a tall photo cannot push the form
    // below it out of reach.
    explicit ReceiptImageView(const QImage& image) : image_(image) {
        setFixedHeight(180);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setImage(const QImage& image) {
        image_ = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // A null image has no size to scale from. refresh() hides the view in that case as well.
        if (image_.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The clip must be set before the image is drawn, as the scaled photo usually reaches past
        // the widget and its rounded corners.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 12, 12);
        p.setClipPath(clip);
        // Expanding keeps the proportions and covers both sides. In a 400 x 180 view a 600 x 1200
        // photo becomes 400 x 800 and loses its lower part; a 1200 x 300 one becomes 720 x 180,
        // starts at x = -160 and loses 160 pixels on each side.
        const QSizeF scaled = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        // The top of a bill (the shop's name) stays in view.
        const QRectF target((width() - scaled.width()) / 2.0, 0, scaled.width(), scaled.height());
        p.drawImage(target, image_);
    }

private:
    QImage image_;
};

// Builds a button without a parent; the layout it is added to later gives it one. The look is
// chosen through the tjxVariant property, which has to be set before the button is first styled or
// be followed by a repolish, as setEntryType() does.
QPushButton* actionButton(const QString& text, const char* name, const char* variant) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setProperty("tjxVariant", QString::fromLatin1(variant));
    b->setCursor(Qt::PointingHandCursor);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

// A checkable button that starts as tonal. Exclusive choice is not handled here but by the
// QButtonGroup the chips are put in.
QPushButton* chip(const QString& text, const char* name) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty("tjxVariant", QStringLiteral("tonal"));
    return b;
}

// Puts the widgets side by side in a new container. The layout reparents them to it, so they live
// as long as the returned widget, which the caller has to place in a layout of its own.
QWidget* row(std::initializer_list<QWidget*> widgets, int spacing = 10) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(spacing);
    for (QWidget* x : widgets) h->addWidget(x);
    return w;
}

// One decimal, Indian grouping: "Tax: ₹24.6".
QString oneDecimal(double v) { return money::inr(v, 1); }

// Empties a layout so it can be filled again. takeAt(0) hands over the item, which is deleted at
// once, while its widget goes through deleteLater() in case one of its events is still being
// handled. Widgets inside a nested layout would not be freed, which is why each item line is
// wrapped in a widget of its own.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
}

}  // namespace

QString ReceiptScanScreen::amountText(double total) {
    // Written as a negated comparison so that NaN ends here too, along with zero and negative
    // totals.
    if (!(total > 0)) return {};
    const double paise = money::roundPaise(total);
    // Less than half a paisa away from a full rupee counts as whole. 1250 is shown without
    // decimals, while 1250.5 lies 0.5 away from the nearest rupee and gets two.
    const bool whole = std::fabs(paise - std::round(paise)) < 0.005;
    return money::grouped(paise, whole ? 0 : 2);
}

// Undoes what amountText() and the owner's typing put in: "₹ 1,250.50" loses the sign, then the
// comma, then the blank left in front, and reads as 1250.5. A negative number passes through as it
// is, so the caller has to check the sign.
double ReceiptScanScreen::readAmount(const QString& text) {
    QString t = text.trimmed();
    t.remove(u("₹"));
    t.remove(QLatin1Char(','));
    t = t.trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// The colour is looked up at each paint, so the plain update() connected to the theme change is
// enough to recolour the page.
void ReceiptScanScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

// Builds the widgets from top to bottom, then lays them out. The closing refresh() touches nearly
// all of them, so each one has to exist before it runs.
ReceiptScanScreen::ReceiptScanScreen(AppContext& ctx, bool closesAfterSave, QWidget* parent)
    : QWidget(parent), ctx_(ctx), closesAfterSave_(closesAfterSave) {
    setObjectName(QStringLiteral("ReceiptScanScreen"));
    // On the desktop both sources are a file: the camera's photos are files
    // on the disk too.
    picker_ = [this](Source source) -> std::optional<QString> {
        const QString caption = source == Source::camera ? QStringLiteral("Camera ki photo chunein")
                                                         : QStringLiteral("Bill ki photo chunein");
        const QString file = QFileDialog::getOpenFileName(
            this, caption, {}, QStringLiteral("Photos (*.jpg *.jpeg *.png *.webp *.bmp *.tif *.tiff);;All files (*)"));
        // The dialog reports a cancel as an empty path; it is turned into "none" here so that
        // scan() has a single cancel case to test.
        if (file.isEmpty()) return std::nullopt;
        return file;
    };

    // 1. What this screen can do here.
    auto* info = new InlineAlert(
        QStringLiteral("Windows Desktop Mode: AI OCR & Multi-Pass Parser\n"
                       "On-device camera scanning is mobile-only. On Windows, pick an image to use Groq Cloud Vision, "
                       "or test with quick sample bills below.\n"
                       "Bina Groq key ke photo offline OCR (Tesseract) se padhi jaati hai."),
        PillTone::Info, QStringLiteral("i"));
    info->setObjectName(QStringLiteral("receiptInfo"));

    // 2. The scan buttons and the sample bills.
    camera_ = actionButton(QStringLiteral("Camera se Scan"), "receiptCamera", "primary");
    gallery_ = actionButton(QStringLiteral("Gallery / File"), "receiptGallery", "tonal");
    sampleKirana_ = actionButton(QStringLiteral("Test Sample Kirana Bill"), "receiptSampleKirana", "text");
    sampleWholesale_ = actionButton(QStringLiteral("Test Wholesale GST Bill"), "receiptSampleWholesale", "text");
    connect(camera_, &QPushButton::clicked, this, [this] { scan(Source::camera); });
    connect(gallery_, &QPushButton::clicked, this, [this] { scan(Source::gallery); });
    connect(sampleKirana_, &QPushButton::clicked, this, [this] { loadSampleBill(receiptsamples::kiranaBill()); });
    connect(sampleWholesale_, &QPushButton::clicked, this,
            [this] { loadSampleBill(receiptsamples::wholesaleBill()); });

    // 3. While a photo is read.
    busyCard_ = new SectionCard(QStringLiteral("AI Vision Engine scanning receipt..."),
                                QStringLiteral("Catching Grand Total, GSTIN, Inv No, Date & Line Items"),
                                new SpinnerRing(nullptr, 26), nullptr);
    busyCard_->setObjectName(QStringLiteral("receiptBusy"));

    // 4. The notice.
    noticeBox_ = new InlineAlert({}, PillTone::Warning, QStringLiteral("i"));
    noticeBox_->setObjectName(QStringLiteral("receiptNotice"));

    // 5. The photo.
    imageView_ = new ReceiptImageView({});
    imageView_->setObjectName(QStringLiteral("receiptImage"));

    // 6. What was found.
    auto* highlights = new QWidget;
    auto* hv = new QVBoxLayout(highlights);
    hv->setContentsMargins(0, 0, 0, 0);
    hv->setSpacing(8);
    auto* badgeBox = new QWidget;
    badges_ = new QGridLayout(badgeBox);
    badges_->setContentsMargins(0, 0, 0, 0);
    badges_->setSpacing(6);
    hv->addWidget(badgeBox);
    itemsTitle_ = ClampedLabel::styled({}, 1, 0.95, QFont::DemiBold);
    itemsTitle_->setObjectName(QStringLiteral("receiptItemsTitle"));
    hv->addWidget(itemsTitle_);
    auto* itemsBox = new QWidget;
    itemRows_ = new QVBoxLayout(itemsBox);
    itemRows_->setContentsMargins(0, 0, 0, 0);
    itemRows_->setSpacing(4);
    hv->addWidget(itemsBox);
    auto* verified = new StatusPill(QStringLiteral("Multi-pass OCR Verified"), PillTone::Success, u("✓"));
    highlightsCard_ = new SectionCard(QStringLiteral("Detected Bill Highlights"), QString(), verified, highlights);
    highlightsCard_->setObjectName(QStringLiteral("receiptHighlights"));

    // 7. Verify and save.
    amount_ = new QLineEdit;
    amount_->setObjectName(QStringLiteral("receiptAmount"));
    // This is a hint for on-screen keyboards and does not stop other characters from being typed
    // or pasted; readAmount() deals with those.
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amount_->setPlaceholderText(QStringLiteral("0"));
    auto* rupee = ClampedLabel::styled(u("₹ "), 1, 1.0, QFont::DemiBold);
    auto* amountRow = new QWidget;
    auto* ar = new QHBoxLayout(amountRow);
    ar->setContentsMargins(0, 0, 0, 0);
    ar->setSpacing(4);
    ar->addWidget(rupee);
    ar->addWidget(amount_, 1);
    vendor_ = new QLineEdit;
    vendor_->setObjectName(QStringLiteral("receiptVendor"));
    expenseChip_ = chip(QStringLiteral("Expense (Kharch)"), "receiptExpense");
    purchaseChip_ = chip(QStringLiteral("Purchase (Maal)"), "receiptPurchase");
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(expenseChip_);
    group->addButton(purchaseChip_);
    // clicked comes from a press and not from setChecked(), so setEntryType() can set the chips
    // itself without calling back into this handler.
    connect(expenseChip_, &QPushButton::clicked, this, [this] { setEntryType(EntryType::expense); });
    connect(purchaseChip_, &QPushButton::clicked, this, [this] { setEntryType(EntryType::purchase); });
    saveButton_ = actionButton(QStringLiteral("Ledger Mein Save Karein"), "receiptSave", "primary");
    connect(saveButton_, &QPushButton::clicked, this, &ReceiptScanScreen::save);
    // Enter in a field reaches save() even while the save button is disabled, so the guard at the
    // top of save() has to cover the same cases as the button.
    connect(amount_, &QLineEdit::returnPressed, this, &ReceiptScanScreen::save);
    connect(vendor_, &QLineEdit::returnPressed, this, &ReceiptScanScreen::save);
    rawToggle_ = new QToolButton;
    rawToggle_->setObjectName(QStringLiteral("receiptRawToggle"));
    rawToggle_->setText(QStringLiteral("Raw Scanned Text"));
    rawToggle_->setCheckable(true);
    rawToggle_->setArrowType(Qt::RightArrow);
    rawToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    rawToggle_->setAutoRaise(true);
    rawText_ = new QPlainTextEdit;
    rawText_->setObjectName(QStringLiteral("receiptRawText"));
    rawText_->setReadOnly(true);
    // Read-only text can still be marked with mouse or keyboard, so that it can be copied.
    rawText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    rawText_->setMinimumHeight(140);
    rawText_->setVisible(false);
    connect(rawToggle_, &QToolButton::toggled, this, [this](bool open) {
        rawToggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        rawText_->setVisible(open);
    });
    auto* form = new QWidget;
    auto* fv = new QVBoxLayout(form);
    fv->setContentsMargins(0, 0, 0, 0);
    fv->setSpacing(8);
    fv->addWidget(ClampedLabel::styled(u("Total Bill Amount (₹) *"), 1, 0.9, QFont::DemiBold, true));
    fv->addWidget(amountRow);
    fv->addWidget(ClampedLabel::styled(QStringLiteral("Vendor / Description *"), 1, 0.9, QFont::DemiBold, true));
    fv->addWidget(vendor_);
    auto* chips = row({expenseChip_, purchaseChip_}, 8);
    // row() builds its container with a QHBoxLayout, so the cast holds. The stretch takes the
    // spare width and keeps the chips together on the left.
    qobject_cast<QHBoxLayout*>(chips->layout())->addStretch(1);
    fv->addWidget(chips);
    fv->addWidget(saveButton_);
    fv->addWidget(rawToggle_, 0, Qt::AlignLeft);
    fv->addWidget(rawText_);
    verifyCard_ = new SectionCard(QStringLiteral("Verify & Save to Ledger"), QString(), nullptr, form);
    // Needs both chips to exist. It brings their checked state and colour in line with the
    // starting value of entryType_.
    setEntryType(EntryType::expense);
    verifyCard_->setObjectName(QStringLiteral("receiptVerify"));

    auto* body = new QWidget;
    auto* bv = new QVBoxLayout(body);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(12);
    bv->addWidget(info);
    bv->addWidget(row({camera_, gallery_}));
    bv->addWidget(row({sampleKirana_, sampleWholesale_}));
    bv->addWidget(busyCard_);
    bv->addWidget(noticeBox_);
    bv->addWidget(imageView_);
    bv->addWidget(highlightsCard_);
    bv->addWidget(verifyCard_);
    bv->addStretch(1);

    auto* appBar = new FeatureAppBar(title(), subtitle());
    connect(appBar, &FeatureAppBar::backRequested, this, &ReceiptScanScreen::backRequested);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(appBar);
    page->addWidget(new PageBody(body, false), 1);
    connect(&ctx.theme, &ThemeProvider::changed, this, [this] { update(); });
    refresh();
}

ReceiptScanScreen::~ReceiptScanScreen() = default;

QString ReceiptScanScreen::noticeText() const { return notice_; }

// Folds the ledger's entry types into the two this screen offers: whatever is not a purchase
// becomes an expense.
void ReceiptScanScreen::setEntryType(EntryType type) {
    entryType_ = type == EntryType::purchase ? EntryType::purchase : EntryType::expense;
    // The chosen chip is filled, the other stays tonal.
    for (QPushButton* c : {expenseChip_, purchaseChip_}) {
        // True when the chip and the type agree. For a purchase the expense chip gives true ==
        // false, so it is off, and the purchase chip gives false == false, so it is on.
        const bool chosen = (c == expenseChip_) == (entryType_ == EntryType::expense);
        c->setChecked(chosen);
        c->setProperty("tjxVariant", chosen ? QStringLiteral("primary") : QStringLiteral("tonal"));
        // A style sheet does not look at a changed property by itself; removing and applying the
        // style again makes the new tjxVariant take effect.
        c->style()->unpolish(c);
        c->style()->polish(c);
    }
}

void ReceiptScanScreen::setBusy(bool busy) {
    busy_ = busy;
    refresh();
}

// Without the second argument a notice is a warning, so clearing or replacing one also drops an
// earlier success tone.
void ReceiptScanScreen::setNotice(const QString& text, bool success) {
    notice_ = text;
    noticeSuccess_ = success;
    refresh();
}

void ReceiptScanScreen::scan(Source source) {
    if (busy_ || saving_) return;
    // Set before the picker opens. The file dialog runs its own event loop, and the flag keeps a
    // second scan, a sample or a save from starting meanwhile.
    setBusy(true);
    setNotice({});
    const std::optional<QString> file = picker_ ? picker_(source) : std::nullopt;
    // A cancel, or a missing picker, only gives the screen back; the bill and photo shown before
    // stay as they were.
    if (!file) {
        setBusy(false);
        return;
    }
    scanFile(*file);
}

void ReceiptScanScreen::scanFile(const QString& file) {
    // When scan() calls, busy_ is already set and the notice cleared. A direct call finds busy_
    // unset and does both here, unless a save is running.
    if (!busy_) {
        if (saving_) return;
        setBusy(true);
        setNotice({});
    }
    // The photo is decoded and read on a worker; the answer comes back here
    // on the GUI thread, and not at all once this screen is gone.
    ReceiptOcr::scan(file, this, [self = QPointer<ReceiptScanScreen>(this)](const ReceiptScan& s) {
        if (!self) return;
        if (!s.preview.isNull()) self->image_ = s.preview;
        if (s.result) {
            self->showResult(*s.result);
            // A bill read without a total is still shown, with a note asking for the amount. If
            // the scan brought a note of its own, that one comes first and the two are joined by a
            // blank.
            QString notice = s.result->total > 0 ? QString() : zeroTotalNote();
            if (!s.note.isEmpty()) notice = notice.isEmpty() ? s.note : s.note + QLatin1Char(' ') + notice;
            // The members are set directly instead of through setNotice(), because setBusy(false)
            // below refreshes once for result, photo and notice together.
            self->notice_ = notice;
            self->noticeSuccess_ = false;
        } else {
            // A failed read leaves result_ and the form alone, so a bill shown earlier can still
            // be saved.
            self->notice_ = QStringLiteral("OCR Scan error: ") + s.error;
            self->noticeSuccess_ = false;
        }
        self->setBusy(false);
        // Sent after busy_ is cleared, so a listener finds the screen ready for the next action.
        Q_EMIT self->scanFinished();
    });
}

// Runs the parser on ready-made lines, without a worker: the result is on screen when this
// returns. The flag and the final signal match those of a photo scan, so listeners need not tell
// the two apart.
void ReceiptScanScreen::loadSampleBill(const QStringList& lines) {
    if (busy_ || saving_) return;
    setBusy(true);
    notice_.clear();
    // A sample has no photo, and the one from an earlier scan would not belong to it.
    image_ = QImage();
    // An exception from the parser ends as a notice, so the setBusy(false) below is still reached
    // and the buttons come back.
    try {
        showResult(ReceiptOcr::parseLines(lines));
    } catch (const std::exception& e) {
        notice_ = QStringLiteral("Sample parse error: ") + QString::fromUtf8(e.what());
    }
    setBusy(false);
    Q_EMIT scanFinished();
}

// Overwrites the fields, including earlier corrections by the owner, but keeps the chosen entry
// type. It does not refresh: the cards appear when the caller ends with setBusy(false). With a
// total of 0 the amount field is left empty.
void ReceiptScanScreen::showResult(const ReceiptResult& r) {
    result_ = r;
    amount_->setText(amountText(r.total));
    vendor_->setText(r.storeName);
    rawText_->setPlainText(r.rawText);
    rebuildHighlights();
}

void ReceiptScanScreen::save() {
    // One press, one write: a second press (or Enter and a click) while this
    // one runs, or after the bill was saved, does nothing.
    if (saving_ || busy_ || !result_) return;
    // The field counts and not the scanned total, since the owner may have corrected it.
    const double amount = readAmount(amount_->text());
    // Covers unreadable text, which comes back as 0, and negative amounts. result_ is kept, so the
    // owner can correct the field and press again.
    if (!(amount > 0)) {
        setNotice(invalidAmountNote());
        return;
    }
    // Raised before the write, so that a call arriving while commitEntry() runs is turned away at
    // the guard above.
    saving_ = true;
    refresh();

    DraftEntry draft;
    draft.type = entryType_;
    draft.amount = amount;
    const QString vendor = vendor_->text().trimmed();
    // The vendor serves as the entry's item text; a blank field gets a fixed one, so the item is
    // not left empty.
    draft.item = vendor.isEmpty() ? QStringLiteral("Receipt Expense") : vendor;
    draft.category = QStringLiteral("Bill/Receipt");
    draft.quantity = 1;
    draft.rate = 0;
    draft.unit = QStringLiteral("pkt");
    draft.party = std::nullopt;

    // The write or a listener of the signals below may delete this screen, so the pointer is
    // tested after each of them before a member is touched.
    QPointer<ReceiptScanScreen> self(this);
    try {
        ctx_.state.commitEntry(draft, std::nullopt);
    } catch (const std::exception& e) {
        if (!self) return;
        // Nothing was written: the bill stays on screen to try again.
        saving_ = false;
        setNotice(ownerMessage(QStringLiteral("Receipt save nahi ho paya"), e));
        return;
    }
    if (!self) return;
    // The draft is spent: it cannot be committed again.
    saving_ = false;
    // Clearing comes before the signal: a listener that calls save() again finds no result and
    // writes nothing.
    clearAll();
    Q_EMIT saved(savedNote());
    if (!self) return;
    // A screen opened on top of another leaves the confirmation to whoever received saved(), and
    // asks to be closed.
    if (closesAfterSave_) {
        Q_EMIT closeRequested();
        return;
    }
    // Has to follow clearAll(), which empties the notice.
    setNotice(savedNote(), true);
}

// Returns to the state before a scan, except for the entry type, which stays chosen for the next
// bill. The final refresh() hides photo and cards.
void ReceiptScanScreen::clearAll() {
    result_.reset();
    image_ = QImage();
    notice_.clear();
    amount_->clear();
    vendor_->clear();
    rawText_->clear();
    rebuildHighlights();
    refresh();
}

// Builds the badges in a fixed order and skips what was not read; a tax or subtotal of 0 counts as
// not read. A bill with just a number and a tax of 24.6 gives two badges, "Inv: ..." and "Tax:
// ₹24.6".
QStringList ReceiptScanScreen::badgeTexts() const {
    QStringList out;
    if (!result_) return out;
    const ReceiptResult& r = *result_;
    if (r.gstin) out << QStringLiteral("GSTIN: ") + *r.gstin;
    if (r.billNumber) out << QStringLiteral("Inv: ") + *r.billNumber;
    if (r.date) out << QStringLiteral("Date: ") + *r.date;
    if (r.taxTotal && *r.taxTotal > 0) out << QStringLiteral("Tax: ") + oneDecimal(*r.taxTotal);
    if (r.subtotal && *r.subtotal > 0) out << QStringLiteral("Subtotal: ") + oneDecimal(*r.subtotal);
    return out;
}

// Throws the old badges and item lines away and builds them anew from result_. Without a result it
// just clears, which clearAll() relies on.
void ReceiptScanScreen::rebuildHighlights() {
    clearLayout(badges_);
    clearLayout(itemRows_);
    const QStringList badges = badgeTexts();
    for (int i = 0; i < badges.size(); ++i) {
        // The tone goes by position: with all five badges present, GSTIN, number and date get the
        // info tone and the two money badges the primary one.
        auto* pill = new StatusPill(badges.at(i), i < 3 ? PillTone::Info : PillTone::Primary);
        pill->setObjectName(QStringLiteral("receiptBadge"));
        // Two badges to a row: the fourth, i = 3, lands in row 1, column 1.
        badges_->addWidget(pill, i / 2, i % 2, Qt::AlignLeft);
    }
    const bool hasItems = result_ && !result_->items.isEmpty();
    itemsTitle_->setVisible(hasItems);
    if (hasItems) {
        itemsTitle_->setText(QStringLiteral("Detected Line Items (") + QString::number(result_->items.size()) +
                             QLatin1Char(')'));
        for (const ReceiptLineItem& item : result_->items) {
            auto* name = ClampedLabel::styled(item.name, 1, 0.95);
            name->setObjectName(QStringLiteral("receiptItemName"));
            // A quantity of 1 or less gets no prefix; 3 pieces with an amount of 60 read "3x ₹60".
            const QString qty = item.quantity > 1 ? money::whole(item.quantity) + QStringLiteral("x ") : QString();
            auto* value = ClampedLabel::styled(qty + money::inr(item.amount, 0), 1, 0.95, QFont::DemiBold);
            value->setObjectName(QStringLiteral("receiptItemAmount"));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The amount keeps the width it asks for and the name gets the rest, so a long name
            // gives way before the amount does.
            value->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            auto* line = new QWidget;
            auto* h = new QHBoxLayout(line);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(8);
            h->addWidget(name, 1);
            h->addWidget(value);
            itemRows_->addWidget(line);
        }
    }
}

// The one place where state becomes visible. It derives everything afresh from the members, so
// calling it again without a change does no harm.
void ReceiptScanScreen::refresh() {
    for (QPushButton* b : {camera_, gallery_, sampleKirana_, sampleWholesale_}) b->setEnabled(!busy_ && !saving_);
    busyCard_->setVisible(busy_);
    noticeBox_->setVisible(!notice_.isEmpty());
    noticeBox_->setText(notice_);
    noticeBox_->setTone(noticeSuccess_ ? PillTone::Success : PillTone::Warning);
    static_cast<ReceiptImageView*>(imageView_)->setImage(image_);
    imageView_->setVisible(!image_.isNull());
    highlightsCard_->setVisible(result_.has_value());
    verifyCard_->setVisible(result_.has_value());
    // Repeats the conditions at the top of save(); a change to one belongs in the other too.
    saveButton_->setEnabled(result_.has_value() && !saving_ && !busy_);
}

}  // namespace tijorix::ui
