/*
 * Shows the workshop's job cards with their running figures, takes in new jobs and closes jobs
 * against payment. The records live in AppState: new jobs and deliveries are written through
 * runSectorOperation, and neither path redraws the board itself. The redraw comes back through
 * AppState::changed, where onStateChanged calls refresh to rebuild the figures, the filter chips
 * and the cards. Changing the filter goes straight to refresh, as it touches no record. For UPI
 * the money is collected before the delivery is written, so a failed write has to hand the payment
 * back.
 */
#include "sectors/services_workshop_screen.h"

#include "app/app_context.h"
#include "components/empty_state.h"
#include "components/inline_alert.h"
#include "components/page_body.h"
#include "components/section_card.h"
#include "components/stat_tile.h"
#include "foundation/money.h"
#include "components/dialog_form.h"
#include "sectors/sector_ui.h"
#include "state/app_state.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

using namespace sectorui;

namespace {

// Colours both the status chip and the total on a card, so the two agree. The return after the
// switch covers a value outside the enum.
PillTone toneOf(JobStatus s) {
    switch (s) {
    case JobStatus::received: return PillTone::Warning;
    case JobStatus::inProgress: return PillTone::Info;
    case JobStatus::ready: return PillTone::Success;
    case JobStatus::delivered: return PillTone::Neutral;
    }
    return PillTone::Neutral;
}

// Trims the text and reads it with a point as the decimal mark: " 1200.5 " gives 1200.5, while an
// empty or unreadable text gives the fallback.
double numberOr(const QString& t, double fallback) {
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? v : fallback;
}

}  // namespace

// Supplies the wording for the filter chips as well as the cards, so a chip reads the same as the
// status it selects.
QString ServicesWorkshopScreen::statusLabel(JobStatus s) {
    switch (s) {
    case JobStatus::received: return QStringLiteral("Received");
    case JobStatus::inProgress: return QStringLiteral("In progress");
    case JobStatus::ready: return QStringLiteral("Ready");
    case JobStatus::delivered: return QStringLiteral("Delivered");
    }
    return QStringLiteral("Received");
}

ServicesWorkshopScreen::ServicesWorkshopScreen(AppContext& ctx, bool embedded, QWidget* parent)
    : QWidget(parent), ctx_(ctx), embedded_(embedded) {
    setObjectName(QStringLiteral("servicesWorkshopScreen"));
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);

    auto* figures = new QWidget;
    auto* fh = new QHBoxLayout(figures);
    fh->setContentsMargins(0, 0, 0, 0);
    open_ = new StatTile(QStringLiteral("Open Jobs"), QString());
    parts_ = new StatTile(QStringLiteral("Parts Value"), QString());
    labor_ = new StatTile(QStringLiteral("Labor Value"), QString());
    fh->addWidget(open_);
    fh->addWidget(parts_);
    fh->addWidget(labor_);
    auto* add = button(QStringLiteral("New Job Card"), QStringLiteral("primary"));
    connect(add, &QPushButton::clicked, this, [this] { openNewJobDialog(); });
    v->addWidget(new SectionCard(QStringLiteral("Workshop Board"),
                                 QStringLiteral("Job cards, technician allocation aur 18% service GST"), add, figures));

    notice_ = new Notice;
    v->addWidget(notice_);

    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(6);
    // refresh finds a chip's status by position, so "All jobs" has to stay first and the rest must
    // follow the order of kAllJobStatuses.
    const QList<std::pair<QString, std::optional<JobStatus>>> filters = {
        {QStringLiteral("All jobs"), std::nullopt},
        {statusLabel(JobStatus::received), JobStatus::received},
        {statusLabel(JobStatus::inProgress), JobStatus::inProgress},
        {statusLabel(JobStatus::ready), JobStatus::ready},
        {statusLabel(JobStatus::delivered), JobStatus::delivered},
    };
    for (const auto& [label, value] : filters) {
        auto* b = button(label, QStringLiteral("tonal"));
        // A click toggles a checkable button by itself. refresh then sets the checked state again
        // from filter_, so clicking the active chip leaves it checked.
        b->setCheckable(true);
        // Gives the click handler its own copy, since it runs long after this loop and its list
        // are gone.
        const std::optional<JobStatus> f = value;
        connect(b, &QPushButton::clicked, this, [this, f] { setFilter(f); });
        chips_ << b;
        chipRow->addWidget(b);
    }
    chipRow->addStretch(1);
    v->addLayout(chipRow);

    // The cards have a layout of their own, so that refresh can empty it without touching the
    // figures, the notice or the chips above.
    cards_ = new QVBoxLayout;
    cards_->setSpacing(10);
    v->addLayout(cards_);
    v->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new PageBody(content, embedded));
    // The board depends on this signal to show a new or delivered job, because the methods that
    // write them do not call refresh.
    connect(&ctx_.state, &AppState::changed, this, &ServicesWorkshopScreen::onStateChanged);
    // Must come last: refresh writes to the tiles, the chips and the card layout created above.
    refresh();
}

void ServicesWorkshopScreen::setFilter(std::optional<JobStatus> filter) {
    filter_ = filter;
    refresh();
}

QStringList ServicesWorkshopScreen::shownJobs() const { return shown_; }
QString ServicesWorkshopScreen::openJobsText() const { return open_->value(); }
QString ServicesWorkshopScreen::partsValueText() const { return parts_->value(); }
QString ServicesWorkshopScreen::laborValueText() const { return labor_->value(); }
QString ServicesWorkshopScreen::noticeText() const { return notice_->text(); }

void ServicesWorkshopScreen::onStateChanged(Changes what) {
    // Rebuilding discards and recreates the cards on show, so changes that leave the sector
    // records alone are ignored.
    if (what.testFlag(Change::SectorRecords)) refresh();
}

// Computes the figures over all jobs and then builds cards for those that pass the filter, so the
// tiles do not change with the filter. Delivered jobs leave the open count but still add to the
// parts and labour values. With one received job of 1200 parts and 500 labour and one delivered
// job of 300 and 200, the tiles show 1 open, 1500 parts and 700 labour.
void ServicesWorkshopScreen::refresh() {
    const auto& jobs = ctx_.state.sectorRecords().jobCards;
    int open = 0;
    double parts = 0, labor = 0;
    for (const JobCard& c : jobs) {
        if (c.status != JobStatus::delivered) ++open;
        parts += c.partsCost;
        labor += c.laborCost;
    }
    open_->setValue(QString::number(open));
    parts_->setValue(rupees(parts));
    labor_->setValue(rupees(labor));
    for (int i = 0; i < chips_.size(); ++i) {
        // Chip 0 stands for no filter and chip i for kAllJobStatuses[i - 1], so chip 2 is the
        // array's second status. Two empty optionals compare equal, which checks "All jobs" when
        // no filter is set.
        const std::optional<JobStatus> f = i == 0 ? std::nullopt : std::optional<JobStatus>(kAllJobStatuses[size_t(i - 1)]);
        chips_[i]->setChecked(f == filter_);
    }

    // The cards and shown_ are emptied together and filled in the same loop, so shownJobs keeps
    // matching the board in content and order.
    clear(cards_);
    shown_.clear();
    for (const JobCard& c : jobs) {
        if (filter_ && c.status != *filter_) continue;
        shown_ << c.id;
        auto* card = new Card;
        card->setObjectName(QStringLiteral("job:") + c.id);
        auto* cv = new QVBoxLayout(card);
        cv->setContentsMargins(14, 12, 14, 12);
        cv->setSpacing(4);
        auto* top = new QHBoxLayout;
        top->addWidget(text(c.id + QStringLiteral(" · ") + c.vehicle, 11, true), 1);
        top->addWidget(chip(statusLabel(c.status), toneOf(c.status)));
        cv->addLayout(top);
        QString who = c.customerName;
        if (!c.phone.trimmed().isEmpty()) who += QStringLiteral(" · ") + c.phone;
        who += QStringLiteral(" · ") + c.service;
        auto* whoLabel = text(who, 9.5);
        // Wrapped text would otherwise make the card grow with a long service name. The label is
        // held to two lines: a line spacing of 15 gives 32 pixels.
        whoLabel->setMaximumHeight(whoLabel->fontMetrics().lineSpacing() * 2 + 2);
        cv->addWidget(whoLabel);
        cv->addWidget(text(QStringLiteral("Technician: ") + c.technician, 9, false, true));
        if (!c.complaint.trimmed().isEmpty()) cv->addWidget(new InlineAlert(c.complaint, PillTone::Neutral, QStringLiteral("📝")));
        auto* figures = new QHBoxLayout;
        for (const auto& [label, value] : {std::pair<QString, double>{QStringLiteral("Parts"), c.partsCost},
                                           std::pair<QString, double>{QStringLiteral("Labor"), c.laborCost}}) {
            auto* col = new QVBoxLayout;
            col->addWidget(text(label, 8.5, false, true));
            col->addWidget(text(rupees(value), 10.5, true));
            figures->addLayout(col, 1);
        }
        auto* totalCol = new QVBoxLayout;
        totalCol->addWidget(text(QStringLiteral("Total"), 8.5, false, true));
        // Takes the total stored on the job and does not add up the two columns beside it, so it
        // is the same amount deliver collects.
        auto* total = text(rupees(c.total), 12, true);
        total->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::toneColors(toneOf(c.status), false).foreground.name()));
        totalCol->addWidget(total);
        figures->addLayout(totalCol, 1);
        cv->addLayout(figures);
        // A delivered job gets no payment buttons; deliver checks the status again for calls that
        // come from elsewhere.
        if (c.status != JobStatus::delivered) {
            auto* upi = button(QStringLiteral("Invoice & collect via UPI QR"), QStringLiteral("primary"));
            auto* cash = button(QStringLiteral("Cash collected — deliver"), QStringLiteral("outline"));
            // The handlers keep the id and not the card record, which belongs to the state and may
            // have changed or moved by the time of the click.
            const QString id = c.id;
            connect(upi, &QPushButton::clicked, this, [this, id] { deliver(id, PayMode::Upi); });
            connect(cash, &QPushButton::clicked, this, [this, id] { deliver(id, PayMode::Cash); });
            cv->addWidget(upi);
            cv->addWidget(cash);
        }
        cards_->addWidget(card);
    }
    if (shown_.isEmpty())
        cards_->addWidget(new EmptyState(QStringLiteral("🔧"), QStringLiteral("Koi job card nahi"),
                                         QStringLiteral("Pehla job card banayein — customer, device aur estimate ke saath.")));
}

// Settles a job in the order check, collect, write. An unknown id or a job already delivered is
// ignored silently, which also makes a second call for the same job harmless. Success and failure
// are both reported in the notice strip.
void ServicesWorkshopScreen::deliver(const QString& jobId, PayMode mode) {
    const JobCard* c = ctx_.state.sectorRecords().jobCard(jobId);
    if (!c || c->status == JobStatus::delivered) return;
    // Copied now so that nothing has to read the job record again after the payment dialog, during
    // which the state can change.
    const double total = c->total;
    // Stops a zero or negative total before a QR code is shown or a sale is written.
    if (money::roundPaise(total) <= 0) {
        notice_->show(QStringLiteral("Job card ") + jobId + QStringLiteral(" ka total ₹0 hai — pehle estimate daalein."),
                      PillTone::Warning, 5000);
        return;
    }
    // Becomes null if the screen is destroyed while the payment dialog is open, which a plain this
    // could not reveal.
    QPointer<ServicesWorkshopScreen> self(this);
    UpiCollection upi;
    // For cash the first test fails, so no dialog opens and upi stays empty. For UPI the result is
    // stored inside the condition because the catch block below needs it, and an unpaid collection
    // ends here with the job still open.
    if (mode == PayMode::Upi && (!(upi = collectUpi(this, ctx_, QStringLiteral("Tijorix Services"), total, jobId)) || !self))
        return;
    try {
        ctx_.state.runSectorOperation([&](SectorBooks& s) { return s.deliverJobCard(jobId, mode); });
    } catch (const std::exception& e) {
        // The money may already be in although the delivery was not stored, so the payment is
        // handed back before the error is shown. An empty collection, as with cash, passes through
        // without effect.
        handBackUpi(ctx_, upi);
        notice_->show(failureText(QStringLiteral("Delivery save nahi ho payi"), e), PillTone::Danger, 6000);
        return;
    }
    notice_->show(jobId + QStringLiteral(" delivered · ") + rupees(total) +
                      (mode == PayMode::Upi ? QStringLiteral(" received via UPI.") : QStringLiteral(" received in cash.")),
                  PillTone::Success, 4000);
}

// Opens the form and returns at once with the dialog still on screen. The dialog deletes itself
// when closed, so a caller must not keep the pointer beyond that.
QWidget* ServicesWorkshopScreen::openNewJobDialog() {
    auto* d = new QDialog(this);
    d->setObjectName(QStringLiteral("newJobDialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("Create New Service Job Card"));
    d->setMinimumWidth(440);
    auto* v = new QVBoxLayout(d);
    v->addWidget(text(QStringLiteral("Create New Service Job Card"), 12, true));
    // Adds a caption and its input to the dialog and returns the input for reading later.
    // Capturing by reference is fine here because the helper is used just while this function
    // runs.
    auto field = [&](const QString& label, const QString& value, const QString& name) {
        v->addWidget(text(label, 9, false, true));
        auto* e = new QLineEdit(value);
        e->setObjectName(name);
        v->addWidget(e);
        return e;
    };
    auto* customer = field(QStringLiteral("Customer Name *"), {}, QStringLiteral("jobCustomer"));
    auto* phone = field(QStringLiteral("Phone Number"), {}, QStringLiteral("jobPhone"));
    auto* vehicle = field(QStringLiteral("Vehicle / Device (e.g. Creta MH12 or iPhone 14)"), {}, QStringLiteral("jobVehicle"));
    auto* service = field(QStringLiteral("Service Required (e.g. Major Service / Screen Fix)"), {}, QStringLiteral("jobService"));
    auto* tech = field(QStringLiteral("Assigned Technician"), QStringLiteral("Senior Tech"), QStringLiteral("jobTechnician"));
    auto* parts = field(QStringLiteral("Est. Parts Cost (₹)"), QStringLiteral("0"), QStringLiteral("jobParts"));
    auto* labor = field(QStringLiteral("Est. Labor (₹)"), QStringLiteral("500"), QStringLiteral("jobLabor"));
    auto* issues = field(QStringLiteral("Customer Reported Issues"), {}, QStringLiteral("jobIssues"));
    auto* error = text(QString(), 9);
    auto* cancel = button(QStringLiteral("Cancel"), {});
    auto* create = button(QStringLiteral("Create Job Card"), {});
    dialogform::addErrorAndButtons(v, error, cancel, create, this);
    connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    // Runs after this function has returned, so the input pointers are captured by value. The
    // dialog is the connection's context, which ends the connection together with the inputs it
    // reads.
    connect(create, &QPushButton::clicked, d, [=, this] {
        // A name of blanks counts as empty; the dialog stays open and nothing is added.
        if (customer->text().trimmed().isEmpty()) return;
        // The id and the total are not filled in here; addJobCard receives the card without them.
        JobCard c;
        c.customerName = customer->text().trimmed();
        c.phone = phone->text().trimmed();
        c.vehicle = vehicle->text().trimmed().isEmpty() ? QStringLiteral("General Item") : vehicle->text().trimmed();
        c.service = service->text().trimmed().isEmpty() ? QStringLiteral("Standard Service") : service->text().trimmed();
        c.technician = tech->text().trimmed();
        c.status = JobStatus::received;
        // Unreadable amounts count as 0. The 500 offered for labour is starting text and no
        // fallback, so clearing that field gives 0.
        c.partsCost = numberOr(parts->text(), 0);
        c.laborCost = numberOr(labor->text(), 0);
        c.complaint = issues->text().trimmed();
        try {
            ctx_.state.runSectorOperation([&](SectorBooks& s) { return s.addJobCard(c); });
        } catch (const std::exception& e) {
            // The dialog is left open with its entries, so the owner can correct them and try
            // again.
            error->setText(failureText(QStringLiteral("Job card save nahi ho paya"), e));
            error->show();
            return;
        }
        d->accept();
    });
    d->open();
    return d;
}

}  // namespace tijorix::ui
