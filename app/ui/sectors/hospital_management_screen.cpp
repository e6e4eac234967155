/*
 * Shows a clinic's outpatient queue, prescriptions and beds on three tabs, all drawn from the
 * sector records in the application state. Buttons and dialogs do not edit the widgets: they run
 * an operation on the books through the state, and when the state reports changed sector records
 * all three lists are built again. Cards therefore live only until the next change, and their
 * buttons carry copies of the patient or bed number and not references into the records. A failed
 * operation arrives as an exception and is turned into a message on the screen or in the open
 * dialog.
 */
#include "sectors/hospital_management_screen.h"

#include "app/app_context.h"
#include "components/terminal_header.h"
#include "components/dialog_form.h"
#include "sectors/sector_ui.h"
#include "state/app_state.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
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

const QColor kAccent(0x25, 0x63, 0xEB);

// The scroll area takes ownership of the content. Making it resizable lets the page follow the
// width of the viewport; otherwise it would keep its own size.
QScrollArea* scrolled(QWidget* content) {
    auto* s = new QScrollArea;
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    s->setWidget(content);
    return s;
}

// The last line is a catch-all: a status that is neither completed nor in consultation, an unknown
// one included, gets the warning tone.
PillTone statusTone(const QString& status) {
    if (status == QLatin1String(Patient::kCompleted)) return PillTone::Success;
    if (status == QLatin1String(Patient::kInConsult)) return PillTone::Info;
    return PillTone::Warning;
}

// Up to six significant digits without trailing zeros, so 98.6 stays "98.6" and 70.0 becomes "70".
QString numberText(double v) { return QString::number(v, 'g', 6); }

// Adds a caption with its edit below it and returns the edit, which the dialogs read when the user
// saves. The object name lets the edit be found from outside.
QLineEdit* field(QVBoxLayout* v, const QString& label, const QString& value, const QString& name) {
    v->addWidget(text(label, 9, false, true));
    auto* e = new QLineEdit(value);
    e->setObjectName(name);
    v->addWidget(e);
    return e;
}

// A combo box selects its first item when an empty one is filled, so the order of the items also
// decides the default.
QComboBox* choice(QVBoxLayout* v, const QString& label, const QStringList& items, const QString& name) {
    v->addWidget(text(label, 9, false, true));
    auto* c = new QComboBox;
    c->addItems(items);
    c->setObjectName(name);
    v->addWidget(c);
    return c;
}

}  // namespace

// The context is kept by reference and must outlive the screen. The layouts that the refresh
// methods fill, the heading and the notice all have to exist before refresh() runs at the end.
HospitalManagementScreen::HospitalManagementScreen(AppContext& ctx, bool embedded, QWidget* parent)
    : QWidget(parent), ctx_(ctx), embedded_(embedded) {
    setObjectName(QStringLiteral("hospitalManagementScreen"));
    tabs_ = new QTabBar;
    tabs_->addTab(QStringLiteral("OPD Patients && Tokens"));  // "&&": a plain "&" on a tab
    tabs_->addTab(QStringLiteral("Doctor Rx && Consult"));
    tabs_->addTab(QStringLiteral("Wards && Beds"));
    tabs_->setExpanding(false);
    auto* add = button(QStringLiteral("New Patient OPD"), QStringLiteral("primary"));
    // The lambda drops both the checked flag of clicked() and the dialog pointer that the call
    // returns.
    connect(add, &QPushButton::clicked, this, [this] { openRegisterDialog(); });
    header_ = new TerminalHeader(QStringLiteral("🏥"), QStringLiteral("Hospital & Clinic Care"),
                                 QStringLiteral("OPD queue · Vitals & EHR · Digital Rx · Beds · GST-exempt medical bills"),
                                 add, tabs_, kAccent);

    // Returns the page widget and hands its layout back through the reference parameter, since the
    // caller needs both: the layout to fill, the widget to put in a scroll area.
    auto page = [](QVBoxLayout*& body) {
        auto* host = new QWidget;
        body = new QVBoxLayout(host);
        body->setContentsMargins(16, 12, 16, 16);
        body->setSpacing(10);
        return host;
    };
    QVBoxLayout* opd = nullptr;
    QWidget* opdHost = page(opd);
    auto* heading = new QHBoxLayout;
    queueHeading_ = text(QString(), 12, true);
    heading->addWidget(queueHeading_, 1);
    heading->addWidget(chip(QStringLiteral("GST exempt (Notif. 12/2017)"), PillTone::Success));
    opd->addLayout(heading);
    // The cards get a layout of their own inside the page, so that clearing it on a refresh leaves
    // the heading above and the stretch below untouched.
    queue_ = new QVBoxLayout;
    queue_->setSpacing(10);
    opd->addLayout(queue_);
    // Takes up the spare height, so a short queue stays at the top instead of spreading over the
    // page.
    opd->addStretch(1);

    QVBoxLayout* rxBody = nullptr;
    QWidget* rxHost = page(rxBody);
    rx_ = new QVBoxLayout;
    rx_->setSpacing(10);
    rxBody->addLayout(rx_);
    rxBody->addStretch(1);

    QVBoxLayout* bedBody = nullptr;
    QWidget* bedHost = page(bedBody);
    auto* legend = new QHBoxLayout;
    legend->addWidget(text(QStringLiteral("In-Patient (IPD) Ward & Bed Occupancy"), 12, true), 1);
    legend->addWidget(chip(QStringLiteral("Available"), PillTone::Success));
    legend->addWidget(chip(QStringLiteral("Occupied"), PillTone::Danger));
    bedBody->addLayout(legend);
    beds_ = new QVBoxLayout;
    bedBody->addLayout(beds_);
    bedBody->addStretch(1);

    pages_ = new QStackedWidget;
    // The pages must be added in the same order as the tabs, because the tab index is passed on
    // unchanged as the page index.
    pages_->addWidget(scrolled(opdHost));
    pages_->addWidget(scrolled(rxHost));
    pages_->addWidget(scrolled(bedHost));
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);

    // Placed outside the page stack, so a message stays visible whichever tab is open.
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
    connect(&ctx_.state, &AppState::changed, this, &HospitalManagementScreen::onStateChanged);
    // The first fill has to be asked for, since the connection above reports only later changes.
    refresh();
}

// The first doctor on record is the one named on new prescriptions. The empty test is needed
// because first() must not be called on an empty list; without doctors the result is "Duty Doctor
// (MD)".
QString HospitalManagementScreen::clinicDoctor() const {
    const auto& doctors = ctx_.state.sectorRecords().doctors;
    return (doctors.isEmpty() ? QStringLiteral("Duty Doctor") : doctors.first().name) + QStringLiteral(" (MD)");
}

void HospitalManagementScreen::refresh() {
    refreshQueue();
    refreshPrescriptions();
    refreshBeds();
}

// One signal can carry several kinds of change, so the flag is tested and other changes leave the
// cards alone. The flag does not tell which of the sector lists changed, so all three are redrawn.
void HospitalManagementScreen::onStateChanged(Changes what) {
    if (what.testFlag(Change::SectorRecords)) refresh();
}

// Rebuilds the queue from the records. It must empty the layout first, or each refresh would add a
// second set of cards below the old ones.
void HospitalManagementScreen::refreshQueue() {
    clear(queue_);
    const auto& patients = ctx_.state.sectorRecords().patients;
    queueHeading_->setText(QStringLiteral("OPD Token Queue (") + QString::number(patients.size()) +
                           QStringLiteral(" registered)"));
    if (patients.isEmpty())
        queue_->addWidget(text(QStringLiteral("Koi patient registered nahi — \"New Patient OPD\" se token banayein."), 10,
                               false, true));
    for (const Patient& p : patients) {
        auto* card = new Card;
        card->setObjectName(QStringLiteral("patient:") + p.uhid);
        auto* h = new QHBoxLayout(card);
        h->setContentsMargins(12, 10, 12, 10);
        h->setSpacing(12);
        // The token and the status chip at the right take their tone from the same status, so the
        // two agree.
        auto* token = chip(QStringLiteral("#") + QString::number(p.token), statusTone(p.status));
        h->addWidget(token, 0, Qt::AlignTop);
        auto* v = new QVBoxLayout;
        v->setSpacing(3);
        auto* nameRow = new QHBoxLayout;
        nameRow->addWidget(text(p.name, 11, true));
        nameRow->addWidget(text(p.gender + QStringLiteral(", ") + QString::number(p.age) + QStringLiteral(" yrs"), 9.5, false,
                                true));
        // An unset and an empty blood group are treated alike, which avoids an empty chip.
        if (p.bloodGroup && !p.bloodGroup->isEmpty()) nameRow->addWidget(chip(*p.bloodGroup, PillTone::Danger));
        nameRow->addStretch(1);
        v->addLayout(nameRow);
        v->addWidget(text(p.uhid + QStringLiteral(" · Dept: ") + p.department + QStringLiteral(" · Ph: ") + p.phone, 9, false,
                          true));
        v->addWidget(text(QStringLiteral("Complaint: ") + p.complaint, 9.5));
        auto* vitals = new QHBoxLayout;
        // Each reading is optional and is tested by itself, so a value that was not taken has no
        // chip and cannot be mistaken for a zero.
        if (p.vitals.bp) vitals->addWidget(chip(QStringLiteral("BP: ") + *p.vitals.bp, PillTone::Neutral));
        if (p.vitals.pulse)
            vitals->addWidget(chip(QStringLiteral("Pulse: ") + QString::number(*p.vitals.pulse) + QStringLiteral(" bpm"),
                                   PillTone::Neutral));
        if (p.vitals.temperature)
            vitals->addWidget(chip(QStringLiteral("Temp: ") + numberText(*p.vitals.temperature) + QStringLiteral(" °F"),
                                   PillTone::Neutral));
        if (p.vitals.spo2)
            vitals->addWidget(chip(QStringLiteral("SpO2: ") + QString::number(*p.vitals.spo2) + QStringLiteral("%"),
                                   PillTone::Neutral));
        if (p.vitals.weight)
            vitals->addWidget(chip(QStringLiteral("Wt: ") + numberText(*p.vitals.weight) + QStringLiteral(" kg"),
                                   PillTone::Neutral));
        vitals->addStretch(1);
        v->addLayout(vitals);
        h->addLayout(v, 1);

        auto* side = new QVBoxLayout;
        side->addWidget(chip(p.status, statusTone(p.status)), 0, Qt::AlignRight);
        // The buttons outlive this loop, and the records behind p may have changed by the time one
        // is clicked. The lambdas therefore capture this copy and look the patient up again.
        const QString uhid = p.uhid;
        // Once the fee is paid the card offers no way to take it again; collectFee() repeats the
        // test for a click on a card that is out of date.
        if (p.feePaid()) {
            side->addWidget(chip(QStringLiteral("Fee paid ₹500"), PillTone::Success), 0, Qt::AlignRight);
        } else {
            // The ₹500 in these captions is plain text, as it is in the notice, while collectFee()
            // asks for SectorBooks::kOpdFee. A change of the fee has to touch both.
            auto* fee = button(QStringLiteral("OPD Fee ₹500"), QStringLiteral("tonal"));
            auto* cash = button(QStringLiteral("Cash ₹500"), QStringLiteral("outline"));
            connect(fee, &QPushButton::clicked, this, [this, uhid] { collectFee(uhid, PayMode::Upi); });
            connect(cash, &QPushButton::clicked, this, [this, uhid] { collectFee(uhid, PayMode::Cash); });
            side->addWidget(fee);
            side->addWidget(cash);
        }
        auto* rx = button(QStringLiteral("Write Rx / Consult"), QStringLiteral("primary"));
        connect(rx, &QPushButton::clicked, this, [this, uhid] { openPrescriptionDialog(uhid); });
        side->addWidget(rx);
        side->addStretch(1);
        // A layout cannot be given a maximum width, so the column is wrapped in a widget that can.
        auto* sideHost = new QWidget;
        sideHost->setLayout(side);
        sideHost->setMaximumWidth(300);
        h->addWidget(sideHost);
        queue_->addWidget(card);
    }
}

// These cards are for reading only: they have no buttons, so nothing has to be copied out of the
// records for later use.
void HospitalManagementScreen::refreshPrescriptions() {
    clear(rx_);
    const auto& list = ctx_.state.sectorRecords().prescriptions;
    if (list.isEmpty()) rx_->addWidget(text(QStringLiteral("No digital prescriptions written today."), 10, false, true));
    for (const Prescription& rx : list) {
        auto* card = new Card;
        auto* v = new QVBoxLayout(card);
        v->setContentsMargins(12, 10, 12, 10);
        auto* top = new QHBoxLayout;
        top->addWidget(text(QStringLiteral("Rx: ") + rx.patientName + QStringLiteral(" (") + rx.uhid + QLatin1Char(')'), 11, true),
                       1);
        top->addWidget(chip(rx.doctor, PillTone::Info));
        v->addLayout(top);
        v->addWidget(text(QStringLiteral("Diagnosis: ") + rx.diagnosis, 9.5));
        v->addWidget(text(QStringLiteral("Prescribed Medications:"), 9.5, true));
        // One line for each medicine, for example a name followed by "1-0-1 (After Meals) · 5
        // Days".
        for (const PrescriptionMedicine& m : rx.medicines)
            v->addWidget(text(QStringLiteral("💊 ") + m.name + QStringLiteral("   ") + m.dosage + QStringLiteral(" (") + m.timing +
                                  QStringLiteral(") · ") + QString::number(m.days) + QStringLiteral(" Days"),
                              9.5));
        // The heading belongs to the chips, so with no tests ordered both are left out.
        if (!rx.labTests.isEmpty()) {
            v->addWidget(text(QStringLiteral("Ordered Lab Investigations:"), 9.5, true));
            auto* tests = new QHBoxLayout;
            for (const QString& t : rx.labTests) tests->addWidget(chip(t, PillTone::Neutral));
            tests->addStretch(1);
            v->addLayout(tests);
        }
        if (!rx.advice.isEmpty()) v->addWidget(text(QStringLiteral("Advice: ") + rx.advice, 9.5, false, true));
        rx_->addWidget(card);
    }
}

// Lays the beds out three to a row. Unlike the cards of the other lists, the tiles are not put
// into the page's list layout directly but sit one level deeper, in a grid made anew on each
// refresh.
void HospitalManagementScreen::refreshBeds() {
    clear(beds_);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    int at = 0;
    const auto& beds = ctx_.state.sectorRecords().beds;
    if (beds.isEmpty()) beds_->addWidget(text(QStringLiteral("Koi bed nahi jode gaye."), 10, false, true));
    for (const HospitalBed& b : beds) {
        // This one flag decides the outline, the chip and the lower half of the tile, so they
        // cannot contradict each other. Any status other than occupied is shown as vacant and
        // offers the admit button.
        const bool occupied = b.status == BedStatus::occupied;
        auto* tile = new Card;
        tile->setObjectName(QStringLiteral("bed:") + b.bedNo);
        tile->setMaximumSize(280, 160);
        tile->setOutline(occupied ? QColor(0xDC, 0x26, 0x26) : QColor(0x16, 0xA3, 0x4A));
        auto* v = new QVBoxLayout(tile);
        v->setContentsMargins(12, 10, 12, 10);
        auto* top = new QHBoxLayout;
        top->addWidget(text(b.bedNo, 11, true), 1);
        top->addWidget(chip(occupied ? QStringLiteral("Occupied") : QStringLiteral("Vacant"),
                            occupied ? PillTone::Danger : PillTone::Success));
        v->addLayout(top);
        v->addWidget(text(b.ward + QStringLiteral(" · ") + rupees(b.dailyRate) + QStringLiteral(" / day"), 9, false, true));
        if (occupied) {
            // The name and number are optional even on an occupied bed; an unset one gives an
            // empty string here, where reading it directly would be undefined.
            v->addWidget(text(QStringLiteral("Patient: ") + b.patientName.value_or(QString()), 9.5, true));
            v->addWidget(text(b.patientUhid.value_or(QString()), 9, false, true));
        } else {
            auto* admitBtn = button(QStringLiteral("Admit Patient"), QStringLiteral("tonal"));
            // Copied for the same reason as the patient number in the queue: the click comes long
            // after the loop variable is gone.
            const QString bedNo = b.bedNo;
            connect(admitBtn, &QPushButton::clicked, this, [this, bedNo] { admit(bedNo); });
            v->addWidget(admitBtn);
        }
        // Division gives the row and the remainder the column, both from zero: the fifth bed has
        // at = 4 and lands in row 1, column 1.
        grid->addWidget(tile, at / 3, at % 3);
        ++at;
    }
    beds_->addLayout(grid);
}

// Looks the patient up afresh, since the card may be older than the records, and quietly does
// nothing when the patient is gone or has paid. The pointer is not used again after this test; the
// later steps work with the number, because the records may change while a UPI payment is
// collected.
void HospitalManagementScreen::collectFee(const QString& uhid, PayMode mode) {
    const Patient* p = ctx_.state.sectorRecords().patient(uhid);
    if (!p || p->feePaid()) return;
    // This screen can be destroyed while the collection is under way. The guarded pointer then
    // turns null, which is the only way to know that the members must not be touched any more.
    QPointer<HospitalManagementScreen> self(this);
    UpiCollection upi;
    // The order of the tests matters. Cash skips the collection altogether and leaves upi at its
    // default; for UPI the collection runs first, and only after it does the check of self mean
    // anything.
    if (mode == PayMode::Upi &&
        (!(upi = collectUpi(this, ctx_, QStringLiteral("Tijorix Clinic OPD"), SectorBooks::kOpdFee, uhid)) || !self))
        return;
    try {
        ctx_.state.runSectorOperation([&](SectorBooks& s) { return s.collectOpdFee(uhid, mode); });
    } catch (const std::exception& e) {
        // By now a UPI payment may have been collected although the fee was not booked, so the
        // collection is passed to handBackUpi(). In the cash case it still has its default value.
        handBackUpi(ctx_, upi);
        notice_->show(failureText(QStringLiteral("OPD fee save nahi ho payi"), e), PillTone::Danger, 6000);
        return;
    }
    notice_->show(QStringLiteral("OPD fee ₹500 received (") + (mode == PayMode::Upi ? QStringLiteral("UPI") : QStringLiteral("cash")) +
                      QStringLiteral(") for ") + uhid + QLatin1Char('.'),
                  PillTone::Success, 4000);
}

void HospitalManagementScreen::admit(const QString& bedNo) {
    try {
        ctx_.state.runSectorOperation([&](SectorBooks& s) {
            return s.admitToBed(bedNo, QStringLiteral("Admitted Patient"), QStringLiteral("UHID-2026-ADM"));
        });
    } catch (const std::exception& e) {
        // Only a failure is announced here. A successful change shows in the tile itself, once the
        // state reports the new records and the beds are redrawn.
        notice_->show(failureText(QStringLiteral("Bed update nahi ho paya"), e), PillTone::Danger, 6000);
    }
}

// Does not block: open() shows the dialog over its window and returns, and the rest happens in the
// button handlers. The dialog deletes itself when it closes, so a caller may use the returned
// pointer only while it is open.
QWidget* HospitalManagementScreen::openRegisterDialog() {
    auto* d = new QDialog(this);
    d->setObjectName(QStringLiteral("registerPatientDialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("Register New OPD Patient"));
    d->setFixedWidth(480);
    auto* v = new QVBoxLayout(d);
    v->addWidget(text(QStringLiteral("Register New OPD Patient"), 12, true));
    auto* name = field(v, QStringLiteral("Patient Name *"), {}, QStringLiteral("patientName"));
    auto* age = field(v, QStringLiteral("Age *"), {}, QStringLiteral("patientAge"));
    auto* gender = choice(v, QStringLiteral("Gender"), {QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Other")},
                          QStringLiteral("patientGender"));
    auto* phone = field(v, QStringLiteral("Phone Number"), {}, QStringLiteral("patientPhone"));
    auto* dept = choice(v, QStringLiteral("Department"),
                        {QStringLiteral("General OPD"), QStringLiteral("Cardiology"), QStringLiteral("Orthopedics"),
                         QStringLiteral("Pediatrics"), QStringLiteral("ENT"), QStringLiteral("Gynecology")},
                        QStringLiteral("patientDepartment"));
    auto* complaint = field(v, QStringLiteral("Chief Complaint / Symptoms"), {}, QStringLiteral("patientComplaint"));
    v->addWidget(text(QStringLiteral("Patient Vitals at Reception:"), 9.5, true));
    auto* bp = field(v, QStringLiteral("BP (mmHg)"), QStringLiteral("120/80"), QStringLiteral("patientBp"));
    auto* pulse = field(v, QStringLiteral("Pulse (bpm)"), QStringLiteral("76"), QStringLiteral("patientPulse"));
    auto* temp = field(v, QStringLiteral("Temp (°F)"), QStringLiteral("98.6"), QStringLiteral("patientTemp"));
    auto* error = text(QString(), 9);
    auto* cancel = button(QStringLiteral("Cancel"), {});
    auto* save = button(QStringLiteral("Register & Generate Token"), {});
    dialogform::addErrorAndButtons(v, error, cancel, save, this);
    connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    // The field pointers are captured by value, because the local variables are gone when the
    // button is clicked. With the dialog as the context object, the connection ends together with
    // the fields it reads.
    connect(save, &QPushButton::clicked, d, [=, this] {
        // A name of nothing but spaces counts as empty: the dialog stays open and nothing is
        // booked.
        if (name->text().trimmed().isEmpty()) return;
        bool ok = false;
        int years = age->text().trimmed().toInt(&ok);
        if (!ok) years = 25;
        PatientVitals vitals;
        vitals.bp = bp->text().trimmed();
        // toInt() returns 0 for text it cannot read, so only the flag tells that from a typed 0.
        // Unreadable or empty text leaves the reading unset and its chip off the card. The flag is
        // overwritten by each conversion and has to be tested before the next one.
        const int beats = pulse->text().trimmed().toInt(&ok);
        if (ok) vitals.pulse = beats;
        const double degrees = temp->text().trimmed().toDouble(&ok);
        if (ok) vitals.temperature = degrees;
        try {
            ctx_.state.runSectorOperation([&](SectorBooks& s) {
                // Five texts follow the age, and the compiler cannot notice two of them swapped,
                // so their order needs care: complaint, department, gender, name, phone.
                return s.registerOpdPatient(years, complaint->text().trimmed(), dept->currentText(), gender->currentText(),
                                            name->text().trimmed(), phone->text().trimmed(), vitals);
            });
        } catch (const std::exception& e) {
            // The failure is shown inside the dialog, which stays open with everything that was
            // typed, so the user can correct it and save again.
            error->setText(failureText(QStringLiteral("Patient register nahi ho paya"), e));
            error->show();
            return;
        }
        d->accept();
    });
    d->open();
    return d;
}

// Returns null when the number is not on record, so callers must check the result. The patient
// pointer is used only while the form is being built, not in the save handler.
QWidget* HospitalManagementScreen::openPrescriptionDialog(const QString& uhid) {
    const Patient* p = ctx_.state.sectorRecords().patient(uhid);
    if (!p) return nullptr;
    auto* d = new QDialog(this);
    d->setObjectName(QStringLiteral("prescriptionDialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("Write Rx / Consult"));
    d->setMinimumWidth(460);
    auto* v = new QVBoxLayout(d);
    v->addWidget(text(QStringLiteral("Doctor Rx: ") + p->name + QStringLiteral(" (") + p->uhid + QLatin1Char(')'), 12, true));
    v->addWidget(text(QStringLiteral("Age: ") + QString::number(p->age) + QStringLiteral(" · BP: ") +
                          p->vitals.bp.value_or(QStringLiteral("120/80")) + QStringLiteral(" · Pulse: ") +
                          (p->vitals.pulse ? QString::number(*p->vitals.pulse) : QStringLiteral("76")) + QStringLiteral(" bpm"),
                      9.5, false, true));
    // Starts out with the complaint noted at registration, which can be edited or replaced.
    auto* diagnosis = field(v, QStringLiteral("Diagnosis *"), p->complaint, QStringLiteral("rxDiagnosis"));
    auto* medicine = field(v, QStringLiteral("Medicine Name"), QStringLiteral("Tab. Paracetamol 650mg"), QStringLiteral("rxMedicine"));
    auto* dose = field(v, QStringLiteral("Dose (1-0-1)"), QStringLiteral("1-0-1"), QStringLiteral("rxDose"));
    auto* days = field(v, QStringLiteral("Days"), QStringLiteral("5"), QStringLiteral("rxDays"));
    auto* advice = field(v, QStringLiteral("Doctor Advice & Instructions"), QStringLiteral("Drink plenty of water. Review in 5 days."),
                         QStringLiteral("rxAdvice"));
    auto* save = button(QStringLiteral("Save & Print Prescription"), QStringLiteral("primary"));
    v->addWidget(save);
    // Copied now because the save handler runs later, when the record that p points to may have
    // moved or gone.
    const QString patientName = p->name;
    // The prescription is put together only at this moment, so it holds the fields as they stand
    // on saving, and the doctor as recorded then and not when the dialog was opened.
    connect(save, &QPushButton::clicked, d, [=, this] {
        Prescription rx;
        rx.uhid = uhid;
        rx.patientName = patientName;
        rx.doctor = clinicDoctor();
        rx.diagnosis = diagnosis->text().trimmed();
        bool ok = false;
        // Text that is not a whole number falls back below to 5, the value the field starts with:
        // "7" gives 7 days, "a week" gives 5.
        const int n = days->text().trimmed().toInt(&ok);
        rx.medicines = {PrescriptionMedicine{medicine->text().trimmed(), dose->text().trimmed(), QStringLiteral("After Meals"),
                                             ok ? n : 5}};
        rx.labTests = {QStringLiteral("Complete Blood Count (CBC)")};
        rx.advice = advice->text().trimmed();
        try {
            ctx_.state.runSectorOperation([&](SectorBooks& s) { return s.savePrescription(rx); });
        } catch (const std::exception& e) {
            // This form has no error line, so a failure goes to the notice of the screen behind
            // it. The dialog stays open and keeps the entries.
            notice_->show(failureText(QStringLiteral("Prescription save nahi ho payi"), e), PillTone::Danger, 6000);
            return;
        }
        // Closing marks the dialog for deletion, but Qt carries that out later from the event
        // loop, so the captured name is still valid for the notice that follows.
        d->accept();
        notice_->show(QStringLiteral("Prescription saved for ") + patientName + QLatin1Char('!'), PillTone::Success, 4000);
    });
    d->open();
    return d;
}

int HospitalManagementScreen::currentTab() const { return tabs_->currentIndex(); }
// Goes through the tab bar, whose change signal then turns the page. Setting the page stack
// directly would leave the old tab highlighted.
void HospitalManagementScreen::setCurrentTab(int index) { tabs_->setCurrentIndex(index); }
QString HospitalManagementScreen::noticeText() const { return notice_->text(); }

}  // namespace tijorix::ui
