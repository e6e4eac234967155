/*
 * Turns one combo box choice, plus two date edits for a custom range, into the periods that the
 * statements are read for. User edits and the setters lead to refresh(), which shows or hides the
 * dates and rewrites the summary, and periodsChanged() then tells listeners to read the periods
 * again. gstPeriod() and pnlPeriod() have their own defaults for the usual choice and otherwise
 * share single(). Relative periods count from the day given to the constructor, not from the
 * clock.
 */
#include "accounting/report_period_chooser.h"

#include "accounting/ca_accounting_service.h"
#include "components/clamped_label.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

QDateEdit* dateEdit(const QDate& date, const QString& name) {
    auto* e = new QDateEdit(date);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    return e;
}

}  // namespace

ReportPeriodChooser::ReportPeriodChooser(const QDate& today, QWidget* parent)
    : QWidget(parent), today_(today), box_(new QComboBox), range_(new QWidget),
      from_(dateEdit(QDate(today.year(), today.month(), 1), QStringLiteral("periodFrom"))),
      to_(dateEdit(today, QStringLiteral("periodTo"))),
      summary_(ClampedLabel::styled({}, 2, 0.9, QFont::Normal, true)) {
    setObjectName(QStringLiteral("reportPeriodChooser"));
    box_->setObjectName(QStringLiteral("periodChoice"));
    box_->setAccessibleName(QStringLiteral("Report period"));
    // The entries must stand in the order of Choice, because choice() casts the index straight to
    // the enum: index 2 is LastMonth.
    box_->addItem(QStringLiteral("GST: this month · P&L: year to date"));
    box_->addItem(QStringLiteral("This month"));
    box_->addItem(QStringLiteral("Last month"));
    box_->addItem(QStringLiteral("This quarter"));
    box_->addItem(QStringLiteral("This financial year"));
    box_->addItem(QStringLiteral("Custom range"));
    box_->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    auto* rh = new QHBoxLayout(range_);
    rh->setContentsMargins(0, 0, 0, 0);
    rh->setSpacing(6);
    rh->addWidget(new QLabel(QStringLiteral("From")));
    rh->addWidget(from_);
    rh->addWidget(new QLabel(QStringLiteral("To")));
    rh->addWidget(to_);
    to_->setMinimumDate(from_->date());

    summary_->setObjectName(QStringLiteral("periodSummary"));
    // The choice and what it covers on one line, the two dates under them.
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    auto* h = new QHBoxLayout;
    h->setSpacing(10);
    h->addWidget(box_);
    h->addWidget(summary_, 1);
    v->addLayout(h);
    rh->addStretch(1);
    v->addWidget(range_);

    connect(box_, &QComboBox::currentIndexChanged, this, [this] {
        refresh();
        Q_EMIT periodsChanged();
    });
    // Raising the minimum can push `to_` up, which fires dateChanged and runs this handler again
    // inside the first call. Moving `from_` past `to_` can therefore emit periodsChanged() twice.
    const auto rangeMoved = [this] {
        to_->setMinimumDate(from_->date());
        refresh();
        if (choice() == Custom) Q_EMIT periodsChanged();
    };
    connect(from_, &QDateEdit::dateChanged, this, rangeMoved);
    connect(to_, &QDateEdit::dateChanged, this, rangeMoved);
    refresh();
}

ReportPeriodChooser::Choice ReportPeriodChooser::choice() const { return static_cast<Choice>(box_->currentIndex()); }

void ReportPeriodChooser::setChoice(Choice choice) { box_->setCurrentIndex(choice); }

void ReportPeriodChooser::setCustomRange(const QDate& from, const QDate& to) {
    {
        // Blocked so that rangeMoved does not act on a half-set range. The minimum moves before
        // the end date is set, or an end earlier than the old minimum would be held back by it.
        // From 10 May with to 1 May gives 10 May for both.
        const QSignalBlocker a(from_);
        const QSignalBlocker b(to_);
        from_->setDate(from);
        to_->setMinimumDate(from);
        to_->setDate(to < from ? from : to);
    }
    refresh();
    // Setting Custom again would leave the index unchanged and emit nothing, so that case signals
    // directly. Otherwise the index handler refreshes and emits, which makes one signal either
    // way.
    if (choice() == Custom) Q_EMIT periodsChanged();
    else setChoice(Custom);
}

ReportPeriod ReportPeriodChooser::single() const {
    switch (choice()) {
    case Usual:
    case ThisMonth: return ReportPeriod::month(today_);
    case LastMonth: return ReportPeriod::lastMonth(today_);
    case ThisQuarter: return ReportPeriod::quarter(today_);
    case ThisFinancialYear: return ReportPeriod::financialYear(today_);
    case Custom: return {from_->date(), to_->date()};
    }
    // Reached when the index matches no entry, such as -1 for no selection.
    return ReportPeriod::month(today_);
}

ReportPeriod ReportPeriodChooser::gstPeriod() const {
    return choice() == Usual ? CaAccountingService::defaultGstPeriod(today_) : single();
}

ReportPeriod ReportPeriodChooser::pnlPeriod() const {
    return choice() == Usual ? CaAccountingService::defaultPnlPeriod(today_) : single();
}

QString ReportPeriodChooser::summary() const {
    if (choice() == Usual)
        return QStringLiteral("GST returns ") + gstPeriod().text() + QStringLiteral(" · P&L ") + pnlPeriod().text();
    return single().text();
}

void ReportPeriodChooser::refresh() {
    // Hiding the dates does not reset them, so coming back to Custom finds the last range again.
    range_->setVisible(choice() == Custom);
    summary_->setText(summary());
}

}  // namespace tijorix::ui
