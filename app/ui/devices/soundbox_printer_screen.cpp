/*
 * Builds one page with three cards (spoken payment announcements, receipt printing, captured UPI
 * payments) and connects their controls to the services reached through the app context. Controls
 * call the public action methods, which change a field, pass the choice to a service where one
 * keeps it, and then call a refresh method that redraws the widgets from the fields. Printing
 * tries the selected printer first and falls back to sharing the receipt as text. The constructor
 * makes every widget before the first refresh, because refreshSound() also writes to a button on
 * the third card. Outcomes are reported through one shared notice line that hides itself after a
 * while.
 */
#include "devices/soundbox_printer_screen.h"

#include "app/app_context.h"
#include "services/app_services.h"
#include "components/clamped_label.h"
#include "components/layout_util.h"
#include "components/feature_app_bar.h"
#include "components/inline_alert.h"
#include "components/responsive_body.h"
#include "components/section_card.h"
#include "components/spinner_ring.h"
#include "components/status_pill.h"
#include "components/toggle_switch.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/share_service.h"
#include "devices/receipt_preview_dialog.h"
#include "devices/soundbox_service.h"
#include "payments/upi_listener_service.h"
#include "state/app_state.h"
#include "settings/theme_provider.h"
#include "theme/app_theme.h"
#include "foundation/money.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

ClampedLabel* textLabel(const QString& text, qreal scale = 1.0, bool bold = false, bool muted = false) {
    return ClampedLabel::styled(text, 3, scale, bold ? QFont::DemiBold : QFont::Normal, muted);
}

QWidget* column(const QList<QWidget*>& children, int spacing = 10) { return columnOf(children, spacing); }

// Formats a whole rupee amount for button texts and notices. The 0 asks for no decimals, so 500
// reads as in the "₹500" example of the header.
QString rupees(int amount) { return money::inr(amount, 0); }

// A button with a spinner that shows while it is busy.
QWidget* withSpinner(QPushButton* button, SpinnerRing* spinner) {
    // The wrapper has no parent yet; the layout it is added to adopts it. Adding the spinner and
    // the button to the inner layout makes them children of the wrapper, so they are deleted with
    // it. The spinner starts hidden, and the scan and print code shows it through its own pointer.
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    h->addWidget(spinner, 0, Qt::AlignVCenter);
    h->addWidget(button, 1);
    spinner->setVisible(false);
    return w;
}

}  // namespace

// The list is built on the first call and then kept for the life of the program, so the returned
// reference stays valid. Its order is the order of the combo box, and the first entry, Hindi, is
// what refreshSound() shows for an unknown code; keep it first.
const QList<SoundboxPrinterScreen::Language>& SoundboxPrinterScreen::languages() {
    static const QList<Language> list{
        {QStringLiteral("hi"), QStringLiteral("Hindi (हिन्दी)"), QStringLiteral("🇮🇳")},
        {QStringLiteral("en"), QStringLiteral("English (Indian)"), QStringLiteral("🌐")},
        {QStringLiteral("mr"), QStringLiteral("Marathi (मराठी)"), QStringLiteral("🚩")},
        {QStringLiteral("gu"), QStringLiteral("Gujarati (ગુજરાતી)"), QStringLiteral("🌾")},
        {QStringLiteral("ta"), QStringLiteral("Tamil (தமிழ்)"), QStringLiteral("🏛️")},
        {QStringLiteral("te"), QStringLiteral("Telugu (తెలుగు)"), QStringLiteral("☀️")},
        {QStringLiteral("bn"), QStringLiteral("Bengali (বাংলা)"), QStringLiteral("🌊")},
        {QStringLiteral("kn"), QStringLiteral("Kannada (ಕನ್ನಡ)"), QStringLiteral("🐘")},
        {QStringLiteral("ml"), QStringLiteral("Malayalam (മലയാളം)"), QStringLiteral("🌴")},
        {QStringLiteral("or"), QStringLiteral("Odia (ଓଡ଼ିଆ)"), QStringLiteral("🛕")},
    };
    return list;
}

// Returns a copy, so the caller's invoice does not change when the state does. The sample's
// figures add up and must be changed together: 550 + 13.75 CGST + 13.75 SGST = 577.50, which is 5%
// tax split into two halves, with no IGST.
Invoice SoundboxPrinterScreen::sampleInvoice(const AppState& state) {
    if (!state.invoices().isEmpty()) return state.invoices().first();  // newest first
    Invoice inv;
    inv.id = QStringLiteral("inv_demo");
    inv.invoiceNo = QStringLiteral("INV-2026-001");
    inv.customerName = QStringLiteral("Ramesh Kumar");
    // The sample is dated at the moment of the call, so two calls can give different times. The
    // platform clock is used instead of the system's directly, in step with the rest of the
    // platform layer.
    inv.invoiceDate = Platform::clock().now();
    inv.subtotal = 550;
    inv.cgst = 13.75;
    inv.sgst = 13.75;
    inv.igst = 0;
    inv.total = 577.5;
    inv.status = QStringLiteral("PAID");
    inv.invoiceType = QStringLiteral("TAX_INVOICE");
    return inv;
}

// Copies the current business if there is one. The placeholder lets a receipt be formatted,
// previewed and printed before any business has been set up.
Business SoundboxPrinterScreen::sampleBusiness(const AppState& state) {
    if (state.business()) return *state.business();
    Business b;
    b.id = QStringLiteral("1");
    b.ownerId = QStringLiteral("1");
    b.name = QStringLiteral("Meri Dukaan");
    b.stateCode = QStringLiteral("27");
    b.sector = BusinessSector::retail;
    return b;
}

// Paints the page background in the theme's colour. The colour is looked up on each paint, so a
// theme change needs no more than the update() connected in the constructor.
void SoundboxPrinterScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

SoundboxPrinterScreen::SoundboxPrinterScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("SoundboxPrinterScreen"));

    // ---- 1. soundbox ----------------------------------------------------------------------
    soundSwitch_ = new ToggleSwitch;
    soundSwitch_->setObjectName(QStringLiteral("soundboxSwitch"));
    soundSwitch_->setAccessibleName(QStringLiteral("Smart Soundbox Audio Engine"));
    // clicked is emitted for the user's action but not for setChecked(), so refreshSound() can set
    // the switch without calling setSoundboxOn() again.
    connect(soundSwitch_, &QAbstractButton::clicked, this, &SoundboxPrinterScreen::setSoundboxOn);

    languageBox_ = new QComboBox;
    languageBox_->setObjectName(QStringLiteral("soundboxLanguage"));
    // The language code is stored as item data beside the visible text. The activated handler
    // below and findData() in refreshSound() both work with the code, so the texts can change
    // freely.
    for (const Language& l : languages()) languageBox_->addItem(l.symbol + QStringLiteral("  ") + l.name, l.code);
    languageBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // activated is emitted when the user picks an entry, not on setCurrentIndex(). Showing Hindi
    // for an unknown stored code therefore does not overwrite that code in the service.
    connect(languageBox_, &QComboBox::activated, this,
            [this](int index) { setLanguage(languageBox_->itemData(index).toString()); });
    auto* languageRow = new QWidget;
    auto* lh = new QHBoxLayout(languageRow);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->setSpacing(10);
    lh->addWidget(textLabel(QStringLiteral("Voice Dialect / भाषा:"), 1.0, true));
    lh->addWidget(languageBox_, 1);

    // Created without text: refreshSound() writes the caption, since it contains the chosen
    // amount. The amount button and the simulate button get theirs the same way.
    testButton_ = new QPushButton;
    testButton_->setObjectName(QStringLiteral("testAnnouncement"));
    testButton_->setProperty("tjxVariant", QStringLiteral("primary"));
    testButton_->setCursor(Qt::PointingHandCursor);
    testButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(testButton_, &QPushButton::clicked, this, &SoundboxPrinterScreen::testAnnouncement);
    amountButton_ = new QToolButton;
    amountButton_->setObjectName(QStringLiteral("testAmount"));
    // The button has no action of its own; pressing it opens the menu of amounts at once.
    amountButton_->setPopupMode(QToolButton::InstantPopup);
    amountButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    amountButton_->setCursor(Qt::PointingHandCursor);
    amountButton_->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid palette(mid); border-radius: 8px; "
                                                "padding: 6px 12px; } QToolButton::menu-indicator { image: none; }"));
    // setMenu() does not take ownership, so the button is passed as parent to have the menu
    // deleted with it.
    auto* amountMenu = new QMenu(amountButton_);
    // The amount is captured by value because the loop variable is gone by the time an entry is
    // chosen.
    for (int a : testAmounts()) amountMenu->addAction(rupees(a), this, [this, a] { setTestAmount(a); });
    amountButton_->setMenu(amountMenu);
    auto* testRow = new QWidget;
    auto* th = new QHBoxLayout(testRow);
    th->setContentsMargins(0, 0, 0, 0);
    th->setSpacing(10);
    th->addWidget(testButton_, 1);
    th->addWidget(amountButton_);

    auto* soundCard = new SectionCard(QStringLiteral("Smart Soundbox Audio Engine"),
                                      QStringLiteral("Instant voice announcement on sales & payments"), soundSwitch_,
                                      column({languageRow, testRow}, 12));

    // ---- 2. printer --------------------------------------------------------------------------
    scanButton_ = new QPushButton(QStringLiteral("Scan Paired Printers"));
    scanButton_->setObjectName(QStringLiteral("scanPrinters"));
    scanButton_->setProperty("tjxVariant", QStringLiteral("tonal"));
    scanButton_->setCursor(Qt::PointingHandCursor);
    scanSpinner_ = new SpinnerRing(nullptr, 18);
    connect(scanButton_, &QPushButton::clicked, this, &SoundboxPrinterScreen::scanPrinters);

    noPrinterNote_ = textLabel(QStringLiteral("Phone Bluetooth settings mein jakar POS Thermal Printer pair karein."),
                               0.95, false, true);
    printerList_ = new QWidget;
    printerListLayout_ = new QVBoxLayout(printerList_);
    printerListLayout_->setContentsMargins(0, 0, 0, 0);
    printerListLayout_->setSpacing(4);
    printerGroup_ = new QButtonGroup(this);
    printerGroup_->setExclusive(true);
    // The id is the printer's index in printers_, as given in refreshPrinters(). idClicked reports
    // user clicks only, so checking a row from code does not lead back into selectPrinter().
    connect(printerGroup_, &QButtonGroup::idClicked, this, &SoundboxPrinterScreen::selectPrinter);

    roll58Button_ = new QPushButton(QStringLiteral("58mm (2\")"));
    roll58Button_->setObjectName(QStringLiteral("roll58"));
    roll80Button_ = new QPushButton(QStringLiteral("80mm (3\")"));
    roll80Button_->setObjectName(QStringLiteral("roll80"));
    auto* rollGroup = new QButtonGroup(this);
    // With an exclusive group, clicking the size already chosen leaves it checked, so one of the
    // two sizes is always in force once refreshPrinting() has set the first.
    rollGroup->setExclusive(true);
    for (QPushButton* b : {roll58Button_, roll80Button_}) {
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        rollGroup->addButton(b);
    }
    connect(roll58Button_, &QPushButton::clicked, this, [this] { setRoll80(false); });
    connect(roll80Button_, &QPushButton::clicked, this, [this] { setRoll80(true); });
    auto* rollRow = new QWidget;
    auto* rh = new QHBoxLayout(rollRow);
    rh->setContentsMargins(0, 0, 0, 0);
    rh->setSpacing(8);
    rh->addWidget(roll58Button_);
    rh->addWidget(roll80Button_);

    printButton_ = new QPushButton;
    printButton_->setObjectName(QStringLiteral("printBill"));
    printButton_->setProperty("tjxVariant", QStringLiteral("primary"));
    printButton_->setCursor(Qt::PointingHandCursor);
    printSpinner_ = new SpinnerRing(nullptr, 18);
    connect(printButton_, &QPushButton::clicked, this, &SoundboxPrinterScreen::printBill);
    previewButton_ = new QPushButton(QStringLiteral("Preview"));
    previewButton_->setObjectName(QStringLiteral("previewReceipt"));
    previewButton_->setCursor(Qt::PointingHandCursor);
    connect(previewButton_, &QPushButton::clicked, this, [this] { openPreview(); });
    auto* printRow = new QWidget;
    auto* ph = new QHBoxLayout(printRow);
    ph->setContentsMargins(0, 4, 0, 0);
    ph->setSpacing(10);
    ph->addWidget(withSpinner(printButton_, printSpinner_), 1);
    ph->addWidget(previewButton_);

    // The scan button sits in the body, not beside the title, so the title
    // keeps its width on a phone.
    auto* scanRow = new QWidget;
    auto* sh = new QHBoxLayout(scanRow);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->addWidget(withSpinner(scanButton_, scanSpinner_));
    sh->addStretch(1);
    auto* printerBody = column({scanRow, textLabel(QStringLiteral("Select Paired Bluetooth Printer:"), 1.0, true), noPrinterNote_,
                                printerList_, textLabel(QStringLiteral("Thermal Roll Size:"), 1.0, true), rollRow,
                                printRow},
                               10);
    // The subtitle is a blank placeholder here; refreshPrinters() replaces it with the selected
    // printer or the "No paired printer selected" text.
    printerCard_ = new SectionCard(QStringLiteral("Wireless Bluetooth POS Printer"), QStringLiteral(" "), nullptr,
                                   printerBody);
    // The colour is worked out from the current selection instead of being fixed: muted with a
    // printer selected, the danger colour without one.
    printerCard_->subtitleLabel()->setColorFunction([this] {
        const ThemeColors& c = AppTheme::colors(this);
        return selectedPrinter() ? c.textMuted : c.danger;
    });

    // ---- 3. automatic UPI notices -----------------------------------------------------------------
    accessBadge_ = new StatusPill(QStringLiteral("Setup Required"), PillTone::Warning);
    accessBadge_->setObjectName(QStringLiteral("noticeAccessBadge"));
    grantBox_ = new QWidget;
    auto* gh = new QHBoxLayout(grantBox_);
    gh->setContentsMargins(0, 0, 0, 0);
    gh->setSpacing(10);
    gh->addWidget(new InlineAlert(
                      QStringLiteral("Enable Notification Access so Tijorix can announce customer payments automatically."),
                      PillTone::Warning, QStringLiteral("!")),
                  1);
    grantButton_ = new QPushButton(QStringLiteral("Grant"));
    grantButton_->setObjectName(QStringLiteral("grantAccess"));
    grantButton_->setProperty("tjxVariant", QStringLiteral("tonal"));
    grantButton_->setCursor(Qt::PointingHandCursor);
    connect(grantButton_, &QPushButton::clicked, this, &SoundboxPrinterScreen::grantAccess);
    gh->addWidget(grantButton_, 0, Qt::AlignVCenter);

    simulateButton_ = new QPushButton;
    simulateButton_->setObjectName(QStringLiteral("simulatePayment"));
    simulateButton_->setProperty("tjxVariant", QStringLiteral("tonal"));
    simulateButton_->setCursor(Qt::PointingHandCursor);
    connect(simulateButton_, &QPushButton::clicked, this, &SoundboxPrinterScreen::simulatePayment);

    recentBox_ = new QWidget;
    recentLayout_ = new QVBoxLayout(recentBox_);
    recentLayout_->setContentsMargins(0, 4, 0, 0);
    recentLayout_->setSpacing(6);

    auto* upiCard = new SectionCard(QStringLiteral("UPI Auto-Soundbox & Auto-Read"),
                                    QStringLiteral("Auto-captures GPay, PhonePe, Paytm notifications & speaks payment"),
                                    accessBadge_, column({grantBox_, simulateButton_, recentBox_}, 12));

    // ---- page ------------------------------------------------------------------------------------------
    notice_ = new InlineAlert({}, PillTone::Success, QStringLiteral("✓"));
    notice_->setObjectName(QStringLiteral("soundboxNotice"));
    notice_->setVisible(false);
    noticeTimer_ = new QTimer(this);
    noticeTimer_->setSingleShot(true);
    // The timer hides the notice, and showNotice() starts it. Being single-shot, it fires once for
    // each start.
    connect(noticeTimer_, &QTimer::timeout, notice_, &QWidget::hide);
    auto* noticeBox = new QWidget;
    auto* nh = new QHBoxLayout(noticeBox);
    nh->setContentsMargins(16, 8, 16, 0);
    nh->addWidget(notice_);

    auto* appBar = new FeatureAppBar(title());
    connect(appBar, &FeatureAppBar::backRequested, this, &SoundboxPrinterScreen::backRequested);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(appBar);
    page->addWidget(noticeBox);
    page->addWidget(new ResponsiveBody({soundCard, printerCard_, upiCard}, false), 1);

    // New payments (recorded through the application state) show up at once.
    connect(&ctx.state, &AppState::changed, this, &SoundboxPrinterScreen::refreshRecent);
    connect(&ctx_.services.upi(), &UpiListenerService::paymentReceived, this,
            &SoundboxPrinterScreen::refreshRecent);
    connect(&ctx.theme, &ThemeProvider::changed, this, [this] { update(); });

    // Opening: the stored choices, the paired printers and the notice access.
    SoundboxService& box = ctx_.services.soundbox();
    // The stored values go straight into the fields and not through the setters, which would write
    // them back to the service.
    soundOn_ = box.isSoundboxEnabled();
    language_ = box.getSoundboxLanguage();
    refreshSound();
    refreshPrinting();
    // The first scan also makes the first selection and fills the printer part of the card, so
    // refreshPrinters() needs no separate call here.
    scanPrinters();
    accessGranted_ = ctx_.services.upi().isPermissionGranted();
    refreshAccess();
    refreshRecent();
}

// ---- soundbox -----------------------------------------------------------------------------------

void SoundboxPrinterScreen::setSoundboxOn(bool on) {
    // The field is set before the refresh, because refreshSound() draws from the field. Whether
    // the call comes from the switch or from code, the switch and the test button end up matching
    // it.
    soundOn_ = on;
    ctx_.services.soundbox().setSoundboxEnabled(on);
    refreshSound();
}

// Stores the code as given, without checking it against languages(). The next test announcement
// uses it at once.
void SoundboxPrinterScreen::setLanguage(const QString& code) {
    language_ = code;
    ctx_.services.soundbox().setSoundboxLanguage(code);
    refreshSound();
}

// One amount serves both the test announcement and the simulated payment, so both captions change.
// It is not limited to testAmounts(). The parameter hides the rupees() formatter inside this
// method.
void SoundboxPrinterScreen::setTestAmount(int rupees) {
    testAmount_ = rupees;
    refreshSound();
}

void SoundboxPrinterScreen::testAnnouncement() {
    // The test button is disabled while the soundbox is off, but this method is public and can be
    // called without the button, so it checks for itself.
    if (!soundOn_) return;
    ctx_.services.soundbox().announcePayment(testAmount_, language_);
}

void SoundboxPrinterScreen::refreshSound() {
    soundSwitch_->setChecked(soundOn_);
    int index = languageBox_->findData(language_);
    // A stored code that is not in the list is spoken in Hindi; show that.
    if (index < 0) index = 0;
    // Only the display falls back. With a stored code "xx", findData() gives -1 and entry 0 is
    // shown, while language_ stays "xx" and is what testAnnouncement() passes on.
    languageBox_->setCurrentIndex(index);
    testButton_->setText(QStringLiteral("Test ") + rupees(testAmount_) + QStringLiteral(" Announcement"));
    testButton_->setEnabled(soundOn_);
    amountButton_->setText(rupees(testAmount_) + QStringLiteral(" ▾"));
    simulateButton_->setText(QStringLiteral("Simulate ") + rupees(testAmount_) + QStringLiteral(" UPI Payment"));
}

// ---- printer ------------------------------------------------------------------------------------

std::optional<BluetoothPrinterDevice> SoundboxPrinterScreen::selectedPrinter() const {
    // selected_ is -1 when nothing is chosen. The upper check covers an index past the end of the
    // list, so callers get either a real entry or nothing. The entry is returned as a copy.
    if (selected_ < 0 || selected_ >= printers_.size()) return std::nullopt;
    return printers_.at(selected_);
}

QString SoundboxPrinterScreen::selectedPrinterText() const {
    const auto p = selectedPrinter();
    return p ? p->name + QStringLiteral(" (") + p->address + QLatin1Char(')')
             : QStringLiteral("No paired printer selected");
}

// Row i describes printers_[i]; refreshPrinters() relies on this same order when it gives out the
// button ids.
QStringList SoundboxPrinterScreen::printerRows() const {
    QStringList out;
    for (const BluetoothPrinterDevice& p : printers_) out << p.name + QStringLiteral(" [") + p.address + QLatin1Char(']');
    return out;
}

void SoundboxPrinterScreen::scanPrinters() {
    // A call that arrives while a scan is still in progress is ignored, so the list and the
    // selection are replaced by one scan at a time.
    if (scanning_) return;
    scanning_ = true;
    scanButton_->setEnabled(false);
    scanSpinner_->setVisible(true);
    const QList<BluetoothPrinterDevice> found = ctx_.services.printer().getPairedPrinters();
    // Keep the chosen printer when it is still paired.
    const auto before = selectedPrinter();
    // The earlier choice has to be copied out before this line, since selectedPrinter() reads the
    // old index from the old list.
    printers_ = found;
    selected_ = -1;
    // Printers are matched by address, because the index may shift between scans. With A and B
    // listed and B selected (1), a new list of B and C gives 0. If two entries share the address,
    // the later one wins.
    if (before)
        for (int i = 0; i < printers_.size(); ++i)
            if (printers_.at(i).address == before->address) selected_ = i;
    // With no earlier choice, or when it is no longer paired, the first printer is taken. An empty
    // list leaves -1, and printBill() then goes straight to sharing.
    if (selected_ < 0 && !printers_.isEmpty()) selected_ = 0;
    scanning_ = false;
    scanButton_->setEnabled(true);
    scanSpinner_->setVisible(false);
    refreshPrinters();
}

// An index outside the list is ignored and the present selection stays.
void SoundboxPrinterScreen::selectPrinter(int index) {
    if (index < 0 || index >= printers_.size()) return;
    selected_ = index;
    refreshPrinters();
}

void SoundboxPrinterScreen::refreshPrinters() {
    // buttons() returns a list of its own, so taking buttons out of the group does not disturb the
    // loop. The old rows must leave the group before new ones arrive with the same ids.
    for (QAbstractButton* b : printerGroup_->buttons()) {
        printerGroup_->removeButton(b);
        // Deletion is put off to the event loop because this method can run from a click on one of
        // these very rows, through selectPrinter(); deleting the row at once would destroy the
        // sender during its own signal.
        b->deleteLater();
    }
    for (int i = 0; i < printers_.size(); ++i) {
        auto* row = new QRadioButton(printerRows().at(i));
        row->setCursor(Qt::PointingHandCursor);
        row->setChecked(i == selected_);
        // The id ties the row to its place in printers_, and it is what idClicked hands to
        // selectPrinter().
        printerGroup_->addButton(row, i);
        printerListLayout_->addWidget(row);
    }
    noPrinterNote_->setVisible(printers_.isEmpty());
    printerList_->setVisible(!printers_.isEmpty());
    printerCard_->subtitleLabel()->setText(selectedPrinterText());
    // The subtitle's colour depends on the selection as well, so a repaint is requested along with
    // the new text.
    printerCard_->subtitleLabel()->update();
}

// The roll size is held in this field only and passed along with each print, share or preview; no
// service stores it here.
void SoundboxPrinterScreen::setRoll80(bool is80mm) {
    roll80_ = is80mm;
    refreshPrinting();
}

// Draws the roll buttons and the print button from roll80_ and printing_. Call it after every
// change of either field, or the button stays in its old state.
void SoundboxPrinterScreen::refreshPrinting() {
    roll58Button_->setChecked(!roll80_);
    roll80Button_->setChecked(roll80_);
    for (QPushButton* b : {roll58Button_, roll80Button_})
        b->setProperty("tjxVariant", b->isChecked() ? QStringLiteral("tonal") : QString());
    for (QPushButton* b : {roll58Button_, roll80Button_}) b->setStyle(b->style());  // pick up the variant
    printButton_->setText(printing_ ? QStringLiteral("Printing...") : QStringLiteral("Print Bill"));
    printButton_->setEnabled(!printing_);
    printSpinner_->setVisible(printing_);
}

void SoundboxPrinterScreen::printBill() {
    // printing_ stays set until the deferred part has run, so a second call in between does not
    // queue another print.
    if (printing_) return;
    printing_ = true;
    refreshPrinting();
    // Let the "Printing..." state show before the bridge is asked.
    QTimer::singleShot(0, this, [this] {
        // Business, invoice, printer and roll size are read when the deferred part runs, not at
        // the click. Since the screen is the timer's context object, the callback is dropped if
        // the screen is destroyed first.
        const Business business = sampleBusiness(ctx_.state);
        const Invoice invoice = sampleInvoice(ctx_.state);
        if (const auto printer = selectedPrinter()) {
            const bool ok =
                ctx_.services.printer().printInvoiceDirect(printer->address, business, invoice, roll80_);
            // The busy state ends as soon as the printer has answered, whatever the answer.
            // Without a printer this branch is skipped and shareReceipt() ends it instead.
            printing_ = false;
            refreshPrinting();
            if (ok) {
                showNotice(QStringLiteral("✓ Bill printed successfully to ") + printer->name + QLatin1Char('!'));
                return;
            }
            showNotice(QStringLiteral("Could not connect to ") + printer->name + QStringLiteral(". Opening Share Sheet..."),
                       true);
        }
        // Reached in two cases: no printer is selected, or the selected one did not take the bill.
        // A successful print has already returned above.
        shareReceipt();
    });
}

void SoundboxPrinterScreen::shareReceipt() {
    const Business business = sampleBusiness(ctx_.state);
    const Invoice invoice = sampleInvoice(ctx_.state);
    // Formats with the same business, invoice and roll size rules as the preview, so the shared
    // text and the previewed text match for the same data.
    const QString text = ThermalPrinterService::formatThermalReceipt(business, invoice, roll80_);
    // Cleared before sharing starts, so the print button is usable again even when the share
    // fails.
    printing_ = false;
    refreshPrinting();
    const QString subject = QStringLiteral("Thermal Receipt - ") + business.name + QStringLiteral(" #") + invoice.invoiceNo;
    // Only a failed share is reported here. Its notice replaces the "Could not connect" one, as
    // there is a single notice line.
    if (!Platform::share().shareText(text, subject))
        showNotice(QStringLiteral("Receipt share nahi ho payi. Preview se text copy kar lein."), true);
}

ReceiptPreviewDialog* SoundboxPrinterScreen::openPreview() {
    const QString text =
        ThermalPrinterService::formatThermalReceipt(sampleBusiness(ctx_.state), sampleInvoice(ctx_.state), roll80_);
    auto* dialog = new ReceiptPreviewDialog(text, roll80_, this);
    // The dialog deletes itself after closing, so the returned pointer must not be used beyond
    // that. The deletion is deferred, which lets copied() still arrive although copyText() emits
    // it after accept().
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &ReceiptPreviewDialog::copied, this,
            [this] { showNotice(QStringLiteral("✓ Thermal receipt text copied!")); });
    // open() returns at once instead of waiting for the dialog, which is why the copy result comes
    // back through the signal.
    dialog->open();
    return dialog;
}

// ---- automatic UPI notices ------------------------------------------------------------------------

void SoundboxPrinterScreen::grantAccess() {
    // Say what happened: the settings opened, or this machine has none.
    if (ctx_.services.upi().openSettings()) showNotice(grantOpenedText());
    else showNotice(grantUnavailableText(), true);
    // The settings page answers nothing; look again once the user had a moment.
    QTimer::singleShot(kGrantRecheckMs, this, [this] {
        // The access flag is read when the screen is built and again here, once for each press of
        // "Grant". The field is updated before refreshAccess(), which draws from it.
        accessGranted_ = ctx_.services.upi().isPermissionGranted();
        refreshAccess();
    });
}

// The badge text, its tone and the grant box all follow the one flag, so they cannot contradict
// each other. The box with the "Grant" button disappears once access is given.
void SoundboxPrinterScreen::refreshAccess() {
    accessBadge_->setText(accessGranted_ ? QStringLiteral("Active") : QStringLiteral("Setup Required"));
    accessBadge_->setTone(accessGranted_ ? PillTone::Success : PillTone::Warning);
    grantBox_->setVisible(!accessGranted_);
}

QString SoundboxPrinterScreen::accessBadgeText() const { return accessBadge_->text(); }

void SoundboxPrinterScreen::simulatePayment() {
    const int amount = testAmount_;
    // The service may refuse to simulate; it then supplies the reason, which is shown as an error,
    // and the list is left alone.
    if (!ctx_.services.upi().simulatePayment(QStringLiteral("PhonePe"), samplePayerName(), amount)) {
        showNotice(ctx_.services.upi().simulationRefusal(), true);
        return;
    }
    showNotice(QStringLiteral("✓ Simulated PhonePe payment of ") + rupees(amount) + QLatin1Char('!'));
    // Rebuilds the list directly, so the new row does not depend on a signal having arrived.
    refreshRecent();
}

void SoundboxPrinterScreen::refreshRecent() {
    // takeAt() hands over the layout item, which must be deleted here. Deleting the item does not
    // delete its widget, so the widget is scheduled for deletion separately.
    while (QLayoutItem* item = recentLayout_->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    recentRows_.clear();
    const QList<UpiPaymentEvent> recent = ctx_.services.upi().recentPayments();
    // With no payments the whole box is hidden, heading included, and recentRows_ stays empty.
    recentBox_->setVisible(!recent.isEmpty());
    if (recent.isEmpty()) return;
    recentLayout_->addWidget(textLabel(QStringLiteral("Recent Live UPI Payments Captured:"), 0.95, true));
    // Shows at most the first three in the service's order: five payments give three rows, two
    // give two. The explicit type is needed because the literal 3 and size() have different
    // integer types.
    for (int i = 0; i < std::min<qsizetype>(3, recent.size()); ++i) {
        const UpiPaymentEvent& e = recent.at(i);
        const QString who = e.appName + QStringLiteral(" • ") + e.senderName;
        const QString amount = QStringLiteral("+ ") + money::inr(e.amount, 0);
        // With AP in the format the hours run on a 12-hour clock, so 14:05 becomes "02:05 PM".
        const QString time = e.timestamp.toDateTime().toString(QStringLiteral("hh:mm AP"));
        // Keeps a plain-text copy of the row for recentPaymentRows(), built from the same strings
        // as the labels below so the two agree.
        recentRows_ << who + QStringLiteral(" | ") + amount + QStringLiteral(" | ") + time;

        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(textLabel(who, 0.95, true));
        texts->addWidget(textLabel(time, 0.85, false, true));
        h->addLayout(texts, 1);
        auto* value = textLabel(amount, 1.0, true);
        // The label looks up its own colour through the captured pointer, so the amount follows
        // the current theme. The function belongs to the label it points to.
        value->setColorFunction([value] { return AppTheme::colors(value).success; });
        // The amount is held to one line; the payer's name and the time beside it take the
        // remaining width.
        value->setMaxLines(1);
        h->addWidget(value, 0, Qt::AlignVCenter);
        recentLayout_->addWidget(row);
    }
}

QStringList SoundboxPrinterScreen::recentPaymentRows() const { return recentRows_; }

// ---- notices ---------------------------------------------------------------------------------------

void SoundboxPrinterScreen::showNotice(const QString& text, bool error) {
    notice_->setText(text);
    notice_->setTone(error ? PillTone::Danger : PillTone::Success);
    notice_->setVisible(true);
    // Starting a running timer restarts it, so a new notice gets its full 4000 ms even if it
    // replaces one that was about to disappear.
    noticeTimer_->start(kNoticeMs);
}

// isVisibleTo(this) asks whether the notice would show if the screen were shown, so the text is
// also reported while the screen itself is hidden. isVisible() would be false then.
QString SoundboxPrinterScreen::noticeText() const { return notice_->isVisibleTo(this) ? notice_->text() : QString(); }

}  // namespace tijorix::ui
