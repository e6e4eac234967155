/*
 * Runs a practice loan for the current business: it scores the books, quotes an amount and tenure,
 * and records a pretend disbursal and its repayments. Book changes, a new amount and a new tenure
 * all lead to recompute(), which refreshes the assessment, clamps the request and rewrites the
 * widgets, ending in showLoan(). Loan changes go through saveLoan(), which updates loan_ and the
 * stored copy together. Two flags steer the disbursal button: askingToReplace_ marks the question
 * put before an open loan is replaced, and processing_ covers the wait before finishDisbursal().
 */
#include "credit/nbfc_credit_screen.h"

#include "app/app_context.h"
#include "components/clamped_label.h"
#include "components/feature_app_bar.h"
#include "components/icon_badge.h"
#include "components/inline_alert.h"
#include "components/key_value_row.h"
#include "components/layout_util.h"
#include "components/responsive_body.h"
#include "components/section_card.h"
#include "components/spinner_ring.h"
#include "components/status_pill.h"
#include "credit/loan_settings.h"
#include "credit/score_ring.h"
#include "foundation/money.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "settings/theme_provider.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QButtonGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace tijorix::ui {

namespace {

QString rupees(double v) { return money::inr(v, 0); }

// The label starts without a parent and gets one from the layout it is added to. Note that lines
// comes last here but second in ClampedLabel::styled().
ClampedLabel* text(const QString& t, qreal scale = 1.0, bool bold = false, bool muted = false, int lines = 3) {
    return ClampedLabel::styled(t, lines, scale, bold ? QFont::DemiBold : QFont::Normal, muted);
}

// Each child gets the same stretch, so paired labels, buttons and chips share the row's width. The
// row takes over its children and must itself be put into a layout by the caller.
QWidget* hrow(const QList<QWidget*>& children, int spacing = 10) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(spacing);
    for (QWidget* c : children) h->addWidget(c, 1);
    return w;
}

// Said on every card and after every action.
QString demoLine() { return QStringLiteral("Demo only: no real money moves and no lender is contacted."); }
// Begins with a space because it is appended straight to the end of a note.
QString demoSuffix() { return QStringLiteral(" (demo — no real money moved)"); }

}  // namespace

// Widgets are created without parents and adopted as the cards and layouts take them in.
// recompute() has to come last, since it writes to widgets from the score, loan and offer
// sections.
NbfcCreditScreen::NbfcCreditScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("NbfcCreditScreen"));

    // ---- 1. score ----------------------------------------------------------------------------
    ring_ = new ScoreRing;
    businessName_ = text({}, 1.05, true, false, 2);
    businessName_->setObjectName(QStringLiteral("creditBusinessName"));
    badge_ = new StatusPill(QStringLiteral("B"), PillTone::Primary);
    badge_->setObjectName(QStringLiteral("creditBadge"));
    advice_ = text({}, 0.98, false, false, 4);
    advice_->setObjectName(QStringLiteral("creditAdvice"));
    books_ = text({}, 0.88, false, true, 3);
    auto* ringBox = new QWidget;
    auto* rb = new QHBoxLayout(ringBox);
    rb->setContentsMargins(0, 4, 0, 4);
    rb->addStretch(1);
    rb->addWidget(ring_);
    rb->addStretch(1);
    auto* scoreCard = new SectionCard(QStringLiteral("Cash-Flow Readiness (indicative, not a bureau score)"), QString(),
                                      badge_, columnOf({businessName_, ringBox, advice_, books_}, 8));

    // ---- 2. the open practice loan ----------------------------------------------------------
    principalRow_ = new KeyValueRow(QStringLiteral("Disbursed Principal"), {}, true);
    remainingRow_ = new KeyValueRow(QStringLiteral("Remaining Repayment"), {}, true);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("loanProgress"));
    // Progress is shown in thousandths: showLoan() multiplies the loan's progress() by 1000, so
    // 0.25 becomes 250.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(8);
    paidText_ = text({}, 0.92, false, true, 1);
    totalText_ = text({}, 0.92, false, true, 1);
    totalText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The ₹1,000 here and in makeRepayment()'s note is fixed text, while the amount repaid is
    // kEmiStep. A change to that constant needs both texts changed too.
    payEmi_ = new QPushButton(QStringLiteral("Pay ₹1,000 EMI"));
    payEmi_->setObjectName(QStringLiteral("payEmi"));
    payEmi_->setProperty("tjxVariant", QStringLiteral("tonal"));
    settle_ = new QPushButton(QStringLiteral("Full Settle"));
    settle_->setObjectName(QStringLiteral("fullSettle"));
    for (QPushButton* b : {payEmi_, settle_}) b->setCursor(Qt::PointingHandCursor);
    connect(payEmi_, &QPushButton::clicked, this, &NbfcCreditScreen::makeRepayment);
    connect(settle_, &QPushButton::clicked, this, &NbfcCreditScreen::settleLoanFully);
    auto* disbursedTag = new StatusPill(QStringLiteral("DISBURSED"), PillTone::Success);
    auto* loanCard = new SectionCard(QStringLiteral("Active Working Capital Facility"),
                                     QStringLiteral("Practice loan on this device only — no money was paid out"),
                                     disbursedTag,
                                     columnOf({principalRow_, remainingRow_, progress_, hrow({paidText_, totalText_}),
                                               hrow({payEmi_, settle_})},
                                              8));
    loanCard->setObjectName(QStringLiteral("activeLoanCard"));
    loanCard_ = loanCard;

    // ---- 3. offer and calculator -----------------------------------------------------------------
    amountText_ = text({}, 1.15, true, false, 1);
    amountText_->setObjectName(QStringLiteral("requestedAmount"));
    amountText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setObjectName(QStringLiteral("amountSlider"));
    slider_->setRange(0, kSliderSteps);
    slider_->setPageStep(1);
    slider_->setAccessibleName(QStringLiteral("Required Amount"));
    // Turns a slider step into an amount rounded to a whole rupee. Halfway along, with a limit
    // 90000 above kMinAmount, it asks for kMinAmount + 45000. syncSlider() is the inverse.
    connect(slider_, &QSlider::valueChanged, this, [this](int step) {
        const double span = assessment_.eligibleLimit - kMinAmount;
        setRequestedAmount(std::round(kMinAmount + span * step / kSliderSteps));
    });
    auto* chipGroup = new QButtonGroup(this);
    chipGroup->setExclusive(true);
    QList<QWidget*> chipWidgets;
    for (int months : kTenures) {
        auto* chip = new QPushButton(QString::number(months) + QStringLiteral(" Mo"));
        chip->setObjectName(QStringLiteral("tenure%1").arg(months));
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chipGroup->addButton(chip);
        // Bound to clicked, which setChecked() does not emit, so recompute() can check a chip
        // without coming back through setTenureMonths().
        connect(chip, &QPushButton::clicked, this, [this, months] { setTenureMonths(months); });
        // chips_ must stay in the order of kTenures, because tenureChip() finds a chip by its
        // index there.
        chips_ << chip;
        chipWidgets << chip;
    }
    emiRow_ = new KeyValueRow(QStringLiteral("Monthly EMI"), {}, true);
    dailyRow_ = new KeyValueRow(QStringLiteral("Daily Vasooli"), {}, true);
    rateRow_ = new KeyValueRow(QStringLiteral("Interest"), {});
    totalRow_ = new KeyValueRow(QStringLiteral("Total Repayable"), {}, true);
    replaceQuestion_ = new InlineAlert({}, PillTone::Warning, QStringLiteral("!"));
    replaceQuestion_->setObjectName(QStringLiteral("replaceLoanQuestion"));
    replaceQuestion_->setVisible(false);
    simulate_ = new QPushButton;
    simulate_->setObjectName(QStringLiteral("simulateDisbursal"));
    simulate_->setProperty("tjxVariant", QStringLiteral("primary"));
    simulate_->setCursor(Qt::PointingHandCursor);
    simulate_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(simulate_, &QPushButton::clicked, this, &NbfcCreditScreen::applyForLoan);
    spinner_ = new SpinnerRing(nullptr, 18);
    spinner_->setVisible(false);
    auto* simulateRow = new QWidget;
    auto* sh = new QHBoxLayout(simulateRow);
    sh->setContentsMargins(0, 4, 0, 0);
    sh->setSpacing(8);
    sh->addWidget(spinner_, 0, Qt::AlignVCenter);
    sh->addWidget(simulate_, 1);

    auto* amountLine = hrow({text(QStringLiteral("Required Amount:"), 1.0, true, false, 1), amountText_});
    offerCard_ = new SectionCard(
        QStringLiteral("Pre-Approved Working Capital"), QString(), nullptr,
        columnOf({text(QStringLiteral("Instant collateral-free micro-credit powered by NBFC underwriting."), 0.95, false,
                       true),
                  amountLine, slider_, text(QStringLiteral("Repayment Tenure:"), 1.0, true, false, 1),
                  hrow(chipWidgets, 8), emiRow_, dailyRow_, rateRow_, totalRow_, replaceQuestion_, simulateRow,
                  text(demoLine() + QStringLiteral(" Real working-capital loans come from an RBI-regulated bank or "
                                                   "NBFC in its own app."),
                       0.86, false, true)},
                 8));
    offerCard_->setObjectName(QStringLiteral("offerCard"));

    // ---- page ------------------------------------------------------------------------------------
    auto* banner = new InlineAlert(demoLine(), PillTone::Info, QStringLiteral("i"));
    banner->setObjectName(QStringLiteral("creditDemoBanner"));
    note_ = new InlineAlert({}, PillTone::Success, QStringLiteral("✓"));
    note_->setObjectName(QStringLiteral("creditNote"));
    note_->iconBadge()->setVisible(false);  // each note begins with its own sign
    note_->setVisible(false);
    noteTimer_ = new QTimer(this);
    noteTimer_->setSingleShot(true);
    noteTimer_->setInterval(4000);
    connect(noteTimer_, &QTimer::timeout, note_, &QWidget::hide);
    auto* top = new QWidget;
    auto* tv = new QVBoxLayout(top);
    tv->setContentsMargins(16, 8, 16, 0);
    tv->setSpacing(6);
    tv->addWidget(banner);
    tv->addWidget(note_);

    auto* appBar = new FeatureAppBar(QStringLiteral("🏦 ") + titleText());
    connect(appBar, &FeatureAppBar::backRequested, this, &NbfcCreditScreen::backRequested);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(appBar);
    page->addWidget(top);
    // The score with the open loan under it, then the offer: one column on a
    // phone, side by side on a wide window.
    auto* standing = new QWidget;
    auto* sv = new QVBoxLayout(standing);
    sv->setContentsMargins(0, 0, 0, 0);
    sv->setSpacing(ResponsiveBody::kColumnGap);
    sv->addWidget(scoreCard);
    sv->addWidget(loanCard_);
    sv->addStretch(1);
    // The stretch of 1 gives the body the height left under the app bar and the notes.
    page->addWidget(new ResponsiveBody({standing, offerCard_}, false), 1);

    // Only changes that can alter the facts, the business name or the chosen business cause a
    // recompute; other state changes are ignored.
    connect(&ctx_.state, &AppState::changed, this, [this](Changes c) {
        if (c.testAnyFlags(Changes(Change::Customers) | Change::Entries | Change::Items | Change::Figures |
                           Change::Business | Change::Session))
            recompute();
    });
    // A repaint is enough here, as paintEvent() looks the background colour up each time and no
    // figure depends on the theme.
    connect(&ctx_.theme, &ThemeProvider::changed, this, [this] { update(); });

    recompute();
}

void NbfcCreditScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

// Returns null for a tenure that is not in kTenures; recompute() then finds no chip to mark as
// chosen.
QPushButton* NbfcCreditScreen::tenureChip(int months) const {
    for (int i = 0; i < int(kTenures.size()); ++i)
        if (kTenures[size_t(i)] == months) return chips_.value(i);
    return nullptr;
}

// Worked out on each call from the current request, rate and tenure, so there is no stored quote
// to go stale. Within recompute() it must follow the clamping of requestedAmount_.
LoanQuote NbfcCreditScreen::quote() const {
    return CreditUnderwritingService::quote(requestedAmount_, assessment_.monthlyRatePercent, tenureMonths_);
}

// isVisibleTo(this) asks whether the note would show if this screen did, so the text is also
// returned while the screen itself is hidden. After the timer hides the note, the result is empty.
QString NbfcCreditScreen::noticeText() const { return note_->isVisibleTo(this) ? note_->text() : QString(); }
QString NbfcCreditScreen::replaceQuestionText() const {
    return replaceQuestion_->isVisibleTo(this) ? replaceQuestion_->text() : QString();
}

// Takes the amount as given and leaves the range check to recompute(), so a value above the
// eligible limit ends up at the limit.
void NbfcCreditScreen::setRequestedAmount(double amount) {
    requestedAmount_ = amount;
    askingToReplace_ = false;  // a changed offer is a new question
    recompute();
}

// A tenure outside kTenures is still stored and quoted, as nothing here checks it against the
// chips.
void NbfcCreditScreen::setTenureMonths(int months) {
    tenureMonths_ = months;
    askingToReplace_ = false;
    recompute();
}

// The figures again from the current books and the stored loan of the
// current business.
void NbfcCreditScreen::recompute() {
    const AppState& state = ctx_.state;
    assessment_ = CreditUnderwritingService::assess(CreditUnderwritingService::factsOf(state));
    const QString id = state.businessId();
    // The stored loan is read only when the business changes. Between switches loan_ is the
    // working copy, which is why changes to it have to go through saveLoan(). A replace question
    // belongs to the old business's loan and is dropped.
    if (id != businessId_) {
        businessId_ = id;
        loan_ = LoanSettings(id).load();
        askingToReplace_ = false;
    }
    // The upper bound goes first, then the lower one, which is itself capped by the limit. If the
    // limit is below kMinAmount the request becomes the limit, so a limit of 0 gives 0 and not the
    // minimum.
    if (requestedAmount_ > assessment_.eligibleLimit) requestedAmount_ = assessment_.eligibleLimit;
    if (requestedAmount_ < kMinAmount) requestedAmount_ = std::min<double>(kMinAmount, assessment_.eligibleLimit);

    businessName_->setText(state.business() ? state.business()->name : QStringLiteral("Meri Dukaan"));
    ring_->setScore(assessment_.score);
    badge_->setText(assessment_.badge());
    // 750 and above is success, 650 up to 750 is warning, and anything lower is danger.
    badge_->setTone(assessment_.score >= 750 ? PillTone::Success
                                             : (assessment_.score >= 650 ? PillTone::Warning : PillTone::Danger));
    advice_->setText(assessment_.advice);
    const CreditFacts f = CreditUnderwritingService::factsOf(state);
    books_->setText(QStringLiteral("From your books: sales ") + rupees(f.totalSales) + QStringLiteral(", ") +
                    QString::number(f.recentEntries) + QStringLiteral(" recent entries, udhaar ") +
                    rupees(f.receivables) + QStringLiteral(", ") + QString::number(f.customers) +
                    QStringLiteral(" customers, ") + QString::number(f.items) + QStringLiteral(" items."));

    // The limit is shown in lakhs with one decimal: 250000 reads "Up to ₹2.5L".
    offerCard_->subtitleLabel()->setText(QStringLiteral("Up to ₹") +
                                         QString::number(assessment_.eligibleLimit / 100000.0, 'f', 1) +
                                         QStringLiteral("L"));
    offerCard_->subtitleLabel()->setVisible(true);
    amountText_->setText(rupees(requestedAmount_));
    syncSlider();
    for (QPushButton* chip : chips_) {
        const bool chosen = chip == tenureChip(tenureMonths_);
        // The exclusive group ignores setChecked(false) on its checked chip and releases that chip
        // once another is checked, so the loop ends with the chosen one checked whichever comes
        // first.
        chip->setChecked(chosen);
        // The chosen chip in the tonal colours (the style sheet knows no
        // checked push button).
        const QVariant variant = chosen ? QVariant(QStringLiteral("tonal")) : QVariant();
        // A style sheet does not re-read a dynamic property by itself, so the chip is polished
        // again, but only when the value really changed. Setting an invalid QVariant removes the
        // property, which matches what property() returns for an unset one.
        if (chip->property("tjxVariant") != variant) {
            chip->setProperty("tjxVariant", variant);
            chip->style()->unpolish(chip);
            chip->style()->polish(chip);
        }
    }
    const LoanQuote q = quote();
    emiRow_->setValue(rupees(q.monthlyEmi));
    dailyRow_->setValue(rupees(q.dailyCollection));
    rateRow_->setValue(QString::number(assessment_.monthlyRatePercent) + QStringLiteral("%/mo"));
    totalRow_->setValue(rupees(q.totalRepayable));
    // Comes after the clamping because the disbursal button's text contains requestedAmount_.
    showLoan();
}

void NbfcCreditScreen::syncSlider() {
    const double span = assessment_.eligibleLimit - kMinAmount;
    // With a span of 90000, an amount 30000 above kMinAmount lands a third of the way along. A
    // span of zero or less gives step 0, which also avoids dividing by zero.
    const int step = span > 0 ? int(std::lround((requestedAmount_ - kMinAmount) / span * kSliderSteps)) : 0;
    // Without the blocker, setValue() would reach setRequestedAmount(), which would snap the
    // amount to a slider step, drop a pending replace question and enter recompute() again. Only
    // the handle is rounded to a step; requestedAmount_ keeps its exact value.
    const QSignalBlocker block(slider_);
    slider_->setValue(std::clamp(step, 0, kSliderSteps));
    // Checking processing_ here keeps the slider locked when a book change causes a recompute
    // during the simulated wait.
    slider_->setEnabled(span > 0 && !processing_);
}

// Only copies loan_ and the two flags into widgets and changes no state, so it can be called again
// after each flag change. It does not touch the slider, which is left to syncSlider().
void NbfcCreditScreen::showLoan() {
    loanCard_->setVisible(loan_.active);
    principalRow_->setValue(rupees(loan_.principal));
    remainingRow_->setValue(rupees(loan_.remaining()));
    progress_->setValue(int(std::lround(loan_.progress() * 1000)));
    paidText_->setText(QStringLiteral("Paid: ₹") + money::grouped(loan_.paid, 0));
    totalText_->setText(QStringLiteral("Total: ₹") + money::grouped(loan_.totalRepayable, 0));

    // The wait takes precedence over the replace question, and the plain offer is what remains
    // when neither flag is set.
    if (processing_) {
        simulate_->setText(QStringLiteral("Simulating… (demo, no real money)"));
    } else if (askingToReplace_) {
        simulate_->setText(QStringLiteral("Replace Demo Loan ₹") + money::grouped(requestedAmount_, 0) +
                           QStringLiteral(" (press again)"));
    } else {
        simulate_->setText(QStringLiteral("Simulate Disbursal (Demo) ₹") + money::grouped(requestedAmount_, 0));
    }
    simulate_->setEnabled(!processing_);
    spinner_->setVisible(processing_);
    // Needs an active loan as well as the flag, because settling runs showLoan() through
    // saveLoan() before askingToReplace_ is cleared.
    replaceQuestion_->setVisible(askingToReplace_ && loan_.active);
    if (askingToReplace_ && loan_.active)
        replaceQuestion_->setText(QStringLiteral("A demo loan of ") + rupees(loan_.principal) +
                                  QStringLiteral(" is still open (") + rupees(loan_.remaining()) +
                                  QStringLiteral(" to repay). A new simulation replaces it and its repayments. "
                                                 "Press the button again to replace it. No real money moves."));
}

// Saves under businessId_, the business whose loan recompute() last loaded, and redraws with the
// flags as they are at that moment. Callers that clear a flag afterwards must call showLoan()
// again.
void NbfcCreditScreen::saveLoan(const SimulatedLoan& loan) {
    loan_ = loan;
    LoanSettings(businessId_).save(loan);
    showLoan();
}

void NbfcCreditScreen::showNote(const QString& t, bool success) {
    note_->setTone(success ? PillTone::Success : PillTone::Warning);
    note_->setText(t);
    note_->setVisible(true);
    // start() on a running timer begins the 4 seconds again, so a second note is not hidden early
    // by the first one's countdown.
    noteTimer_->start();
}

// With no open loan one press is enough. With one, the first press only raises the question and
// the second goes on, unless a new amount, a new tenure, a repayment or a switch of business has
// withdrawn the question in between.
void NbfcCreditScreen::applyForLoan() {
    if (processing_) return;
    // An open practice loan is never overwritten on one press.
    if (loan_.active && !askingToReplace_) {
        askingToReplace_ = true;
        showLoan();
        return;
    }
    askingToReplace_ = false;
    processing_ = true;
    // The amount and quote are copied before the wait, because a book change can still run
    // recompute() and lower requestedAmount_ meanwhile.
    const double amount = requestedAmount_;
    const LoanQuote q = quote();
    // showLoan() leaves the slider alone, so it is locked here; syncSlider() in finishDisbursal()
    // unlocks it.
    slider_->setEnabled(false);
    showLoan();
    // With this screen as the context object, the callback is dropped if the screen is destroyed
    // during the delay.
    QTimer::singleShot(disbursalDelayMs(), this, [this, amount, q] { finishDisbursal(amount, q); });
}

void NbfcCreditScreen::finishDisbursal(double amount, const LoanQuote& q) {
    saveLoan(SimulatedLoan::disbursed(amount, q.totalRepayable, tenureMonths_,
                                      Platform::clock().now().date().toString(QStringLiteral("yyyy-MM-dd"))));
    // saveLoan() has already redrawn the card, but with processing_ still set. Clearing it and
    // calling syncSlider() and showLoan() brings back the slider and button and hides the spinner.
    processing_ = false;
    syncSlider();
    showLoan();
    // The loan is already saved at this point; a screen hidden during the wait just skips the
    // dialog.
    if (!isVisible()) return;

    auto* d = new QDialog(this);
    d->setObjectName(QStringLiteral("demoDisbursalDialog"));
    // The dialog deletes itself once closed, so d must not be used after that.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("Demo Disbursal Recorded (No Real Money)"));
    auto* v = new QVBoxLayout(d);
    v->setContentsMargins(22, 20, 22, 18);
    v->setSpacing(10);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(QStringLiteral("ⓘ"));
    icon->setStyleSheet(QStringLiteral("color: #F59E0B; font-size: 22px;"));
    auto* title = new QLabel(QStringLiteral("Demo Disbursal Recorded (No Real Money)"));
    QFont tf = title->font();
    tf.setWeight(QFont::Bold);
    tf.setPointSizeF(tf.pointSizeF() * 1.15);
    title->setFont(tf);
    title->setWordWrap(true);
    head->addWidget(icon, 0, Qt::AlignTop);
    head->addWidget(title, 1);
    v->addLayout(head);
    auto* body = new QLabel(QStringLiteral("This is a demo simulation — ₹") + money::grouped(amount, 0) +
                            QStringLiteral(" was NOT transferred anywhere.\n\nReal working-capital loans will come from "
                                           "a named RBI-regulated bank/NBFC inside their own app, with Tijorix acting "
                                           "only as a facilitator."));
    body->setObjectName(QStringLiteral("demoDisbursalText"));
    body->setWordWrap(true);
    body->setMaximumWidth(420);
    v->addWidget(body);
    auto* ok = new QPushButton(QStringLiteral("Theek Hai / Done"));
    ok->setObjectName(QStringLiteral("demoDisbursalDone"));
    ok->setProperty("tjxVariant", QStringLiteral("primary"));
    connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    v->addWidget(ok, 0, Qt::AlignRight);
    dialog_ = d;
    // open() makes the dialog window-modal and returns at once, unlike exec(), so code placed
    // after it would run while the dialog is still up.
    d->open();
}

// Does nothing without an active loan. The new state comes back in r.loan, along with a flag
// saying whether this payment closed the loan, and saveLoan() makes it current.
void NbfcCreditScreen::makeRepayment() {
    if (!loan_.active) return;
    const SimulatedLoan::Repayment r = loan_.repay(kEmiStep);
    saveLoan(r.loan);
    // Paying changes the remaining sum quoted in a replace question, so the question is withdrawn.
    // saveLoan() redrew with the old flag, which is why showLoan() runs once more.
    askingToReplace_ = false;
    showLoan();
    if (r.closed)
        showNote(QStringLiteral("🎉 Loan Fully Settled & Closed!") + demoSuffix());
    else
        showNote(QStringLiteral("✓ ₹1000 EMI Repayment Recorded!") + demoSuffix());
}

// Swaps the whole loan for SimulatedLoan::settled() instead of working out a last payment. The
// button for it sits in the loan card, which showLoan() hides while no loan is active.
void NbfcCreditScreen::settleLoanFully() {
    saveLoan(SimulatedLoan::settled());
    askingToReplace_ = false;
    // Needed after saveLoan() so that a button still reading "Replace Demo Loan" returns to the
    // plain offer text.
    showLoan();
    showNote(QStringLiteral("✓ Loan Fully Settled & Closed! Pre-approved limit upgraded.") + demoSuffix());
}

}  // namespace tijorix::ui
