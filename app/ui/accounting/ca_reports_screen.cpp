/*
 * Shows tax returns, statements and the day book in six tabs and exports a CSV package. The
 * constructor builds the fixed frame and calls loadData(), which reads the data file in the
 * background; its callback stores the result in data_, and showData() rebuilds the tabs from it. A
 * new period starts a read at once, a change in the books after a short wait. generation_ lets
 * only the newest read through, and loading_ decides between spinner and pages. The export does
 * not use data_: exportCaBundle() reads the file again, and finishExport() saves and shares the
 * text.
 */
#include "accounting/ca_reports_screen.h"

#include "accounting/ca_accounting_service.h"
#include "accounting/report_period_chooser.h"
#include "app/app_context.h"
#include "billing/share_helper.h"
#include "components/clamped_label.h"
#include "components/empty_state.h"
#include "components/feature_app_bar.h"
#include "components/icon_badge.h"
#include "components/inline_alert.h"
#include "components/key_value_row.h"
#include "components/layout_util.h"
#include "components/page_body.h"
#include "components/section_card.h"
#include "components/spinner_ring.h"
#include "db/db_service.h"
#include "foundation/log.h"
#include "foundation/money.h"
#include "foundation/owner_message.h"
#include "platform/app_paths.h"
#include "platform/background_task.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/private_files.h"
#include "records/notices.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// "₹" with two decimals, grouped the Indian way.
QString amount2(double v) { return money::inr(v, 2); }
// Whole rupees.
QString amount0(double v) { return money::inr(v, 0); }
// Expects a percentage, not a fraction: 12.34 gives "12.3%", while 0.1234 would give "0.1%".
QString percent1(double v) { return money::grouped(v, 1) + QStringLiteral("%"); }

const QColor kIndigo(0x63, 0x66, 0xF1);

QWidget* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setObjectName(QStringLiteral("reportDivider"));
    return line;
}

// One label and its right-aligned amount; bold rows lead their card.
KeyValueRow* row(const QString& label, const QString& value, bool bold = false, const QColor& color = {}) {
    auto* r = new KeyValueRow(label, value, true, color);
    if (bold) {
        QFont f = r->labelText()->font();
        f.setWeight(QFont::Bold);
        r->labelText()->setFont(f);
        r->labelText()->setColorRole(ClampedLabel::ColorRole::Primary);
    }
    return r;
}

// Puts a list of rows into one titled card. The subtitle is optional; the callers use it for the
// period of the figures or to mark them as estimated.
SectionCard* card(const QString& title, const QList<QWidget*>& children, const QString& subtitle = {}) {
    return new SectionCard(title, subtitle, nullptr, columnOf(children, 0));
}

ClampedLabel* note(const QString& text, bool muted = true) {
    auto* l = ClampedLabel::styled(text, 0, 0.92, QFont::Normal, muted);
    return l;
}

// The tab's text when it has nothing to show.
QWidget* emptyText(const QString& text) {
    auto* l = ClampedLabel::styled(text, 2, 1.1, QFont::DemiBold, true);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setObjectName(QStringLiteral("emptyText"));
    return l;
}

// A plain card behind one day book line (no title, so no accent bar).
class PlainCard : public QFrame {
protected:
    // The theme is looked up at each paint, so the card background follows a theme switch without
    // being rebuilt.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        AppTheme::paintCard(p, QRectF(rect()), AppTheme::cardDecoration(AppTheme::isDark(this)));
    }
};

}  // namespace

// The order is a contract: a title's position is also the index of its page and its column, and
// rebuildTab() picks the view by that same index. Moving a title means moving its tab constant
// too.
QStringList CaReportsScreen::tabTitles() {
    return {QStringLiteral("GSTR-1 (Sales)"),    QStringLiteral("GSTR-3B (Tax)"), QStringLiteral("ITR 44AD / 44ADA"),
            QStringLiteral("P&L Statement"),     QStringLiteral("Balance Sheet"), QStringLiteral("Daybook")};
}

// The name depends on the day alone, so a second export on the same day goes to the same path.
QString CaReportsScreen::packageFileName(const QDate& day) {
    return QStringLiteral("Tijorix_CA_Report_") + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv");
}

CaReportsScreen::CaReportsScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    // Makes the struct known to Qt's type system at run time, which queued connections need for
    // the types of their arguments.
    qRegisterMetaType<tijorix::ui::CaReportsData>();
    setObjectName(QStringLiteral("caReportsScreen"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    exportButton_ = new QToolButton;
    exportButton_->setObjectName(QStringLiteral("exportCaPackage"));
    exportButton_->setText(QStringLiteral("⇪"));
    exportButton_->setToolTip(QStringLiteral("Export CA Package"));
    exportButton_->setAccessibleName(QStringLiteral("Export CA Package"));
    exportButton_->setCursor(Qt::PointingHandCursor);
    connect(exportButton_, &QToolButton::clicked, this, &CaReportsScreen::exportCaBundle);
    appBar_ = new FeatureAppBar(titleText(), {}, {exportButton_});
    connect(appBar_, &FeatureAppBar::backRequested, this, &CaReportsScreen::backRequested);
    v->addWidget(appBar_);

    const QDate today = Platform::clock().now().date();
    // The chooser must exist before the first loadData(), which takes both periods from it.
    chooser_ = new ReportPeriodChooser(today);
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("tabStrip"));
    auto* sv = new QVBoxLayout(strip);
    sv->setContentsMargins(16, 8, 16, 0);
    sv->setSpacing(6);
    sv->addWidget(chooser_);
    tabs_ = new QTabBar;
    tabs_->setObjectName(QStringLiteral("caReportTabs"));
    // "&" would mark a shortcut letter ("P&L"): doubled, it shows as itself.
    for (QString t : tabTitles()) tabs_->addTab(t.replace(QLatin1Char('&'), QStringLiteral("&&")));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    tabs_->setUsesScrollButtons(true);
    sv->addWidget(tabs_);
    notice_ = new InlineAlert({}, PillTone::Success, QStringLiteral("✓"));
    notice_->setObjectName(QStringLiteral("caNotice"));
    notice_->hide();
    sv->addWidget(notice_);
    v->addWidget(strip);

    // Index 0 of body_ is the spinner and index 1 the stack of tab pages. loadData() and
    // showData() switch by these numbers, so the order of the two addWidget() calls matters.
    body_ = new QStackedWidget;
    auto* spinBox = new QWidget;
    auto* sl = new QVBoxLayout(spinBox);
    spinner_ = new SpinnerRing(nullptr, 36);
    spinner_->setObjectName(QStringLiteral("loadingRing"));
    sl->addStretch(1);
    sl->addWidget(spinner_, 0, Qt::AlignHCenter);
    sl->addStretch(2);
    body_->addWidget(spinBox);
    pages_ = new QStackedWidget;
    // The pages are made once and stay; only the contents of their columns are replaced later.
    // Column i in tabColumns_ lies inside page i of pages_.
    for (int i = 0; i < tabTitles().size(); ++i) {
        auto* column = new QWidget;
        auto* cl = new QVBoxLayout(column);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(14);
        tabColumns_ << cl;
        auto* page = new PageBody(column, false);
        page->setObjectName(QStringLiteral("caTab%1").arg(i));
        pages_->addWidget(page);
    }
    body_->addWidget(pages_);
    v->addWidget(body_, 1);
    // Connected after the tabs were added, so the tab bar's first currentChanged signal is missed.
    // That does no harm, because both the bar and the stack start at index 0.
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);

    // A period picked by the user is read straight away, without the delay that changes in the
    // books get.
    connect(chooser_, &ReportPeriodChooser::periodsChanged, this, &CaReportsScreen::loadData);
    // The books moved: read again, once for a burst of changes.
    reloadTimer_ = new QTimer(this);
    reloadTimer_->setSingleShot(true);
    // start() on a running timer begins the wait again, so the read comes 300 ms after the last
    // change: changes at 0, 100 and 250 ms lead to one read at 550 ms.
    reloadTimer_->setInterval(300);
    connect(reloadTimer_, &QTimer::timeout, this, &CaReportsScreen::loadData);
    // Only the kinds of change listed here feed into a new read; others leave the screen as it is.
    // Passing this as context ends the connection together with the screen.
    connect(&ctx_.state, &AppState::changed, this, [this](Changes what) {
        if (what.testAnyFlags(Change::Entries | Change::Invoices | Change::Customers | Change::Suppliers |
                              Change::Items | Change::Business))
            reloadTimer_->start();
    });
    // Has to come last: it reads chooser_ and switches body_, and its result fills tabColumns_.
    loadData();
}

CaReportsScreen::~CaReportsScreen() = default;

// Starts a read and returns at once; the result arrives in the second lambda below. It may be
// called again while an earlier read is still running, since each call takes a number of its own.
void CaReportsScreen::loadData() {
    // While this is set, incomeTaxEstimate() gives nothing and a palette change does not rebuild
    // the tabs, so the old data_ is not shown as if it were current.
    loading_ = true;
    body_->setCurrentIndex(0);
    const quint64 generation = ++generation_;
    // The request is filled with plain values before the work starts, so the background part needs
    // neither ctx_ nor a widget.
    CaReportsRequest request;
    request.dbPath = ctx_.state.dataFilePath();
    request.businessId = ctx_.state.businessId();
    request.gstPeriod = chooser_->gstPeriod();
    request.pnlPeriod = chooser_->pnlPeriod();
    // Asked anew for each read: a screen left open past midnight moves on to the new day's day
    // book with its next load.
    request.today = Platform::clock().now().date();
    // Results reach this screen only while it exists (runInBackground drops
    // them otherwise) and only for the latest request.
    runInBackground<CaReportsData>(
        this, [request]() { return CaReportsData::load(request); },
        [this, generation](CaReportsData d) {
            // If read 4 is still running when a new period starts read 5, the result of 4 finds
            // generation_ at 5 and is dropped. loading_ stays set and the spinner stays up until 5
            // arrives.
            if (generation != generation_) return;
            // There is no early return: the failed result replaces the old data, so the tabs show
            // their empty texts instead of figures from an earlier period.
            if (!d.error.isEmpty()) debugLog(QStringLiteral("CaReportsScreen load error: ") + d.error);
            data_ = std::move(d);
            // Must be cleared before showData(), which would otherwise keep the spinner in front
            // and build the income tax tab without an estimate.
            loading_ = false;
            showData();
            // Sent once the tabs are rebuilt, after a failed read as well, but not for a result
            // that was dropped.
            Q_EMIT loaded();
        });
}

// Rebuilds all tabs, not just the visible one, so that changing tabs later only has to switch the
// page.
void CaReportsScreen::showData() {
    for (int i = 0; i < tabColumns_.size(); ++i) rebuildTab(i);
    body_->setCurrentIndex(loading_ ? 0 : 1);
}

void CaReportsScreen::rebuildTab(int tab) {
    // value() gives a null pointer for an index outside the list, and such a call then does
    // nothing.
    QVBoxLayout* column = tabColumns_.value(tab);
    if (!column) return;
    // Without this, each rebuild would put one more view and one more stretch below the previous
    // ones.
    clearLayout(column);
    QWidget* view = nullptr;
    switch (tab) {
    case Gstr1Tab: view = buildGstr1View(); break;
    case Gstr3bTab: view = buildGstr3bView(); break;
    case ItrTab: view = buildItrEstimatorView(); break;
    case PnlTab: view = buildPnlView(); break;
    case BalanceSheetTab: view = buildBalanceSheetView(); break;
    case DaybookTab: view = buildDaybookView(); break;
    default: break;
    }
    if (view) column->addWidget(view);
    // Takes up the spare height, so that a short view stays at the top of its page.
    column->addStretch(1);
}

// The build methods read the theme colours once and hand them to the labels, so a new palette
// calls for new views. During a load nothing is needed, because the result will be drawn in the
// new colours anyway.
void CaReportsScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Fixed colours of the figures follow the theme.
    if (event->type() == QEvent::PaletteChange && !loading_)
        QTimer::singleShot(0, this, [this] {
            // Checked a second time because a load may have started since the timer was set.
            if (!loading_) showData();
        });
}

int CaReportsScreen::currentTab() const { return tabs_->currentIndex(); }
void CaReportsScreen::setCurrentTab(int tab) { tabs_->setCurrentIndex(tab); }
QWidget* CaReportsScreen::tabPage(int tab) const { return pages_->widget(tab); }

// isHidden() asks about the notice's own flag. isVisible() would also be false while the whole
// screen is not on show, and the text would seem to be missing.
QString CaReportsScreen::noticeText() const { return notice_->isHidden() ? QString() : notice_->text(); }

// Replaces the notice before it. A later reload does not take it down, so the outcome of an export
// remains readable while new figures come in.
void CaReportsScreen::showNotice(const QString& text, bool error) {
    noticeError_ = error;
    notice_->setTone(error ? PillTone::Danger : PillTone::Success);
    notice_->setText(text);
    notice_->show();
}

// ---- GSTR-1 -----------------------------------------------------------------------------------

QWidget* CaReportsScreen::buildGstr1View() {
    // Empty only after a failed read. A successful read sets this value even for a period without
    // sales, and the cards below are then built as usual.
    if (!data_.gstr1) return emptyText(QStringLiteral("No GSTR-1 Data"));
    const Gstr1ReturnData& g = *data_.gstr1;
    const ThemeColors& c = AppTheme::colors(this);
    QList<QWidget*> cards;
    cards << card(QStringLiteral("GSTR-1 Outward Supplies Summary"),
                  {row(QStringLiteral("Total Taxable Value"), amount2(g.totalTaxable), true),
                   row(QStringLiteral("CGST (Central Tax)"), amount2(g.totalCgst)),
                   row(QStringLiteral("SGST (State Tax)"), amount2(g.totalSgst)),
                   row(QStringLiteral("IGST (Integrated Tax)"), amount2(g.totalIgst)), divider(),
                   row(QStringLiteral("Total Output Tax Liability"), amount2(g.totalTax), true, c.brand)},
                  g.period.text());

    // The heading's count and the lines below it come from the same list, one line for each
    // invoice. The card with the totals above is not touched by the warning.
    if (!g.badGstins.isEmpty()) {
        QStringList lines;
        for (const Gstr1GstinWarning& w : g.badGstins)
            lines << w.invoiceNo + QStringLiteral(" — GSTIN ") + w.customerGstin;
        // The invoice lines are added after arg() has done its work, so a "%1" inside an invoice
        // number would stay plain text.
        auto* warn = new InlineAlert(
            QStringLiteral("%1 invoice(s) ka GSTIN sahi nahi hai (check digit galat) — counted as B2C. Invoice mein "
                           "GSTIN theek karein:\n")
                    .arg(g.badGstins.size()) +
                lines.join(QLatin1Char('\n')),
            PillTone::Warning, QStringLiteral("!"));
        warn->setObjectName(QStringLiteral("badGstinWarning"));
        cards << warn;
    }

    QList<QWidget*> b2b;
    for (const Gstr1B2BRecord& r : g.b2b) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("b2bRow"));
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 6, 0, 6);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(ClampedLabel::styled(r.customerName + QStringLiteral(" (") + r.invoiceNo + QStringLiteral(")"),
                                              2, 1.0, QFont::DemiBold));
        // The English locale fixes the month names whatever the language of the system. The year
        // is left out, as the period stands in the first card.
        texts->addWidget(ClampedLabel::styled(QStringLiteral("GSTIN: ") + r.customerGstin + QStringLiteral(" | Date: ") +
                                                  QLocale(QLocale::English).toString(r.invoiceDate, QStringLiteral("dd-MMM")),
                                              2, 0.9, QFont::Normal, true));
        h->addLayout(texts, 1);
        // The label is empty, so only the amount shows. It is in whole rupees: 1180.50 becomes
        // "₹1,181".
        auto* value = new KeyValueRow({}, amount0(r.invoiceValue), true);
        h->addWidget(value, 0);
        b2b << line;
    }
    // A period without such invoices gets a sentence in place of an empty card.
    if (b2b.isEmpty()) b2b << note(QStringLiteral("Is period me koi B2B invoice nahi hai."));
    // The number is taken from g.b2b, not from the widget list, which holds one entry, the note,
    // when there are no invoices.
    cards << card(QStringLiteral("B2B Registered Invoices (%1)").arg(g.b2b.size()), b2b);

    auto* table = new QTableWidget(static_cast<int>(g.hsnSummary.size()), 5);
    table->setObjectName(QStringLiteral("hsnTable"));
    table->setHorizontalHeaderLabels({QStringLiteral("HSN"), QStringLiteral("Description"), QStringLiteral("Qty"),
                                      QStringLiteral("Taxable"), QStringLiteral("Tax Amt")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // The table does not scroll vertically by itself. This relies on the fixed height set below,
    // which makes room for all rows.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < g.hsnSummary.size(); ++i) {
        const Gstr1HsnRecord& h = g.hsnSummary.at(i);
        // Five cells to match the five headers. The quantity is rounded to whole units for display
        // and followed by its unit.
        const QStringList cells{h.hsn, h.description, money::whole(h.quantity) + QLatin1Char(' ') + h.uqc,
                                amount0(h.taxableValue), amount0(h.totalTax)};
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells.at(col));
            // HSN and description keep the default alignment; figures start at column 2, the
            // quantity.
            if (col >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item.
            table->setItem(i, col, item);
        }
    }
    // Column widths come before row heights, because wrapped text makes a row's height depend on
    // how wide its column is.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeRowsToContents();
    // Adds up header, both frame edges, a further 18 pixels and the real row heights. With a
    // header of 24, a frame of 1 and three rows of 30 that is 24 + 2 + 18 + 90 = 134.
    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth() + 18;
    for (int i = 0; i < table->rowCount(); ++i) height += table->rowHeight(i);
    table->setFixedHeight(height);
    cards << card(QStringLiteral("HSN / SAC Summary"), {table});
    return columnOf(cards, 14);
}

// ---- GSTR-3B ----------------------------------------------------------------------------------

QWidget* CaReportsScreen::buildGstr3bView() {
    // As with GSTR-1, a missing value means that the read failed, not that the period was quiet.
    if (!data_.gstr3b) return emptyText(QStringLiteral("No GSTR-3B Data"));
    const Gstr3bReturnData& g = *data_.gstr3b;
    const ThemeColors& c = AppTheme::colors(this);
    QList<QWidget*> cards;
    cards << card(QStringLiteral("1. Outward Taxable Supplies (Output Tax)"),
                  {row(QStringLiteral("Taxable Turnover"), amount2(g.taxableTurnover)),
                   row(QStringLiteral("Integrated Tax (IGST)"), amount2(g.outputIgst)),
                   row(QStringLiteral("Central Tax (CGST)"), amount2(g.outputCgst)),
                   row(QStringLiteral("State Tax (SGST)"), amount2(g.outputSgst))},
                  g.period.text());
    // Kept in a list of its own, since the estimate note may have to follow the three rows in the
    // same card.
    QList<QWidget*> itc{row(QStringLiteral("CGST ITC"), amount2(g.itcCgst), false, c.success),
                        row(QStringLiteral("SGST ITC"), amount2(g.itcSgst), false, c.success),
                        row(QStringLiteral("IGST ITC"), amount2(g.itcIgst), false, c.success)};
    // The 9% + 9% is fixed wording. The credit amounts arrive ready-made in g, so if the rate used
    // in that calculation changes, this sentence has to change with it.
    if (g.itcEstimated) {
        auto* est = new InlineAlert(QStringLiteral("Estimate: purchases ke bills mein GST alag nahi likha hai, isliye "
                                                   "ITC is period ki purchases (") +
                                        amount2(g.purchases) +
                                        QStringLiteral(") ka 9% + 9% maan kar dikhaya gaya hai. Filing se pehle "
                                                       "supplier bills / GSTR-2B se milaayein."),
                                    PillTone::Info, QStringLiteral("i"));
        est->setObjectName(QStringLiteral("itcEstimateNote"));
        itc << est;
    }
    cards << card(QStringLiteral("2. Eligible Input Tax Credit (ITC from Purchases)"), itc,
                  g.itcEstimated ? QStringLiteral("Estimated ITC") : QString());
    // The net figures are shown as the return delivers them; nothing is subtracted here. The total
    // has the danger colour whatever its value.
    cards << card(QStringLiteral("3. Net GST Payable (Output Tax - ITC)"),
                  {row(QStringLiteral("Net CGST Payable"), amount2(g.netCgst)),
                   row(QStringLiteral("Net SGST Payable"), amount2(g.netSgst)),
                   row(QStringLiteral("Net IGST Payable"), amount2(g.netIgst)), divider(),
                   row(QStringLiteral("TOTAL NET TAX TO PAY"), amount2(g.totalNetPayable), true, c.danger)});
    return columnOf(cards, 14);
}

// ---- income tax -------------------------------------------------------------------------------

std::optional<IncomeTaxEstimate> CaReportsScreen::incomeTaxEstimate() const {
    // pnl serves as the sign that the read succeeded. yearTurnover cannot do that, because it is 0
    // after a failure and also for a year without sales.
    if (loading_ || !data_.pnl) return std::nullopt;
    // With no business loaded the estimate falls back to the retail sector.
    const BusinessSector sector = ctx_.state.business() ? ctx_.state.business()->sector : BusinessSector::retail;
    // The tax year follows the period the turnover was read for, not the clock, so figures read
    // just before a new financial year keep the rules of their own year. The clock only helps out
    // when that period has no valid end.
    const QDate day = data_.yearPeriod.to.isValid() ? data_.yearPeriod.to : Platform::clock().now().date();
    return estimateIncomeTax(data_.yearTurnover, sector, ReportPeriod::financialYearStart(day));
}

QWidget* CaReportsScreen::buildItrEstimatorView() {
    const std::optional<IncomeTaxEstimate> est = incomeTaxEstimate();
    if (!est) return emptyText(QStringLiteral("No ITR Data"));
    const IncomeTaxEstimate& e = *est;
    const ThemeColors& c = AppTheme::colors(this);
    QList<QWidget*> cards;

    auto* heading = ClampedLabel::styled(e.schemeHeading, 2, 1.0, QFont::Bold);
    heading->setObjectName(QStringLiteral("schemeHeading"));
    auto* schemeNote = note(e.schemeNote);
    schemeNote->setObjectName(QStringLiteral("schemeNote"));
    // Spells out the period because this tab does not follow the chooser: its turnover covers the
    // financial year to date even when the other tabs show a single month.
    auto* span = note(QStringLiteral("Turnover: financial year to date, ") + data_.yearPeriod.text() +
                      QStringLiteral(" (taxable sales, GST ke bina)"));
    span->setObjectName(QStringLiteral("turnoverPeriod"));
    // The 75% and 25% are part of the labels, while the amounts come from estimateIncomeTax(). A
    // change to the split there needs new labels here.
    cards << card(QStringLiteral("Income Tax Presumptive Filing (No Audit Required)"),
                  {heading, schemeNote, span,
                   row(QStringLiteral("Total Annual Turnover / Gross Receipts"), amount2(e.turnover), true),
                   row(QStringLiteral("Digital UPI / Card Receipts (75%)"), amount2(e.digitalReceipts)),
                   row(QStringLiteral("Cash Receipts (25%)"), amount2(e.cashReceipts)), divider(),
                   row(QStringLiteral("Deemed Presumptive Profit"), amount2(e.presumptiveProfit), true, c.success)});

    // The advice and the saving both come from the estimate; this box only words them, with the
    // saving in whole rupees.
    auto* box = new InlineAlert(QStringLiteral("Recommended: ") + e.recommendation + QStringLiteral("\nSave ") +
                                    amount0(e.saving) + QStringLiteral(" in tax liability."),
                                PillTone::Success, QStringLiteral("✓"));
    box->setObjectName(QStringLiteral("regimeRecommendation"));
    // Names the year that the estimate itself reports, so the reader can see which rules were
    // applied.
    auto* rules = note(QStringLiteral("Tax rules used: FY ") + e.rulesYear +
                       QStringLiteral(" (slabs, 87A rebate, 4% cess). Yeh ek estimate hai — filing CA se karwayein."));
    rules->setObjectName(QStringLiteral("rulesYear"));
    cards << card(QStringLiteral("Old vs New Tax Regime Comparison"),
                  {row(QStringLiteral("Standard Deductions (80C / 80D)"),
                       amount0(e.standardDeductions) + QStringLiteral(" (Old Only)")),
                   row(QStringLiteral("Taxable Income (Old Regime)"), amount2(e.oldTaxableIncome)),
                   row(QStringLiteral("Estimated Tax Payable (Old Regime)"), amount2(e.oldTax)), divider(),
                   row(QStringLiteral("Taxable Income (New Regime)"), amount2(e.newTaxableIncome)),
                   row(QStringLiteral("Estimated Tax Payable (New Regime)"), amount2(e.newTax), true, kIndigo), box,
                   rules});
    // Fixed text that does not depend on the estimate: it reads the same for each sector and
    // turnover.
    cards << card(QStringLiteral("ITR Audit Exemption Note for CA"),
                  {note(QStringLiteral("Under Section 44AD / 44ADA of the Income Tax Act 1961, businesses with turnover "
                                       "up to ₹2 Crore (₹3 Cr for 95% digital transactions) and professionals with "
                                       "receipts up to ₹75 Lakhs are exempt from maintaining detailed books of "
                                       "accounts and tax audits."),
                        false)});
    return columnOf(cards, 14);
}

// ---- profit and loss --------------------------------------------------------------------------

QWidget* CaReportsScreen::buildPnlView() {
    if (!data_.pnl) return emptyText(QStringLiteral("No P&L Data"));
    const ProfitAndLossStatement& p = *data_.pnl;
    const ThemeColors& c = AppTheme::colors(this);
    QList<QWidget*> cards;
    // The two "Net" and "Gross" steps are not worked out here; the statement brings them along,
    // and the margin is already a percentage.
    cards << card(QStringLiteral("Trading Account (Gross Margin)"),
                  {row(QStringLiteral("Gross Sales Revenue"), amount2(p.grossSales), true),
                   row(QStringLiteral("Less: Sales Returns"), amount2(p.salesReturns)),
                   row(QStringLiteral("Net Sales"), amount2(p.netSales), true), divider(),
                   row(QStringLiteral("Cost of Goods Sold (COGS)"), amount2(p.cogs)),
                   row(QStringLiteral("Gross Profit (GP)"), amount2(p.grossProfit), true, c.success),
                   row(QStringLiteral("Gross Profit Margin"), percent1(p.grossMarginPercent))},
                  p.period.text());
    QList<QWidget*> expenses;
    // One row for each category, in the order the statement holds them. Without expenses the card
    // still has its divider and total.
    for (const auto& [category, sum] : p.expensesByCategory) expenses << row(category.toUpper(), amount2(sum));
    expenses << divider()
             << row(QStringLiteral("Total Operating Expenses"), amount2(p.totalExpenses), true,
                    alertcolors::orange());
    cards << card(QStringLiteral("Operating Expenses Breakdown"), expenses);
    // Zero counts as a profit and gets the success colour. A loss turns to the danger colour and
    // carries its minus before the symbol, as in "-₹1,250.50".
    cards << card(QStringLiteral("Net Profit / Loss Summary"),
                  {row(QStringLiteral("NET PROFIT (After all expenses)"), amount2(p.netProfit), true,
                       p.netProfit >= 0 ? c.success : c.danger),
                   row(QStringLiteral("Net Profit Margin"), percent1(p.netMarginPercent))});
    return columnOf(cards, 14);
}

// ---- balance sheet ----------------------------------------------------------------------------

QWidget* CaReportsScreen::buildBalanceSheetView() {
    if (!data_.balanceSheet) return emptyText(QStringLiteral("No Balance Sheet Data"));
    const BalanceSheetStatement& b = *data_.balanceSheet;
    const ThemeColors& c = AppTheme::colors(this);
    // Both totals share this colour. It is picked when the view is built, so a theme switch
    // reaches it only through the rebuild in changeEvent().
    const QColor blue = c.dark ? QColor(0x60, 0xA5, 0xFA) : alertcolors::blue();
    QList<QWidget*> cards;
    // Sums are shown as they arrive: this view neither adds up the rows nor compares the two
    // totals.
    cards << card(QStringLiteral("Assets (Sampatti)"),
                  {row(QStringLiteral("Cash in Hand"), amount2(b.cashInHand)),
                   row(QStringLiteral("Bank / UPI Accounts"), amount2(b.bankBalance)),
                   row(QStringLiteral("Sundry Debtors (Customer Udhaar)"), amount2(b.receivables), false, c.accent),
                   row(QStringLiteral("Closing Stock / Inventory Value"), amount2(b.inventoryValue)), divider(),
                   row(QStringLiteral("TOTAL ASSETS"), amount2(b.totalAssets), true, blue)});
    cards << card(QStringLiteral("Liabilities & Equity (Dayitva)"),
                  {row(QStringLiteral("Sundry Creditors (Supplier Payables)"), amount2(b.payables)),
                   row(QStringLiteral("GST Tax Payable Liability"), amount2(b.gstPayable)),
                   row(QStringLiteral("Capital Account & Retained Earnings"), amount2(b.capital), true), divider(),
                   row(QStringLiteral("TOTAL LIABILITIES & EQUITY"), amount2(b.totalLiabilitiesAndEquity), true, blue)});
    return columnOf(cards, 14);
}

// ---- day book ---------------------------------------------------------------------------------

QWidget* CaReportsScreen::buildDaybookView() {
    // The day book is a plain list without a separate "not read" state, so a failed read and a day
    // without entries look the same here.
    if (data_.daybook.isEmpty())
        return new EmptyState(QStringLiteral("📒"), QStringLiteral("Aaj ka koi transaction record nahi hai"),
                              QStringLiteral("Voice POS ya GST Billing se entry karte hi daybook yahan dikhega."));
    const ThemeColors& c = AppTheme::colors(this);
    const QLocale en(QLocale::English);
    QList<QWidget*> rows;
    for (const DaybookItem& d : data_.daybook) {
        // Decides arrow, colour and sign together. In 500, out 0 gives "+₹500"; in 0, out 200
        // gives "-₹200"; a line with neither counts as money in and shows "+₹0". If both are set,
        // the incoming amount is the one shown.
        const bool in = d.moneyIn > 0 || d.moneyOut == 0;
        auto* w = new PlainCard;
        w->setObjectName(QStringLiteral("daybookCard"));
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(18, 14, 18, 16);
        h->setSpacing(12);
        auto* arrow = new IconBadge(in ? QStringLiteral("↓") : QStringLiteral("↑"), 36);
        arrow->setTint(in ? c.success : c.danger);
        h->addWidget(arrow, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(ClampedLabel::styled(d.partyName, 1, 1.0, QFont::DemiBold));
        texts->addWidget(ClampedLabel::styled(d.particulars + QStringLiteral(" • ") + d.paymentMode, 2, 0.9,
                                              QFont::Normal, true));
        // The AP mark switches to the 12-hour clock: 17:05 appears as "05:05 PM".
        texts->addWidget(ClampedLabel::styled(en.toString(d.date.toDateTime(), QStringLiteral("hh:mm AP")), 1, 0.85,
                                              QFont::Normal, true));
        h->addLayout(texts, 1);
        auto* right = new QVBoxLayout;
        right->setSpacing(2);
        // The sign is written by hand because both columns hold plain amounts; it lands before the
        // symbol, where money::inr() also puts a minus.
        auto* amt = ClampedLabel::styled(in ? QStringLiteral("+") + amount0(d.moneyIn)
                                            : QStringLiteral("-") + amount0(d.moneyOut),
                                         1, 1.05, QFont::Bold);
        amt->setColor(in ? c.success : c.danger);
        amt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amt->setObjectName(QStringLiteral("daybookAmount"));
        // Unlike the amount above, the balance can fall below zero, and then money::inr() adds the
        // minus: "Bal: -₹300".
        auto* bal = ClampedLabel::styled(QStringLiteral("Bal: ") + amount0(d.runningBalance), 1, 0.85, QFont::Normal,
                                         true);
        bal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bal->setObjectName(QStringLiteral("daybookBalance"));
        right->addWidget(amt);
        right->addWidget(bal);
        h->addLayout(right, 0);
        rows << w;
    }
    return columnOf(rows, 8);
}

// ---- the compliance package -------------------------------------------------------------------

void CaReportsScreen::exportCaBundle() {
    // The disabled button already stops further clicks; the flag also covers calls that do not
    // come from the button.
    if (exporting_) return;
    exporting_ = true;
    exportButton_->setEnabled(false);
    // Everything the export needs is copied now, so switching the period while it runs does not
    // alter the package.
    const QString dbPath = ctx_.state.dataFilePath();
    const QString biz = ctx_.state.businessId();
    // These are the periods set in the chooser at this moment. The export does not wait for a
    // running load or look at data_.
    const ReportPeriod pnl = chooser_->pnlPeriod();
    const ReportPeriod gst = chooser_->gstPeriod();
    const QDateTime now = Platform::clock().now().toDateTime();
    struct Package {
        QString text;
        QString error;
    };
    runInBackground<Package>(
        this,
        [dbPath, biz, pnl, gst, now]() -> Package {
            try {
                // Like the load, the export opens its own read-only connection inside the
                // background work.
                DbService db(dbPath);
                db.setAccess(DbService::Access::ReadOnly);
                Package p{CaAccountingService(db).exportCaAuditCsv(biz, pnl, gst, now), {}};
                db.close();
                return p;
            } catch (const std::exception& e) {
                // The exception ends here and travels on as text, because finishExport() is the
                // place that tells the user.
                return {{}, QString::fromUtf8(e.what())};
            }
        },
        [this](Package p) { finishExport(p.text, p.error); });
}

// Ends the export in one of three ways: a read error stops it, a shared file completes it, and a
// file that could not be saved or shared makes it fall back to sharing the bare text.
void CaReportsScreen::finishExport(const QString& package, const QString& error) {
    // Reset before the first return, so that each way out leaves the button ready for another try.
    exporting_ = false;
    exportButton_->setEnabled(true);
    // Nothing was produced, so no file is written and exported() is not sent. The detailed error
    // goes to the debug log, the notice has a general sentence.
    if (!error.isEmpty()) {
        debugLog(QStringLiteral("CaReportsScreen export error: ") + error);
        showNotice(QStringLiteral("CA package ban nahi paya: data file padhne mein dikkat hui — dobara koshish karein."),
                   true);
        return;
    }
    // Read once and used for file name, subject and notice, so the three agree even around
    // midnight.
    const QDate today = Platform::clock().now().date();
    const QString path = QDir(Platform::paths().documentsDir()).filePath(packageFileName(today));
    const QString subject = QStringLiteral("Tijorix CA Report ") + today.toString(QStringLiteral("dd-MM-yyyy"));
    QString failure;
    try {
        // The folder has to be there before the file is written into it. A std::exception from
        // either call leads to the "save" message below.
        PrivateFiles::makeFolder(Platform::paths().documentsDir());
        PrivateFiles::write(path, package.toUtf8());
        // False means that the file was written but did not go out. It stays in the folder, and
        // the text is shared instead.
        if (ShareHelper::shareFile(path, subject)) {
            showNotice(QStringLiteral("CA package saved: ") + packageFileName(today), false);
            Q_EMIT exported(path);
            return;
        }
        failure = QStringLiteral("CA package file share nahi ho payi");
    } catch (const std::exception& e) {
        failure = ownerMessage(QStringLiteral("CA package file save nahi ho payi"), e);
    }
    // The file did not go out: the text itself does.
    const bool shared = ShareHelper::shareText(package, subject);
    // Stays an error notice even if the text was shared, since the file itself did not reach
    // anyone.
    showNotice(failure + (shared ? QStringLiteral(" Report ka text share kar diya gaya hai.") : QString()), true);
    // Listeners hear about this ending too, but without a path.
    Q_EMIT exported(QString());
}

}  // namespace tijorix::ui
