/*
 * Runs a medicine counter with three tabs: billing, batches near expiry, and the log of Schedule H
 * sales. Batches and log entries are read from the shared sector records, while the open bill
 * lives only in this widget until it is paid. Buttons on the medicine cards add lines to the bill;
 * paying then asks for a prescriber if needed, checks the sale, collects the UPI money if that
 * mode was chosen, and records the sale as one sector operation. A change signal from the
 * application state rebuilds the views drawn from the records. The bill is redrawn by its own
 * methods instead, after each change to its lines.
 */
#include "sectors/pharmacy_pos_screen.h"

#include "app/app_context.h"
#include "components/inline_alert.h"
#include "components/terminal_header.h"
#include "foundation/money.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "components/dialog_form.h"
#include "sectors/sector_ui.h"
#include "state/app_state.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace tijorix::ui {

using namespace sectorui;

namespace {

const QColor kAccent(0x05, 0x96, 0x69);
// The first factor is widened to 64 bits because the product, 86,400,000,000, does not fit in a
// 32-bit int.
constexpr qint64 kDayMicros = qint64(24) * 60 * 60 * 1000 * 1000;

// Wraps a page in a frameless scroll area. The scroll area takes ownership of the content, and
// resizing must be on so that the content fills the width and grows as rows are added. The result
// has no parent yet; the caller has to put it into a layout or stack.
QScrollArea* scrolled(QWidget* content) {
    auto* s = new QScrollArea;
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    s->setWidget(content);
    return s;
}

QString monthYear(const Timestamp& t) {
    // Month and year without a leading zero: 5 March 2026 gives "3/2026".
    const QDate d = t.date();
    return QString::number(d.month()) + QLatin1Char('/') + QString::number(d.year());
}

// Asks for the patient and the prescribing doctor of a Schedule H sale.
std::optional<SectorBooks::Prescriber> askPrescriberDialog(QWidget* parent) {
    // Blocks in a modal loop until the dialog is closed, which is why it can live on the stack.
    // Cancel or closing the window gives nullopt, which the caller takes as the sale being called
    // off. OK returns the three trimmed texts as typed, possibly empty, without judging them here;
    // settle() passes them to the sale check.
    QDialog d(parent);
    d.setWindowTitle(QStringLiteral("Schedule H Prescription"));
    auto* form = new QFormLayout(&d);
    auto* patient = new QLineEdit;
    auto* doctor = new QLineEdit;
    auto* reg = new QLineEdit;
    form->addRow(text(QStringLiteral("Schedule H dawa: register ke liye prescription ki details daalein."), 9.5));
    form->addRow(QStringLiteral("Patient Name *"), patient);
    form->addRow(QStringLiteral("Doctor Name *"), doctor);
    form->addRow(QStringLiteral("Doctor Reg. No. *"), reg);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return SectorBooks::Prescriber{patient->text().trimmed(), doctor->text().trimmed(), reg->text().trimmed()};
}

}  // namespace

PharmacyPosScreen::PharmacyPosScreen(AppContext& ctx, bool embedded, QWidget* parent)
    : QWidget(parent), ctx_(ctx), embedded_(embedded) {
    setObjectName(QStringLiteral("pharmacyPosScreen"));
    // The prompt is held in a replaceable function, so prescriber() does not depend on a dialog
    // being shown.
    askPrescriber_ = [this] { return askPrescriberDialog(this); };
    tabs_ = new QTabBar;
    tabs_->addTab(QStringLiteral("Counter Billing && Salts"));  // "&&": a plain "&" on a tab
    // The other two labels carry counts, so they start empty and refreshTabs() fills them at the
    // end of the constructor.
    tabs_->addTab(QString());
    tabs_->addTab(QString());
    tabs_->setExpanding(false);
    auto* add = button(QStringLiteral("Add Batch"), QStringLiteral("primary"));
    connect(add, &QPushButton::clicked, this, [this] { openAddBatchDialog(); });
    header_ = new TerminalHeader(QStringLiteral("💊"), QStringLiteral("Pharmacy & Chemist POS"),
                                 QStringLiteral("Batch & expiry radar · Schedule H register · Loose tablets · Salt search"),
                                 add, tabs_, kAccent);
    // Pages must be added in the same order as the tabs, since the tab index is passed straight to
    // the stack: 0 is billing, 1 the radar, 2 the register.
    pages_ = new QStackedWidget;
    pages_->addWidget(buildBilling());
    pages_->addWidget(buildRadar());
    pages_->addWidget(buildRegister());
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
    notice_ = new Notice;
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(header_);
    auto* noticeRow = new QHBoxLayout;
    noticeRow->setContentsMargins(16, 8, 16, 0);
    noticeRow->addWidget(notice_);
    v->addLayout(noticeRow);
    v->addWidget(pages_, 1);
    // The first fill comes after the pages are built, because the refresh methods write into
    // layouts, labels and buttons that the build methods create. Later changes arrive through this
    // signal.
    connect(&ctx_.state, &AppState::changed, this, &PharmacyPosScreen::onStateChanged);
    refreshList();
    refreshBill();
    refreshRadar();
    refreshRegister();
    refreshTabs();
}

// Builds the two-column page and, on the way, sets the search field, medicine list, bill lines,
// total and pay buttons that other methods use later. It must therefore run once, before
// refreshList(), refreshBill() or setQuery().
QWidget* PharmacyPosScreen::buildBilling() {
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(16, 12, 16, 16);
    h->setSpacing(16);
    auto* left = new QWidget;
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("medicineSearch"));
    search_->setPlaceholderText(QStringLiteral("Search Medicine Name or Generic Salt (e.g. Paracetamol, Amoxycillin)..."));
    search_->setClearButtonEnabled(true);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) { setQuery(t); });
    lv->addWidget(search_);
    // The list layout sits on a host widget of its own, so refreshList() can empty it without
    // touching the search field above.
    auto* host = new QWidget;
    list_ = new QVBoxLayout(host);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(8);
    lv->addWidget(scrolled(host), 1);
    h->addWidget(left, 6);

    // The bill column: only the lines scroll, so the total and the pay buttons stay in view
    // however long the bill gets.
    auto* card = new Card;
    card->setObjectName(QStringLiteral("counterBill"));
    auto* bv = new QVBoxLayout(card);
    bv->setContentsMargins(14, 12, 14, 12);
    auto* top = new QHBoxLayout;
    top->addWidget(text(QStringLiteral("Counter Sale Bill"), 11.5, true), 1);
    auto* clearBtn = button(QStringLiteral("Clear Cart"), QStringLiteral("outline"));
    connect(clearBtn, &QPushButton::clicked, this, &PharmacyPosScreen::clearBill);
    top->addWidget(clearBtn);
    bv->addLayout(top);
    auto* linesHost = new QWidget;
    lines_ = new QVBoxLayout(linesHost);
    lines_->setContentsMargins(0, 0, 0, 0);
    bv->addWidget(scrolled(linesHost), 1);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(text(QStringLiteral("Total Bill Amount:"), 11.5, true), 1);
    total_ = text(QString(), 13, true);
    total_->setObjectName(QStringLiteral("billTotal"));
    totalRow->addWidget(total_);
    bv->addLayout(totalRow);
    auto* buttons = new QHBoxLayout;
    cash_ = button(QStringLiteral("Cash"), QStringLiteral("primary"));
    upi_ = button(QStringLiteral("UPI"), QStringLiteral("tonal"));
    connect(cash_, &QPushButton::clicked, this, &PharmacyPosScreen::payCash);
    connect(upi_, &QPushButton::clicked, this, &PharmacyPosScreen::payUpi);
    buttons->addWidget(cash_);
    buttons->addWidget(upi_);
    bv->addLayout(buttons);
    h->addWidget(card, 5);
    return page;
}

QWidget* PharmacyPosScreen::buildRadar() {
    auto* host = new QWidget;
    auto* v = new QVBoxLayout(host);
    v->setContentsMargins(16, 12, 16, 16);
    v->addWidget(new InlineAlert(QStringLiteral("Expiry Alert Radar: Medicines expiring within 90 days. Return to "
                                                "supplier or offer promotional clearance to avoid dead stock loss."),
                                 PillTone::Danger, QStringLiteral("⚠")));
    // Only this inner layout is rebuilt by refreshRadar(); the alert above it and the stretch
    // below it stay in place.
    radar_ = new QVBoxLayout;
    radar_->setSpacing(8);
    v->addLayout(radar_);
    v->addStretch(1);
    return scrolled(host);
}

QWidget* PharmacyPosScreen::buildRegister() {
    auto* host = new QWidget;
    auto* v = new QVBoxLayout(host);
    v->setContentsMargins(16, 12, 16, 16);
    v->addWidget(text(QStringLiteral("Statutory Schedule H / H1 Narcotic Drug Register"), 12, true));
    v->addWidget(text(QStringLiteral("Mandatory government log of doctor prescriptions for antibiotics and "
                                     "habit-forming drugs."),
                      9.5, false, true));
    register_ = new QVBoxLayout;
    register_->setSpacing(8);
    v->addLayout(register_);
    v->addStretch(1);
    return scrolled(host);
}

// ---- medicines -----------------------------------------------------------------------------

void PharmacyPosScreen::setQuery(const QString& query) {
    // Called both by typing and from code. The field is rewritten only when its trimmed text
    // differs, so a trailing space typed between two words is not taken away. Called from code
    // with "amox" on an empty field, setText() re-enters this method through textChanged; query_
    // is already "amox" by then, so the nested call finds no difference and the recursion ends.
    query_ = query.trimmed();
    if (search_->text().trimmed() != query_) search_->setText(query);
    refreshList();
}

// An empty query lists every batch; otherwise findSubstitutesBySalt() picks the matches. The list
// is returned by value, so callers may loop over it without holding on to the records.
QList<MedicineBatch> PharmacyPosScreen::listedBatches() const {
    const auto& batches = ctx_.state.sectorRecords().batches;
    return query_.isEmpty() ? batches : findSubstitutesBySalt(batches, query_);
}

void PharmacyPosScreen::refreshList() {
    clear(list_);
    // One time is read for the whole pass, so all cards are judged against the same moment.
    const Timestamp now = Platform::clock().now();
    const QList<MedicineBatch> batches = listedBatches();
    if (batches.isEmpty())
        list_->addWidget(text(query_.isEmpty() ? QStringLiteral("Koi batch nahi — \"Add Batch\" se pehla batch daalein.")
                                               : QStringLiteral("Is naam ya salt ki koi dawa nahi mili."),
                              10, false, true));
    for (const MedicineBatch& b : batches) {
        auto* card = new Card;
        card->setObjectName(QStringLiteral("batch:") + b.id);
        auto* v = new QVBoxLayout(card);
        v->setContentsMargins(12, 10, 12, 10);
        v->setSpacing(3);
        auto* top = new QHBoxLayout;
        top->addWidget(text(b.name, 10.5, true), 1);
        if (b.scheduleH) top->addWidget(chip(QStringLiteral("Rx Schedule H"), PillTone::Danger));
        top->addWidget(text(rupees2(b.stripMrp) + QStringLiteral(" / strip"), 10.5, true));
        v->addLayout(top);
        v->addWidget(text(QStringLiteral("Salt: ") + b.salt, 9, false, true));
        auto* facts = new QHBoxLayout;
        facts->addWidget(text(QStringLiteral("Batch: ") + b.batchNo, 9, false, true));
        // Bold marks a batch near its expiry; the red colour below covers both near-expiry and
        // expired batches.
        auto* exp = text(QStringLiteral("Exp: ") + monthYear(b.expiry), 9, b.isNearExpiry(now));
        if (b.isNearExpiry(now) || b.isExpired(now)) exp->setStyleSheet(QStringLiteral("color: #DC2626;"));
        facts->addWidget(exp);
        QString stock = QStringLiteral("Stock: ") + QString::number(b.stock) + QStringLiteral(" strips");
        if (b.looseTablets > 0) stock += QStringLiteral(" + ") + QString::number(b.looseTablets) + QStringLiteral(" tablets");
        facts->addWidget(text(stock, 9, false, true));
        facts->addStretch(1);
        v->addLayout(facts);
        auto* actions = new QHBoxLayout;
        auto* strip = button(QStringLiteral("Add 1 Strip"), QStringLiteral("tonal"));
        auto* loose = button(QStringLiteral("Loose Tablets"), QStringLiteral("outline"));
        // The id is copied for the click handlers, because b refers to a local list that is gone
        // when a button is pressed.
        const QString id = b.id;
        connect(strip, &QPushButton::clicked, this, [this, id] { addStrip(id); });
        connect(loose, &QPushButton::clicked, this, [this, id] { openLooseDialog(id); });
        actions->addWidget(strip);
        actions->addWidget(loose);
        actions->addStretch(1);
        v->addLayout(actions);
        list_->addWidget(card);
    }
    // Added anew after the cards on each rebuild, so that a short list stays at the top instead of
    // spreading over the height.
    list_->addStretch(1);
}

// ---- the bill ------------------------------------------------------------------------------

void PharmacyPosScreen::addStrip(const QString& batchId) {
    // Adds one full strip as a line of its own: two clicks give two lines of one strip, not one
    // line of two. Name, batch number and total are copied into the line, so drawing the bill
    // needs no lookup. Stock and expiry are not looked at here; settle() has them checked before
    // payment. An unknown id leaves the bill as it is.
    const MedicineBatch* b = ctx_.state.sectorRecords().batch(batchId);
    if (!b) return;
    BillLine l;
    // The numbers after the batch id are full strips, then loose tablets. A strip sale is 1 and 0;
    // addLooseTablets() fills them the other way round, such as 0 and 3.
    l.line = SectorBooks::MedicineLine{b->id, 1, 0};
    l.name = b->name;
    l.qty = 1;
    l.type = QStringLiteral("Full Strip");
    l.total = SectorBooks::medicineLineTotal(*b, l.line);
    l.batch = b->batchNo;
    l.isScheduleH = b->scheduleH;
    bill_ << l;
    refreshBill();
}

void PharmacyPosScreen::addLooseTablets(const QString& batchId, int tablets) {
    const MedicineBatch* b = ctx_.state.sectorRecords().batch(batchId);
    // Counts below one are dropped, so no bill line with zero or negative tablets can arise here.
    if (!b || tablets < 1) return;
    BillLine l;
    l.line = SectorBooks::MedicineLine{b->id, 0, tablets};
    // Unlike a strip line, which shows the plain batch name, a loose line takes its name from the
    // books.
    l.name = SectorBooks::medicineLineName(*b, l.line);
    l.qty = tablets;
    l.type = QString::number(tablets) + QStringLiteral(" Tablets");
    l.total = SectorBooks::medicineLineTotal(*b, l.line);
    l.batch = b->batchNo;
    l.isScheduleH = b->scheduleH;
    bill_ << l;
    refreshBill();
}

void PharmacyPosScreen::removeLine(int index) {
    if (index < 0 || index >= bill_.size()) return;
    bill_.removeAt(index);
    refreshBill();
}

void PharmacyPosScreen::clearBill() {
    bill_.clear();
    refreshBill();
}

// Adding doubles leaves tiny residues, as 0.1 + 0.2 gives 0.30000000000000004, so the sum is
// rounded once at the end. The label and the UPI request both use this method and so start from
// the same figure.
double PharmacyPosScreen::billTotal() const {
    double t = 0;
    for (const BillLine& l : bill_) t += l.total;
    return money::roundPaise(t);
}

// Redraws the lines, the total and the pay buttons from bill_. Every change to bill_ must be
// followed by this call, because the remove buttons hold row positions.
void PharmacyPosScreen::refreshBill() {
    clear(lines_);
    if (bill_.isEmpty()) lines_->addWidget(text(QStringLiteral("No medicines added to bill yet."), 10, false, true));
    for (int i = 0; i < bill_.size(); ++i) {
        const BillLine& l = bill_.at(i);
        auto* row = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        texts->addWidget(text(l.name, 10, true));
        texts->addWidget(text(l.type + QStringLiteral(" · Batch ") + l.batch, 9, false, true));
        row->addLayout(texts, 1);
        row->addWidget(text(rupees2(l.total), 10, true));
        auto* remove = iconButton(QStringLiteral("✕"), QStringLiteral("Remove ") + l.name);
        // The position is captured by value and holds only until the bill changes: after row 0 of
        // three is removed, the old row 2 is row 1, and the rebuild gives its button the new
        // index.
        connect(remove, &QPushButton::clicked, this, [this, i] { removeLine(i); });
        row->addWidget(remove);
        lines_->addLayout(row);
    }
    lines_->addStretch(1);
    total_->setText(rupees2(billTotal()));
    cash_->setEnabled(!bill_.isEmpty());
    upi_->setEnabled(!bill_.isEmpty());
}

// Returns nullopt in two different cases, which the flag tells apart: no line needs a prescription
// (cancelled is false, the sale goes on), or the prompt gave no answer (cancelled is true, the
// sale stops). One Schedule H line is enough to ask, and the question comes once per bill.
std::optional<SectorBooks::Prescriber> PharmacyPosScreen::prescriber(bool& cancelled) {
    cancelled = false;
    const bool needed = std::any_of(bill_.begin(), bill_.end(), [](const BillLine& l) { return l.isScheduleH; });
    if (!needed) return std::nullopt;
    // With no prompt function set, a bill that needs a prescriber counts as cancelled and is not
    // sold without one.
    auto p = askPrescriber_ ? askPrescriber_() : std::nullopt;
    if (!p) cancelled = true;
    return p;
}

// Returns true only when the sale has been recorded and the bill emptied. On each false return the
// bill keeps its lines, so the user can correct it or try again. The order matters: prescriber
// first, then the check, then the money, then the booking.
bool PharmacyPosScreen::settle(PayMode mode) {
    if (bill_.isEmpty()) return false;
    QList<SectorBooks::MedicineLine> lines;
    for (const BillLine& l : bill_) lines << l.line;
    bool cancelled = false;
    const auto who = prescriber(cancelled);
    if (cancelled) return false;
    // Declared outside the try block so that the handler can still reach a collection made before
    // a failure.
    UpiCollection upi;
    try {
        // Refusals (stock, expiry, prescription) come before any money is asked for.
        ctx_.state.sectorBooks().checkMedicineSale(lines, who);
        if (mode == PayMode::Upi) {
            // The screen may be destroyed while the collection is running. The guarded pointer
            // turns null in that case, and the method leaves without touching a member again.
            QPointer<PharmacyPosScreen> self(this);
            // The reference ends in the last five digits of the clock in milliseconds:
            // 1700000012345 gives "MED-12345".
            const QString ref = QStringLiteral("MED-") + QString::number(Platform::clock().now().millis()).right(5);
            if (!(upi = collectUpi(this, ctx_, QStringLiteral("Tijorix Pharmacy"), billTotal(), ref)) || !self)
                return false;
        }
        ctx_.state.runSectorOperation([&](SectorBooks& s) { return s.sellMedicines(lines, mode, who); });
    } catch (const std::exception& e) {
        // Booking can still throw after the UPI money was collected, so the collection is handed
        // back before the error is shown. For a cash sale, or a refusal by the check, upi is still
        // in its initial state.
        handBackUpi(ctx_, upi);
        notice_->show(failureText(QStringLiteral("Dawa ka bill save nahi ho paya"), e), PillTone::Danger, 6000);
        return false;
    }
    // Reached only after the operation returned without throwing; clearing earlier would lose the
    // lines of a failed sale.
    clearBill();
    return true;
}

void PharmacyPosScreen::payCash() {
    // Only success is announced here. settle() shows its own message for an error and stays silent
    // when the prescriber prompt is cancelled.
    if (settle(PayMode::Cash)) notice_->show(QStringLiteral("Cash payment recorded!"), PillTone::Success, 4000);
}

void PharmacyPosScreen::payUpi() {
    if (settle(PayMode::Upi)) notice_->show(QStringLiteral("UPI payment recorded!"), PillTone::Success, 4000);
}

// ---- radar and register ----------------------------------------------------------------------

void PharmacyPosScreen::refreshRadar() {
    clear(radar_);
    // The same moment picks the batches and counts their days left, so the two cannot disagree
    // within one pass.
    const Timestamp now = Platform::clock().now();
    for (const MedicineBatch& b : nearExpiryMedicines(ctx_.state.sectorRecords().batches, now)) {
        auto* card = new Card;
        card->setObjectName(QStringLiteral("radar:") + b.id);
        auto* v = new QVBoxLayout(card);
        v->setContentsMargins(12, 10, 12, 10);
        auto* top = new QHBoxLayout;
        top->addWidget(text(b.name, 10.5, true), 1);
        top->addWidget(chip(QString::number(b.daysUntilExpiry(now)) + QStringLiteral("d left"), PillTone::Danger));
        v->addLayout(top);
        v->addWidget(text(QStringLiteral("Batch: ") + b.batchNo, 9, false, true));
        v->addWidget(text(QStringLiteral("Salt: ") + b.salt, 9, false, true));
        v->addWidget(text(QStringLiteral("Stock: ") + QString::number(b.stock) + QStringLiteral(" strips · Expiry: ") +
                              monthYear(b.expiry),
                          9, false, true));
        auto* ret = button(QStringLiteral("Return to Supplier"), QStringLiteral("outline"));
        const QString name = b.name;
        connect(ret, &QPushButton::clicked, this, [this, name] {
            notice_->show(QStringLiteral("Return order generated for ") + name + QStringLiteral(" to distributor!"),
                          PillTone::Info, 4000);
        });
        v->addWidget(ret, 0, Qt::AlignLeft);
        radar_->addWidget(card);
    }
}

void PharmacyPosScreen::refreshRegister() {
    // Shows the entries in the order in which the records hold them. Each card is drawn from the
    // entry alone, without looking up the batch.
    clear(register_);
    for (const ScheduleHEntry& e : ctx_.state.sectorRecords().scheduleH) {
        auto* card = new Card;
        auto* h = new QHBoxLayout(card);
        h->setContentsMargins(12, 10, 12, 10);
        h->addWidget(chip(QStringLiteral("Rx"), PillTone::Danger), 0, Qt::AlignTop);
        auto* v = new QVBoxLayout;
        v->addWidget(text(e.medicineName + QStringLiteral(" · Batch ") + e.batchNo, 10.5, true));
        v->addWidget(text(QStringLiteral("Patient: ") + e.patientName + QStringLiteral(" · Prescribed by: ") + e.doctorName +
                              QStringLiteral(" (Reg: ") + e.doctorRegNo + QLatin1Char(')'),
                          9, false, true));
        // Written as day, month, year without leading zeros: 5 March 2026 gives "5/3/2026".
        const QDate d = e.time.date();
        v->addWidget(text(QStringLiteral("Qty: ") + QString::number(e.quantity) + QStringLiteral(" units · Date: ") +
                              QString::number(d.day()) + QLatin1Char('/') + QString::number(d.month()) + QLatin1Char('/') +
                              QString::number(d.year()),
                          9, false, true));
        h->addLayout(v, 1);
        register_->addWidget(card);
    }
}

void PharmacyPosScreen::refreshTabs() {
    // The radar count comes from the same function that refreshRadar() lists from, so after a
    // records change both have to be refreshed together, as onStateChanged() does.
    const auto& r = ctx_.state.sectorRecords();
    tabs_->setTabText(1, QStringLiteral("Expiry Radar (") +
                             QString::number(nearExpiryMedicines(r.batches, Platform::clock().now()).size()) +
                             QLatin1Char(')'));
    tabs_->setTabText(2, QStringLiteral("Schedule H Register (") + QString::number(r.scheduleH.size()) + QLatin1Char(')'));
}

void PharmacyPosScreen::onStateChanged(Changes what) {
    // Changes to other parts of the state are ignored. The bill is not redrawn here, since it is
    // no part of the records and its lines carry their own copies of name and total.
    if (!what.testFlag(Change::SectorRecords)) return;
    refreshList();
    refreshRadar();
    refreshRegister();
    refreshTabs();
}

int PharmacyPosScreen::currentTab() const { return tabs_->currentIndex(); }
void PharmacyPosScreen::setCurrentTab(int index) { tabs_->setCurrentIndex(index); }
QString PharmacyPosScreen::noticeText() const { return notice_->text(); }

// ---- dialogs -------------------------------------------------------------------------------

QWidget* PharmacyPosScreen::openLooseDialog(const QString& batchId) {
    // Opens the dialog and returns at once; the count reaches the bill later, through the button
    // handler. An unknown batch gives nullptr and no dialog.
    const MedicineBatch* b = ctx_.state.sectorRecords().batch(batchId);
    if (!b) return nullptr;
    auto* d = new QDialog(this);
    d->setObjectName(QStringLiteral("looseTabletDialog"));
    // The dialog deletes itself when closed, so the returned pointer must not be used after that.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("Loose Tablet Dispenser: ") + b->name);
    auto* v = new QVBoxLayout(d);
    v->addWidget(text(QStringLiteral("Loose Tablet Dispenser: ") + b->name, 11.5, true));
    v->addWidget(text(QStringLiteral("Strip Size: ") + QString::number(b->stripSize) + QStringLiteral(" tablets / strip"), 9.5));
    // A strip of 10 at 45 rupees shows 4.50 per tablet. A strip size of zero or less would break
    // the division, so the full strip price is shown instead.
    const double perTablet = b->stripSize > 0 ? b->stripMrp / b->stripSize : b->stripMrp;
    v->addWidget(text(QStringLiteral("Strip MRP: ₹") + money::shortestWithFraction(b->stripMrp) + QStringLiteral(" (₹") +
                          money::fixed(perTablet, 2) + QStringLiteral(" per tablet)"),
                      9.5));
    v->addWidget(text(QStringLiteral("Number of Loose Tablets to Sell"), 9, false, true));
    auto* count = new QLineEdit(QStringLiteral("3"));
    count->setObjectName(QStringLiteral("looseCount"));
    v->addWidget(count);
    auto* buttons = new QHBoxLayout;
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("outline"));
    auto* add = button(QStringLiteral("Add to Bill"), QStringLiteral("primary"));
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(add);
    v->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    // The handler keeps the id and not the pointer, because the records may change while the
    // dialog is open; addLooseTablets() looks the batch up afresh.
    const QString id = b->id;
    connect(add, &QPushButton::clicked, d, [this, d, count, id] {
        bool ok = false;
        const int n = count->text().trimmed().toInt(&ok);
        // Anything that is not a positive whole number counts as one tablet: "4" adds 4, while an
        // empty field, "abc", "0" or "2.5" adds 1.
        addLooseTablets(id, ok && n > 0 ? n : 1);
        d->accept();
    });
    d->open();
    return d;
}

QWidget* PharmacyPosScreen::openAddBatchDialog() {
    auto* d = new QDialog(this);
    d->setObjectName(QStringLiteral("addBatchDialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("Add New Medicine Batch"));
    auto* v = new QVBoxLayout(d);
    v->addWidget(text(QStringLiteral("Add New Medicine Batch"), 12, true));
    // Adds a caption and a text field below it and hands back the field. The lambda is used only
    // while the dialog is being built, so capturing the layout by reference is enough.
    auto field = [&](const QString& label, const QString& value, const QString& name) {
        v->addWidget(text(label, 9, false, true));
        auto* e = new QLineEdit(value);
        e->setObjectName(name);
        v->addWidget(e);
        return e;
    };
    auto* name = field(QStringLiteral("Medicine Name *"), {}, QStringLiteral("batchName"));
    auto* salt = field(QStringLiteral("Generic Salt Composition"), {}, QStringLiteral("batchSalt"));
    auto* batchNo = field(QStringLiteral("Batch No *"), {}, QStringLiteral("batchNo"));
    auto* price = field(QStringLiteral("Selling Price (₹)"), {}, QStringLiteral("batchPrice"));
    auto* stock = field(QStringLiteral("Stock (Packs / Strips)"), QStringLiteral("50"), QStringLiteral("batchStock"));
    auto* scheduleH = new QCheckBox(QStringLiteral("Schedule H Prescription Drug (Requires Doctor Reg)"));
    v->addWidget(scheduleH);
    auto* error = text(QString(), 9);
    auto* cancel = button(QStringLiteral("Cancel"), {});
    auto* save = button(QStringLiteral("Save Batch"), {});
    dialogform::addErrorAndButtons(v, error, cancel, save, this);
    connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    // The widget pointers are captured by copy because the handler runs after this method has
    // returned. They stay valid, as the dialog owns the fields and is also the context of the
    // connection.
    connect(save, &QPushButton::clicked, d, [=, this] {
        // Without a name nothing is saved and the dialog stays open.
        if (name->text().trimmed().isEmpty()) return;
        MedicineBatch b;
        b.name = name->text().trimmed();
        b.salt = salt->text().trimmed().isEmpty() ? QStringLiteral("General Formulation") : salt->text().trimmed();
        b.batchNo = batchNo->text().trimmed().isEmpty() ? QStringLiteral("BT-001") : batchNo->text().trimmed();
        // The form has no expiry field, so a batch is given 365 days from now: one saved on 10
        // March 2025 expires on 10 March 2026.
        b.expiry = Timestamp::fromMicros(Platform::clock().now().micros() + 365 * kDayMicros);
        bool ok = false;
        const double mrp = price->text().trimmed().toDouble(&ok);
        // Text that does not parse as a number falls back to 90, as does an empty field.
        b.stripMrp = ok ? mrp : 90;
        const int strips = stock->text().trimmed().toInt(&ok);
        // The flag was set again by toInt(), so a bad price does not affect the stock. A typed 0
        // is kept as 0; only unreadable text becomes 50.
        b.stock = ok ? strips : 50;
        // Fixed at ten tablets, so the loose tablet dialog shows a tenth of the strip price for
        // such a batch, 9.00 for the fallback price of 90.
        b.stripSize = 10;
        b.scheduleH = scheduleH->isChecked();
        try {
            ctx_.state.runSectorOperation([&](SectorBooks& s) { return s.addMedicineBatch(b); });
        } catch (const std::exception& e) {
            // On failure the dialog stays open with the input intact, so the user can save again;
            // accept() is reached only after the batch was stored.
            error->setText(failureText(QStringLiteral("Batch save nahi ho paya"), e));
            error->show();
            return;
        }
        d->accept();
    });
    d->open();
    return d;
}

}  // namespace tijorix::ui
