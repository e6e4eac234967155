/*
 * Builds the wide dashboard page from one set of figures: greeting, headline cards, sales chart,
 * shortcuts, latest transactions, stock alerts, reminders and a question panel. New figures enter
 * through rebuild(), and a chosen chart period or a changed width bucket also ends in relayout(),
 * which throws the old page away and builds another from figures_, chartPeriod_ and the
 * application state. The question panel is the exception: it is built once and moved from page to
 * page, with its state kept in pending_ and answer_. While figures_.empty is set, the builders
 * show marked sample content instead of the shop's own. Action buttons are wired after the page is
 * in place, so relayout() has to do that again for each new page.
 */
#include "dashboard/executive_dashboard_screen.h"

#include "app/app_context.h"
#include "components/auto_fit_text.h"
#include "components/clamped_label.h"
#include "components/empty_state.h"
#include "components/inline_alert.h"
#include "components/spinner_ring.h"
#include "components/status_pill.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "dashboard/dashboard_card.h"
#include "shell/screen_ids.h"
#include "ai/ai_service.h"
#include "parties/amount_owed.h"
#include "state/app_state.h"
#include "settings/theme_provider.h"
#include "theme/app_theme.h"
#include "foundation/money.h"
#include "l10n/l10n.h"
#include "settings/locale_provider.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace tijorix::ui {

namespace {

// Returns the label without a parent: the layout it is added to hands it to that layout's widget,
// so a caller must place it somewhere or it leaks.
ClampedLabel* clamped(const QString& s, qreal pt, bool bold, int lines, bool secondary = false) {
    auto* l = new ClampedLabel(s);
    QFont f = AppTheme::uiFont(pt);
    f.setBold(bold);
    l->setFont(f);
    l->setMaxLines(lines);
    if (secondary) l->setColorRole(ClampedLabel::ColorRole::Secondary);
    return l;
}

// Title, subtitle, optional pill and action of a card header.
QHBoxLayout* header(const QString& title, const QString& subtitle, QWidget* trailing = nullptr) {
    // The row comes back still open, so the caller can append to it, as buildSalesOverview() does
    // with its period chips. The titles take the stretch, which pushes whatever follows to the
    // right edge.
    auto* row = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(clamped(title, 12.5, true, 2));
    if (!subtitle.isEmpty()) titles->addWidget(clamped(subtitle, 9, false, 2, true));
    row->addLayout(titles, 1);
    if (trailing) row->addWidget(trailing, 0, Qt::AlignTop);
    return row;
}

// Callers create this just when figures_.empty is set and pass the tag's text already translated.
StatusPill* examplePill(const QString& text) {
    auto* p = new StatusPill(text, PillTone::Warning);
    p->setObjectName(QStringLiteral("examplePill"));
    p->setToolTip(QStringLiteral("Sample content: your shop has no entries yet"));
    return p;
}

// The switch has no default, so a compiler can warn when an entry type is added without a name
// here. A value outside the enum falls through to the empty string at the end.
QString typeName(EntryType t) {
    switch (t) {
    case EntryType::sale: return QStringLiteral("Sale");
    case EntryType::expense: return QStringLiteral("Expense");
    case EntryType::purchase: return QStringLiteral("Purchase");
    case EntryType::inventoryAdd: return QStringLiteral("Stock In");
    case EntryType::stockUpdate: return QStringLiteral("Stock Adj");
    case EntryType::paymentReceived: return QStringLiteral("Payment");
    }
    return {};
}

// Stock movements read "Recorded" whatever their payment mode. Sales, expenses and purchases reach
// the default branch, where the exact text "CREDIT" decides between "Credit" and "Paid".
// buildTransactions() compares the returned words to pick a colour, so a changed word has to be
// changed there too.
QString statusFor(const LedgerEntry& e) {
    switch (e.type) {
    case EntryType::paymentReceived: return QStringLiteral("Received");
    case EntryType::inventoryAdd:
    case EntryType::stockUpdate: return QStringLiteral("Recorded");
    default: return e.paymentMode == QStringLiteral("CREDIT") ? QStringLiteral("Credit") : QStringLiteral("Paid");
    }
}

// Whole quantities drop their decimals and others get two. The tolerance lets a sum such as
// 2.9999999999 count as 3 instead of being printed with decimals.
QString qty(double v) {
    return std::abs(v - std::round(v)) < 1e-9 ? money::whole(v) : money::fixed(v, 2);
}

// y-axis step: a round number so that about three lines cover the maximum.
double niceStep(double max) {
    // Worked example: a maximum of 46000 gives raw 15333 and mag 10000. 1 x 10000 is too small and
    // 2 x 10000 fits, so the step is 20000 and three steps reach 60000. The floor of 1 keeps log10
    // away from zero and negative input.
    const double raw = std::max(max, 1.0) / 3.0;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * mag) return m * mag;
    // By arithmetic 10 * mag covers raw already; this return catches a rounding error in log10 or
    // pow that leaves raw a hair above it.
    return 10 * mag;
}

// Turns an axis value into a short label: 20000 becomes 20 with "k", 150000 becomes 1.5 with " L".
// One decimal is enough for the first three multiples of the steps niceStep() gives the chart, for
// example 2500, 5000 and 7500.
QString axisMoney(double v) {
    // Short forms for the axis: thousands as "k", lakhs as "L", crores as
    // "Cr", each number in Indian grouping.
    const auto shortForm = [](double n, const char* unit) -> QString {
        return money::inr(n, std::abs(n - std::round(n)) < 1e-9 ? 0 : 1) + QString::fromLatin1(unit);
    };
    // The largest unit is tested first; in the opposite order the thousands branch would also
    // catch lakhs and crores.
    if (v >= 1e7) return shortForm(v / 1e7, " Cr");
    if (v >= 1e5) return shortForm(v / 1e5, " L");
    if (v >= 1000) return shortForm(v / 1000, "k");
    return money::inr(v, 0);
}

}  // namespace

// Sets up just the scroll frame and the question panel. The page itself is made by relayout(),
// because its arrangement depends on the width and the figures.
ExecutiveDashboardScreen::ExecutiveDashboardScreen(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), scroll_(new QScrollArea(this)) {
    setObjectName(QStringLiteral("executiveDashboard"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(scroll_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page takes the theme's page colour, not the white of text areas.
    scroll_->viewport()->setBackgroundRole(QPalette::Window);
    // Built once here and reused by relayout(), so a half-typed question and the widgets that
    // ask() writes to survive a rebuild of the page around them.
    copilot_ = buildCopilot();
}

// With a parent the panel is deleted along with the page in the scroll area. Without one, as
// before the first relayout(), nobody else would delete it.
ExecutiveDashboardScreen::~ExecutiveDashboardScreen() {
    // The copilot panel may be parked outside the content; release it here.
    if (copilot_ && !copilot_->parent()) delete copilot_;
}

// The order is sales, expenses, profit, GST, and buildKpis() pairs these amounts with its titles
// by index, so both lists must change together.
QList<double> ExecutiveDashboardScreen::headlineAmounts() const {
    if (figures_.empty)
        return {DashboardFigures::kSampleSales, DashboardFigures::kSampleExpenses, DashboardFigures::kSampleProfit,
                DashboardFigures::kSampleGst};
    return {figures_.sales, figures_.expenses, figures_.profit, figures_.gst};
}

// Takes a copy of the figures and lays the page out again even at an unchanged width, since the
// builders read figures_ while they create their widgets.
void ExecutiveDashboardScreen::rebuild(const DashboardFigures& figures) {
    figures_ = figures;
    builtKey_ = -1;
    relayout();
}

// Periods are 0 today, 1 seven days, 2 thirty days and 3 this month, matching the chip order in
// buildSalesOverview(); other numbers are clamped into that range. The whole page is rebuilt, not
// just the chart.
void ExecutiveDashboardScreen::setChartPeriod(int period) {
    chartPeriod_ = std::clamp(period, 0, 3);
    builtKey_ = -1;
    relayout();
}

// Packs the width into one number so that a resize can tell whether the arrangement may change.
// Example: width 1244 gives w = 1200, which sets the six low bits (63), adds 840 / 160 = 5 shifted
// by 6 (320) and 1200 / 160 = 7 shifted by 10 (7168), in total 7551. A builder's new breakpoint
// needs a bit here, or a resize across it may leave the old arrangement standing.
int ExecutiveDashboardScreen::layoutKey(int width) const {
    const int w = width - 44;
    return (w >= 960 ? 1 : 0) | (w >= 750 ? 2 : 0) | (w >= 920 ? 4 : 0) | (w * 7 / 10 >= 780 ? 8 : 0) |
           (w * 7 / 10 >= 620 ? 16 : 0) | (w >= 620 ? 32 : 0) | ((w * 7 / 10 / 160) << 6) | ((w / 160) << 10);
}

// Rebuilding the page on every pixel of a drag would be costly, so a resize within the same bucket
// just lets the layouts stretch. Widths 1244 and 1250, for example, share the key 7551.
void ExecutiveDashboardScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (layoutKey(width()) != builtKey_) relayout();
}

// Swaps the page in a fixed order: free the question panel, take the old page out, build and
// insert the new one, then wire its actions and refresh the panel.
void ExecutiveDashboardScreen::relayout() {
    // A widget that has not been laid out yet can report a tiny width; 320 is the least the
    // builders have to cope with.
    const int w = std::max(width(), 320);
    builtKey_ = layoutKey(w);
    // The panel has to leave the old page first. As its child it would be destroyed together with
    // that page, and copilot_, input_ and the other panel pointers would dangle.
    if (copilot_) copilot_->setParent(nullptr);
    QWidget* old = scroll_->takeWidget();
    scroll_->setWidget(buildContent(w));
    // takeWidget() passed ownership of the old page to this method. It is deleted later, not at
    // once, because the call may come from a period chip on that very page, whose click is still
    // being handled.
    if (old) old->deleteLater();
    // The buttons of the new page have not met the opener yet; without this call they would stay
    // unwired until the next rewireActions().
    DashboardCard::wireActions(scroll_->widget(), opener_);
    updateCopilot();
}

// Keeps the opener as well as applying it, because relayout() needs it again for each page it
// builds.
void ExecutiveDashboardScreen::setScreenOpener(DashboardCard::Opener opener) {
    opener_ = std::move(opener);
    rewireActions();
}

void ExecutiveDashboardScreen::rewireActions() { DashboardCard::wireActions(scroll_->widget(), opener_); }

// Assembles the page for a given width in pixels. The sections are told their width as a number
// because the new widgets have no geometry yet when they choose between their wide and narrow
// forms.
QWidget* ExecutiveDashboardScreen::buildContent(int width) {
    // 44 is the left and right page margin of 22 each; layoutKey() takes off the same amount, so
    // the two must stay equal.
    const int w = width - 44;
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(22, 22, 22, 22);
    v->setSpacing(16);
    v->addWidget(buildGreeting(w));
    if (figures_.empty) {
        auto* note = new InlineAlert(
            QStringLiteral("Example figures: your shop has no entries yet. Your own sales, expenses and "
                           "stock appear here after the first entry."),
            PillTone::Warning, QStringLiteral("ℹ"));
        note->setObjectName(QStringLiteral("exampleNote"));
        v->addWidget(note);
    }
    v->addWidget(buildKpis(w));

    const bool twoColumns = w >= 920;
    // The gap of 16 between the columns comes off before the 7:3 split. With w = 1200 the left
    // column gets 1184 * 7 / 10 = 828 pixels.
    const int leftWidth = twoColumns ? (w - 16) * 7 / 10 : w;
    auto* left = new QVBoxLayout;
    left->setSpacing(16);
    left->addWidget(buildSalesOverview(leftWidth));
    left->addWidget(buildQuickActions(leftWidth));
    // Transactions and inventory side by side only where the table keeps all
    // six columns and the alerts their headings whole.
    if (leftWidth >= 900) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(16);
        pair->addWidget(buildTransactions(), 3);
        pair->addWidget(buildInventory(), 2);
        left->addLayout(pair);
    } else {
        left->addWidget(buildTransactions());
        left->addWidget(buildInventory());
    }
    if (twoColumns) {
        auto* main = new QHBoxLayout;
        main->setSpacing(16);
        auto* right = new QVBoxLayout;
        right->setSpacing(16);
        // Adding the panel to the layout makes it a child of the new page. Both branches have to
        // do this, or the panel detached by relayout() would stay off the page.
        right->addWidget(copilot_);
        right->addWidget(buildReminders());
        right->addStretch(1);
        // When the right column is the taller one, the stretch takes up the spare height, so the
        // cards on the left are not pulled apart.
        left->addStretch(1);
        main->addLayout(left, 7);
        main->addLayout(right, 3);
        v->addLayout(main);
    } else {
        v->addLayout(left);
        v->addWidget(copilot_);
        v->addWidget(buildReminders());
    }
    v->addStretch(1);
    return page;
}

// The desktop layout's own English wording, or the label table's text when
// another language is chosen: one screen speaks one language, whichever of
// the two dashboard layouts is shown.
QString ExecutiveDashboardScreen::say(const char* key, const QString& english) const {
    // The English wording is returned without consulting the label table, so for English the key
    // has no effect, and a new text needs both a key and an English form.
    if (ctx_.locale.languageCode() == QLatin1String("en")) return english;
    return L10n::tr(&ctx_.locale, QString::fromLatin1(key));
}

// Creates the parts first and arranges them last: one row from 960 pixels, stacked below that.
// Each branch must place the greeting, the chips and the banner, because parts left out of a
// layout get no parent.
QWidget* ExecutiveDashboardScreen::buildGreeting(int width) {
    const ThemeColors& c = AppTheme::colors(this);
    auto* box = new QWidget;
    auto* greet = new QVBoxLayout;
    greet->setSpacing(3);
    greet->addWidget(dashboardLabel(say("goodMorning", QStringLiteral("Good morning,")), 11, false, c.textMuted));
    const auto& b = ctx_.state.business();
    // The business may not be set yet, in which case a placeholder name is shown instead of
    // dereferencing an empty value.
    auto* name = clamped((b ? b->name : DashboardCard::noBusinessName()) + QStringLiteral(" 👋"), 20, true, 2);
    name->setObjectName(QStringLiteral("executiveName"));
    greet->addWidget(name);
    greet->addWidget(clamped(say("overviewToday", QStringLiteral("Here's your business overview for today.")), 10, false, 2, true));

    // The date comes from the platform clock, as it does for the chart and the reminders, so the
    // three agree on what today is.
    const QDate today = Platform::clock().now().date();
    auto* chip = new StatusPill(QLocale(QLocale::English).toString(today, QStringLiteral("dddd, d MMMM yyyy")),
                                PillTone::Neutral, QStringLiteral("📅"));
    chip->setObjectName(QStringLiteral("dateChip"));
    auto* refresh = new QToolButton;
    refresh->setText(QStringLiteral("⟳"));
    refresh->setToolTip(QStringLiteral("Refresh"));
    refresh->setObjectName(QStringLiteral("refreshButton"));
    // The click is passed on as a signal and nothing is reloaded here; fresh figures arrive
    // through rebuild().
    connect(refresh, &QToolButton::clicked, this, &ExecutiveDashboardScreen::refreshRequested);

    auto* banner = new QWidget;
    banner->setObjectName(QStringLiteral("ondcBanner"));
    banner->setAttribute(Qt::WA_StyledBackground);
    banner->setMaximumWidth(400);
    // The selector names the banner's object, so the background and rounding do not spread to the
    // labels and the button inside it.
    banner->setStyleSheet(QStringLiteral("QWidget#ondcBanner { background: %1; border-radius: 16px; }")
                              .arg(c.brandSoft.name()));
    auto* bh = new QHBoxLayout(banner);
    bh->setContentsMargins(14, 10, 14, 10);
    auto* bt = new QVBoxLayout;
    bt->setSpacing(2);
    bt->addWidget(dashboardLabel(QStringLiteral("ONDC"), 7.5, true, c.brand));
    bt->addWidget(clamped(QStringLiteral("Grow Your Restaurant"), 12, true, 1));
    bt->addWidget(clamped(QStringLiteral("Onboard to ONDC and reach more customers"), 9, false, 2, true));
    bt->addWidget(DashboardCard::screenAction(QStringLiteral("Get Started"), QString::fromLatin1(ScreenIds::kOndcCatalog)), 0,
                  Qt::AlignLeft);
    bh->addLayout(bt, 1);
    auto* deco = new QVBoxLayout;
    auto* badges = new QHBoxLayout;
    for (const char* s : {"S", "Z"}) {
        auto* l = dashboardLabel(QString::fromLatin1(s), 9, true, Qt::white);
        // Together with the 12 pixel radius in the style sheet this gives a circle; a changed size
        // needs a radius of half its value.
        l->setFixedSize(24, 24);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 12px;")
                             .arg(s[0] == 'S' ? QStringLiteral("#FC8019") : QStringLiteral("#E23744")));
        badges->addWidget(l);
    }
    deco->addLayout(badges);
    deco->addWidget(dashboardLabel(QStringLiteral("🏪"), 20), 0, Qt::AlignCenter);
    bh->addLayout(deco);

    auto* chips = new QHBoxLayout;
    chips->addWidget(chip);
    chips->addWidget(refresh);
    if (width >= 960) {
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        row->addLayout(greet, 1);
        auto* mid = new QVBoxLayout;
        mid->addStretch(1);
        mid->addLayout(chips);
        mid->addStretch(1);
        row->addLayout(mid);
        row->addWidget(banner, 1);
    } else {
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(10);
        col->addLayout(greet);
        chips->addStretch(1);
        col->addLayout(chips);
        col->addWidget(banner);
    }
    return box;
}

// Lays out the four headline cards, four to a row from 750 pixels and two to a row below. Amounts
// come from headlineAmounts() and captions from figures_.today, or from fixed sample texts while
// the shop is empty.
QWidget* ExecutiveDashboardScreen::buildKpis(int width) {
    const ThemeColors& c = AppTheme::colors(this);
    const bool privacy = ctx_.state.privacyMode();
    const QList<double> amounts = headlineAmounts();
    // Today's own movement under each figure (summed in SQL); the sample
    // captions only with the sample figures.
    const double todaySales = figures_.today.sales;
    const double todayExpenses = figures_.today.expenses;
    const double todayPurchases = figures_.today.purchases;
    struct Kpi {
        QString title;
        QString caption;
        QColor color;
    };
    const bool ex = figures_.empty;
    // The third caption derives today's profit from the other movements: sales of 5000 with
    // expenses of 800 and purchases of 1500 show 2700. The GST card has no figure for today and
    // names its period instead.
    const Kpi kpis[] = {
        {say("sales", QStringLiteral("Total Sales")),
         ex ? QStringLiteral("↗ +12.5% vs. yesterday") : QStringLiteral("Today: ") + DashboardFigures::formatAmount(todaySales, privacy),
         ex ? c.success : c.textMuted},
        {say("expense", QStringLiteral("Total Expenses")),
         ex ? QStringLiteral("↘ +3.2% vs. yesterday") : QStringLiteral("Today: ") + DashboardFigures::formatAmount(todayExpenses, privacy),
         ex ? c.danger : c.textMuted},
        {say("profit", QStringLiteral("Net Profit")),
         ex ? QStringLiteral("↗ +10.8% vs. yesterday")
            : QStringLiteral("Today: ") +
                  DashboardFigures::formatAmount(todaySales - todayExpenses - todayPurchases, privacy),
         ex ? c.success : c.textMuted},
        {say("gstPayable", QStringLiteral("GST Liability")), say("forCurrentPeriod", QStringLiteral("For current period")), c.textMuted},
    };
    auto* box = new QWidget;
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(12);
    const int perRow = width >= 750 ? 4 : 2;
    for (int i = 0; i < 4; ++i) {
        auto* card = new DashboardCard(nullptr, 14);
        card->setObjectName(QStringLiteral("kpi%1").arg(i));
        auto* head = new QHBoxLayout;
        auto* t = clamped(kpis[i].title, 9.5, true, 1, true);
        head->addWidget(t, 1);
        if (ex) head->addWidget(examplePill(say("exampleTag", QStringLiteral("Example"))));
        card->column()->addLayout(head);
        const double amount = amounts[i];
        auto* value = new AutoFitText(DashboardFigures::formatAmount(amount, privacy), AppTheme::money(20),
                                      Qt::AlignLeft | Qt::AlignVCenter);
        value->setObjectName(QStringLiteral("kpiAmount"));
        // The red of a loss is left out in privacy mode, since the colour would reveal the sign of
        // an amount whose digits are masked.
        if (!privacy && amount < 0) value->setColor(c.danger);
        card->column()->addWidget(value);
        auto* cap = clamped(kpis[i].caption, 9, false, 1);
        cap->setColor(kpis[i].color);
        card->column()->addWidget(cap);
        // With two to a row, card 3 lands in row 3 / 2 = 1, column 3 % 2 = 1.
        g->addWidget(card, i / perRow, i % perRow);
    }
    // Equal stretch keeps the cards the same width however long their amounts and titles are.
    for (int i = 0; i < perRow; ++i) g->setColumnStretch(i, 1);
    return box;
}

// Draws the sales line for the chosen period with its peak marked, and four statistics next to or
// below it. Chart, marker and statistics draw on the same points, labels, total and order count,
// so for the shop's own data they describe the same period.
QWidget* ExecutiveDashboardScreen::buildSalesOverview(int width) {
    const ThemeColors& c = AppTheme::colors(this);
    const bool privacy = ctx_.state.privacyMode();
    auto* card = new DashboardCard(nullptr, 16);
    card->setObjectName(QStringLiteral("salesOverview"));

    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    const QStringList periods = {say("today", QStringLiteral("Today")), say("days7", QStringLiteral("7 Days")),
                                 say("days30", QStringLiteral("30 Days")), say("thisMonth", QStringLiteral("This Month"))};
    for (int i = 0; i < periods.size(); ++i) {
        auto* chip = new QPushButton(periods[i]);
        chip->setObjectName(QStringLiteral("periodChip%1").arg(i));
        chip->setCheckable(true);
        chip->setChecked(i == chartPeriod_);
        chip->setStyleSheet(periodChipStyle(c));
        // Clicking the checked chip unchecks it for a moment, but the rebuild that follows sets
        // the checked state again from chartPeriod_. The index is captured by value because the
        // loop variable is gone by the time of the click.
        connect(chip, &QPushButton::clicked, this, [this, i] { setChartPeriod(i); });
        chips->addWidget(chip);
    }
    chips->addWidget(dashboardLabel(QStringLiteral("📅"), 11));
    auto* titleRow = header(say("salesOverview", QStringLiteral("Sales Overview")),
                            say("salesTrend", QStringLiteral("Daily sales trend for the selected period")),
                            figures_.empty ? examplePill(say("exampleTag", QStringLiteral("Example"))) : nullptr);
    // With room to spare the chips join the title row that header() left open; otherwise they get
    // a row of their own, so that the title is not squeezed.
    if (width >= 780) {
        titleRow->addLayout(chips);
        card->column()->addLayout(titleRow);
    } else {
        card->column()->addLayout(titleRow);
        chips->addStretch(1);
        card->column()->addLayout(chips);
    }

    // The series: the shop's own sale entries, or the sample day while the
    // shop has no data at all.
    QList<QPointF> points;
    QStringList labels;
    double periodTotal = 0;
    int orders = 0;
    const QDate today = Platform::clock().now().date();
    if (figures_.empty) {
        // Sixteen values for the hours 6 to 21, matching the loop below, which uses h - 6 as the
        // index. The sample day stays the same whichever period chip is chosen.
        const double ys[] = {4200,  6800,  12400, 21000, 31000, 44000, 52300, 48000,
                             38000, 34000, 39000, 43000, 56000, 51000, 42000, 28000};
        for (int h = 6; h <= 21; ++h) {
            points << QPointF(h - 6, ys[h - 6]);
            // Converts to a 12-hour clock: 13 becomes 1 PM, while 12 has remainder 0 and is put
            // back to 12.
            const int h12 = h % 12 == 0 ? 12 : h % 12;
            labels << QStringLiteral("%1 %2").arg(h12).arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
        }
        periodTotal = DashboardFigures::kSampleSales;
        orders = 142;
    } else {
        const auto s = DashboardFigures::salesSeries(ctx_.state, chartPeriod_, today);
        points = s.points;
        labels = s.labels;
        periodTotal = s.total;
        orders = s.orders;
    }
    // Finds the highest point. The strict comparison keeps the first of equal peaks, and peak
    // stays 0 when there were no sales, which the code below takes as having nothing to mark.
    double peak = 0;
    int peakAt = 0;
    for (int i = 0; i < points.size(); ++i)
        if (points[i].y() > peak) peak = points[i].y(), peakAt = i;
    // The example day marks its noon point (₹52,300 at 12 PM), the label
    // above the chart and the dot on the same point.
    if (figures_.empty) peakAt = 12 - 6, peak = points[peakAt].y();

    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    for (const QPointF& p : points) {
        upper->append(p);
        // The lower boundary runs along zero under the same x values, so the area fills from the
        // line down to the axis.
        lower->append(p.x(), 0);
    }
    upper->setObjectName(QStringLiteral("salesLine"));
    // An area series does not own its boundary lines: they are made its
    // children so that they go when the chart (which owns the area) goes.
    auto* area = new QAreaSeries(upper, lower);
    upper->setParent(area);
    lower->setParent(area);
    QLinearGradient fade(0, 0, 0, 1);
    fade.setCoordinateMode(QGradient::ObjectBoundingMode);
    QColor top = c.brand;
    top.setAlpha(110);
    QColor bottom = c.brand;
    bottom.setAlpha(0);
    fade.setColorAt(0, top);
    fade.setColorAt(1, bottom);
    area->setBrush(fade);
    area->setPen(QPen(c.brand, 2.5));
    chart->addSeries(area);
    auto* dot = new QScatterSeries;
    dot->setMarkerSize(10);
    dot->setColor(c.brand);
    dot->setBorderColor(c.surface);
    dot->setObjectName(QStringLiteral("peakDot"));
    // Without sales the dot series stays empty. This also avoids indexing points when the list has
    // no elements.
    if (peak > 0) dot->append(points[peakAt]);
    chart->addSeries(dot);

    // An empty period still gets a readable scale (up to ₹3k).
    const double scaleTop = std::max(peak * 1.15, 1000.0);
    const double yMax = figures_.empty ? 65000 : std::max(niceStep(scaleTop) * 3, scaleTop);
    const double step = figures_.empty ? 20000 : niceStep(scaleTop);
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const int n = static_cast<int>(points.size());
    // Thins out the labels so that they do not run into each other: every third hour for a day,
    // about six or seven steps for longer periods. 30 points give 30 / 6 = 5, and 7 points give 1,
    // so each day is named.
    const int every = figures_.empty ? 3 : chartPeriod_ == 0 ? 3 : std::max(1, n / 6);
    for (int i = 0; i < n; i += every) x->append(labels[i], i);
    // A single point would make the range 0 to 0, which has no width to draw in.
    x->setRange(0, std::max(1, n - 1));
    x->setGridLineVisible(false);
    x->setLabelsBrush(c.textMuted);
    auto* y = new QCategoryAxis;
    y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Adding the step repeatedly can overshoot yMax by a rounding error; the small allowance keeps
    // the top label in that case.
    for (double v = step; v <= yMax + 1e-6; v += step) y->append(privacy ? QStringLiteral("•••") : axisMoney(v), v);
    y->setRange(0, yMax);
    QPen grid(c.border);
    grid.setDashPattern({4, 4});
    y->setGridLinePen(grid);
    y->setLineVisible(false);
    y->setLabelsBrush(c.textMuted);
    const QFont axisFont = AppTheme::uiFont(8);
    x->setLabelsFont(axisFont);
    y->setLabelsFont(axisFont);
    // Labels sit centred on their points: leave room at the right for half
    // of the last one, which would otherwise be cut at the chart's edge.
    int lastHalf = 0;
    const QFontMetrics axisMetrics(axisFont);
    // Each pass overwrites the value, so the last label's width is what remains: an advance of 30
    // leaves 15 + 4 = 19 pixels. Without labels the margin stays 0.
    for (const QString& label : x->categoriesLabels()) lastHalf = axisMetrics.horizontalAdvance(label) / 2 + 4;
    chart->setMargins(QMargins(0, 0, lastHalf, 0));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Runs after the series and both axes have been added, because a series can attach only to an
    // axis of its own chart. Area and dot share the axes; otherwise the dot would be scaled
    // separately and drift off the line.
    for (auto* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    auto* view = new QChartView(chart);
    view->setObjectName(QStringLiteral("salesChart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(220);
    view->setStyleSheet(QStringLiteral("background: transparent; border: none;"));

    auto* chartBox = new QVBoxLayout;
    if (peak > 0) {
        const QString when = labels.value(peakAt);
        auto* marker = dashboardLabel((privacy ? DashboardFigures::masked() : money::inr(peak)) + QStringLiteral("  ·  ") +
                                (figures_.empty ? QStringLiteral("12:00 PM") : when),
                            9, true, c.brand);
        // Holds the index of the point the marker speaks of, the same one the dot was placed on.
        marker->setProperty("pointIndex", peakAt);
        marker->setObjectName(QStringLiteral("peakMarker"));
        chartBox->addWidget(marker);
    } else {
        auto* none = clamped(QStringLiteral("No sales in this period yet."), 9, false, 1, true);
        none->setObjectName(QStringLiteral("noSalesNote"));
        chartBox->addWidget(none);
    }
    chartBox->addWidget(view);

    auto* stats = new QGridLayout;
    stats->setSpacing(10);
    // Every figure of the box belongs to the chosen period: its sales, its
    // orders, their average and its best hour or day.
    const QString avg = orders > 0 ? DashboardFigures::formatAmount(periodTotal / orders, privacy)
                                   : (privacy ? DashboardFigures::masked() : money::inr(0));
    const QString best = peak > 0 ? labels.value(peakAt) : QStringLiteral("—");
    const QList<QPair<QString, QString>> rows = {
        {figures_.empty ? say("sales", QStringLiteral("Total Sales")) : say("salesInPeriod", QStringLiteral("Sales in period")),
         DashboardFigures::formatAmount(periodTotal, privacy)},
        {figures_.empty ? say("totalOrders", QStringLiteral("Total Orders")) : say("ordersInPeriod", QStringLiteral("Orders in period")), money::grouped(orders, 0)},
        {say("avgOrderValue", QStringLiteral("Avg. Order Value")), figures_.empty ? QStringLiteral("₹1,670") : avg},
        {figures_.empty ? say("newCustomers", QStringLiteral("New Customers")) : chartPeriod_ == 0 ? say("bestHour", QStringLiteral("Best hour")) : say("bestDay", QStringLiteral("Best day")),
         figures_.empty ? QStringLiteral("86") : best},
    };
    for (int i = 0; i < rows.size(); ++i) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(1);
        cell->addWidget(clamped(rows[i].first, 9, false, 1, true));
        auto* value = new AutoFitText(rows[i].second, AppTheme::money(15), Qt::AlignLeft | Qt::AlignVCenter);
        value->setObjectName(QStringLiteral("overviewStat%1").arg(i));
        cell->addWidget(value);
        // In the wide form the statistics stand in one column next to the chart; in the narrow
        // form they make a two by two grid, with number 3 in row 1, column 1.
        stats->addLayout(cell, width >= 620 ? i : i / 2, width >= 620 ? 0 : i % 2);
    }
    if (width >= 620) {
        auto* row = new QHBoxLayout;
        row->addLayout(chartBox, 7);
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::VLine);
        divider->setStyleSheet(QStringLiteral("color: %1;").arg(c.border.name()));
        row->addWidget(divider);
        row->addLayout(stats, 3);
        card->column()->addLayout(row);
    } else {
        card->column()->addLayout(chartBox);
        card->column()->addLayout(stats);
    }
    return card;
}

// The call to arg() with three values replaces both uses of %3 in one go. Chaining single arg()
// calls would give the same text but has to keep the order of the numbers.
QString ExecutiveDashboardScreen::periodChipStyle(const ThemeColors& c) {
    // The chosen period reads as chosen: filled in the brand's soft colour
    // with a brand outline; the others stay plain.
    return QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 14px; padding: 4px 12px; }"
                          "QPushButton:checked { background: %2; color: %3; border: 1px solid %3; font-weight: 600; }")
        .arg(c.border.name(), c.brandSoft.name(), c.brand.name());
}

QWidget* ExecutiveDashboardScreen::buildQuickActions(int width) {
    auto* card = new DashboardCard(nullptr, 16);
    card->setObjectName(QStringLiteral("executiveQuickActions"));
    card->column()->addLayout(header(say("quickActions", QStringLiteral("Quick Actions")),
                                     say("everythingOneTap", QStringLiteral("Everything you need, one click away"))));
    const QList<QPair<QString, QString>> actions = {
        {QStringLiteral("▦  ") + say("counterQr", QStringLiteral("Counter QR")), QString::fromLatin1(ScreenIds::kUpiQrDialog)},
        {QStringLiteral("🧾  ") + say("invoice", QStringLiteral("GST Invoicing")), QString::fromLatin1(ScreenIds::kInvoices)},
        {QStringLiteral("🎙  ") + say("voice", QStringLiteral("Voice Billing")), QString::fromLatin1(ScreenIds::kVoice)},
        {QStringLiteral("👥  ") + say("customers", QStringLiteral("Customer Khata")), QString::fromLatin1(ScreenIds::kCustomers)},
        {QStringLiteral("🏬  ONDC Store"), QString::fromLatin1(ScreenIds::kOndcCatalog)},
        {QStringLiteral("➕  ") + say("addItem", QStringLiteral("Add Item")), QString::fromLatin1(ScreenIds::kItemsAdd)},
        {QStringLiteral("📋  Stock Count"), QString::fromLatin1(ScreenIds::kStockCount)},
        {QStringLiteral("📊  ") + say("reports", QStringLiteral("Reports")), QString::fromLatin1(ScreenIds::kReports)},
    };
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    // As many columns as the widest label allows, so no button is pushed
    // past the card's edge (texts differ in length between languages).
    QList<QPushButton*> buttons;
    // Starts at the minimum width set on the buttons below, so shorter labels do not lower the
    // estimate.
    int widest = 150;
    for (const auto& action : actions) {
        auto* b = DashboardCard::screenAction(action.first, action.second);
        b->setMinimumWidth(150);
        b->setMinimumHeight(38);
        widest = std::max(widest, b->sizeHint().width());
        buttons << b;
    }
    // (+24: the hint is taken before the style sheet's padding applies)
    const int columns = std::clamp((width - 32 + 8) / (widest + 24 + 8), 1, 8);
    for (int i = 0; i < buttons.size(); ++i) grid->addWidget(buttons[i], i / columns, i % columns);
    card->column()->addLayout(grid);
    return card;
}

// Collects up to six recent entries, or four sample rows, into display texts first and then fills
// one table from them, so both sources get the same formatting. Privacy mode replaces the amounts
// in either case.
QWidget* ExecutiveDashboardScreen::buildTransactions() {
    const ThemeColors& c = AppTheme::colors(this);
    const bool privacy = ctx_.state.privacyMode();
    auto* card = new DashboardCard(nullptr, 16);
    card->setObjectName(QStringLiteral("transactionsCard"));
    auto* trailing = new QWidget;
    auto* th = new QHBoxLayout(trailing);
    th->setContentsMargins(0, 0, 0, 0);
    if (figures_.empty) th->addWidget(examplePill(say("exampleTag", QStringLiteral("Example"))));
    th->addWidget(DashboardCard::screenAction(say("seeAll", QStringLiteral("View All")), QString::fromLatin1(ScreenIds::kInvoices), true));
    card->column()->addLayout(header(QStringLiteral("Recent Transactions"),
                                     QStringLiteral("Latest sales, expenses and payments"), trailing));

    struct Row {
        QString no, type, particulars, when, amount, status;
        QColor typeColor, statusColor;
        // Set for money going out, which means purchases as well as expenses; it turns the amount
        // red.
        bool expense;
    };
    QList<Row> rows;
    const ToneColors green = AppTheme::toneColors(PillTone::Success, c.dark);
    const ToneColors blue = AppTheme::toneColors(PillTone::Info, c.dark);
    const ToneColors red = AppTheme::toneColors(PillTone::Danger, c.dark);
    if (figures_.empty) {
        rows = {
            {QString::fromUtf8("#1042"), QString::fromUtf8("Sale"), QString::fromUtf8("Dine-in Table 3"), QString::fromUtf8("14 Sep, 11:42 AM"), QString::fromUtf8("₹1,250"), QString::fromUtf8("Paid"), green.foreground, green.foreground, false},
            {QString::fromUtf8("#1041"), QString::fromUtf8("Payment"), QString::fromUtf8("Ramesh Traders"), QString::fromUtf8("14 Sep, 11:20 AM"), QString::fromUtf8("₹2,500"), QString::fromUtf8("Received"), blue.foreground, blue.foreground, false},
            {QString::fromUtf8("#1040"), QString::fromUtf8("Expense"), QString::fromUtf8("Vegetable Purchase"), QString::fromUtf8("14 Sep, 10:15 AM"), QString::fromUtf8("₹820"), QString::fromUtf8("Paid"), red.foreground, red.foreground, true},
            {QString::fromUtf8("#1039"), QString::fromUtf8("Sale"), QString::fromUtf8("Takeaway Order"), QString::fromUtf8("14 Sep, 09:48 AM"), QString::fromUtf8("₹680"), QString::fromUtf8("Paid"), green.foreground, green.foreground, false},
        };
        if (privacy)
            for (Row& r : rows) r.amount = DashboardFigures::masked();
    } else {
        const QLocale en(QLocale::English);
        const auto& entries = ctx_.state.recentEntries();
        for (int i = 0; i < entries.size() && i < 6; ++i) {
            const LedgerEntry& e = entries[i];
            const bool out = e.type == EntryType::expense || e.type == EntryType::purchase;
            const QColor typeColor = out ? red.foreground
                                         : e.type == EntryType::paymentReceived ? blue.foreground : green.foreground;
            const QString status = statusFor(e);
            // Credit is tested first, so an expense on credit gets the warning colour instead of
            // the red used for other outgoing entries.
            const QColor statusColor = status == QStringLiteral("Credit") ? AppTheme::toneColors(PillTone::Warning, c.dark).foreground
                                       : status == QStringLiteral("Received") ? blue.foreground
                                       : out ? red.foreground : green.foreground;
            // Entries without a voucher number are numbered down from the size of the list: with
            // 12 entries the first row shows #12 and the sixth #7. A blank description falls back
            // to the type's name.
            rows << Row{e.voucherNo && !e.voucherNo->isEmpty() ? *e.voucherNo : QStringLiteral("#%1").arg(entries.size() - i),
                        typeName(e.type),
                        e.description && !e.description->trimmed().isEmpty() ? *e.description : typeName(e.type),
                        en.toString(e.createdAt.toDateTime(), QStringLiteral("dd MMM, hh:mm AP")),
                        privacy ? DashboardFigures::masked() : money::inr(e.amount), status, typeColor, statusColor, out};
        }
    }
    // Reached when the shop has figures but no recent entries; the sample branch fills its rows
    // itself. The card is complete at this point, so the table is skipped.
    if (rows.isEmpty()) {
        auto* empty = new EmptyState(QStringLiteral("🧾"), QStringLiteral("No transactions yet"),
                                     QStringLiteral("Sales, expenses and payments you record appear here."), nullptr,
                                     true);
        empty->setObjectName(QStringLiteral("noTransactions"));
        card->column()->addWidget(empty);
        return card;
    }
    auto* table = new QTableWidget(static_cast<int>(rows.size()), 6);
    table->setObjectName(QStringLiteral("transactionsTable"));
    table->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("Type"), QStringLiteral("Particulars"),
                                      QStringLiteral("Date & Time"), QStringLiteral("Amount"), QStringLiteral("Status")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setShowGrid(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every column in view, never behind a sideways scroll: the columns take
    // what their texts need and the particulars (the owner's own words) the
    // rest, cut with an ellipsis when short of room.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setTextElideMode(Qt::ElideRight);
    table->setWordWrap(false);
    table->horizontalHeader()->setStretchLastSection(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must come after the call for the whole header, which would set this column back to the width
    // of its contents.
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    for (int r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const QString cells[] = {row.no, row.type, row.particulars, row.when, row.amount, QStringLiteral("● ") + row.status};
        for (int col = 0; col < 6; ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            if (col == 1) item->setForeground(row.typeColor);
            if (col == 4 && row.expense) item->setForeground(c.danger);
            if (col == 5) item->setForeground(row.statusColor);
            if (col == 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, col, item);
        }
        table->setRowHeight(r, 34);
    }
    // Vertical scrolling is off, so the table has to be tall enough for its rows. Four rows need
    // the header's height plus 4 * 34 + 18 = 154 pixels; a changed row height has to be changed
    // here as well.
    table->setFixedHeight(table->horizontalHeader()->sizeHint().height() + 34 * static_cast<int>(rows.size()) + 18);
    card->column()->addWidget(table);
    return card;
}

// Shows up to four items from the state's low stock list with a pill for how urgent each is, or a
// single reassuring note when that list is empty.
QWidget* ExecutiveDashboardScreen::buildInventory() {
    auto* card = new DashboardCard(nullptr, 16);
    card->setObjectName(QStringLiteral("inventoryCard"));
    auto* trailing = new QWidget;
    auto* th = new QHBoxLayout(trailing);
    th->setContentsMargins(0, 0, 0, 0);
    if (figures_.empty) th->addWidget(examplePill(say("exampleTag", QStringLiteral("Example"))));
    th->addWidget(DashboardCard::screenAction(say("seeAll", QStringLiteral("View All")), QString::fromLatin1(ScreenIds::kItems), true));
    card->column()->addLayout(header(QStringLiteral("Inventory Alerts"), {}, trailing));

    struct Alert {
        QString name, left, chip;
        PillTone tone;
    };
    QList<Alert> alerts;
    if (figures_.empty) {
        alerts = {{QString::fromUtf8("🥛 Milk"), QString::fromUtf8("5 L left"), QString::fromUtf8("Low Stock"), PillTone::Danger},
                  {QString::fromUtf8("🍅 Tomatoes"), QString::fromUtf8("2 kg left"), QString::fromUtf8("Low Stock"), PillTone::Danger},
                  {QString::fromUtf8("🍞 Bread"), QString::fromUtf8("8 pcs left"), QString::fromUtf8("Running Low"), PillTone::Warning},
                  {QString::fromUtf8("🧀 Cheese"), QString::fromUtf8("1 kg left"), QString::fromUtf8("Running Low"), PillTone::Warning}};
    } else {
        const QList<Item> low = ctx_.state.lowStockItems();
        for (int i = 0; i < low.size() && i < 4; ++i) {
            const Item& it = low[i];
            // With a reorder threshold of 10, a stock of 0 or less reads "Out of Stock", up to 5
            // "Low Stock" and 7 "Running Low". The first two share the red tone.
            const bool out = it.stock <= 0;
            const bool critical = it.stock <= it.reorderThreshold / 2;
            // Stock can drop below zero in the books; the text then says 0 left, while the test
            // above still uses the real value.
            alerts << Alert{it.name, qty(std::max(0.0, it.stock)) + QStringLiteral(" ") + it.unit + QStringLiteral(" left"),
                            out ? QStringLiteral("Out of Stock") : critical ? QStringLiteral("Low Stock") : QStringLiteral("Running Low"),
                            out || critical ? PillTone::Danger : PillTone::Warning};
        }
    }
    if (alerts.isEmpty()) {
        auto* ok = new InlineAlert(QStringLiteral("All items are above their reorder level."), PillTone::Success,
                                   QStringLiteral("✓"));
        ok->setObjectName(QStringLiteral("stockOk"));
        card->column()->addWidget(ok);
    }
    for (const Alert& a : alerts) {
        auto* row = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* name = clamped(a.name, 10.5, true, 1);
        name->setObjectName(QStringLiteral("alertName"));
        texts->addWidget(name);
        texts->addWidget(clamped(a.left, 9, false, 1, true));
        row->addLayout(texts, 1);
        row->addWidget(new StatusPill(a.chip, a.tone));
        card->column()->addLayout(row);
    }
    // Keeps the rows at the top when the card is stretched to the height of the transactions table
    // next to it.
    card->column()->addStretch(1);
    return card;
}

// Gathers the reminders as plain records with a target screen, then draws them alike. For a shop
// with entries the GST line is added unconditionally, so the card has at least one row.
QWidget* ExecutiveDashboardScreen::buildReminders() {
    const bool privacy = ctx_.state.privacyMode();
    auto* card = new DashboardCard(nullptr, 16);
    card->setObjectName(QStringLiteral("remindersCard"));
    auto* trailing = new QWidget;
    auto* th = new QHBoxLayout(trailing);
    th->setContentsMargins(0, 0, 0, 0);
    if (figures_.empty) th->addWidget(examplePill(say("exampleTag", QStringLiteral("Example"))));
    th->addWidget(DashboardCard::screenAction(say("seeAll", QStringLiteral("View All")), QString::fromLatin1(ScreenIds::kReports), true));
    card->column()->addLayout(header(QStringLiteral("Reminders"), {}, trailing));

    struct Reminder {
        QString title, detail, target;
    };
    QList<Reminder> items;
    const QDate today = Platform::clock().now().date();
    // addMonths() falls back to the last day of a shorter month, so 31 March leads to the end of
    // February and no month is skipped. January leads to December of the year before.
    const QString lastMonth = QLocale(QLocale::English).toString(today.addMonths(-1), QStringLiteral("MMM yyyy"));
    if (figures_.empty) {
        items = {{QString::fromUtf8("3 payments overdue"), QString::fromUtf8("Total amount: ₹18,400"), QString::fromLatin1(ScreenIds::kCustomers)},
                 {QString::fromUtf8("Low stock items"), QString::fromUtf8("Milk, Bread, Tomatoes (5 more)"), QString::fromLatin1(ScreenIds::kItems)},
                 {QString::fromUtf8("GST filing due"), QString::fromUtf8("GSTR-1 for Aug 2026"), QString::fromLatin1(ScreenIds::kCaReportsLastMonthGstr1)}};
    } else {
        if (figures_.debtors > 0)
            items << Reminder{QStringLiteral("%1 %2 pending").arg(figures_.debtors).arg(figures_.debtors == 1 ? QStringLiteral("payment") : QStringLiteral("payments")),
                              QStringLiteral("Total amount: ") + (privacy ? DashboardFigures::masked() : money::inr(figures_.dues)),
                              QString::fromLatin1(ScreenIds::kCustomers)};
        const QList<Item> low = ctx_.state.lowStockItems();
        if (!low.isEmpty()) {
            QStringList names;
            // Three names at most, then a count of the rest: five items end in "(2 more)".
            for (int i = 0; i < low.size() && i < 3; ++i) names << low[i].name;
            QString detail = names.join(QStringLiteral(", "));
            if (low.size() > 3) detail += QStringLiteral(" (%1 more)").arg(low.size() - 3);
            items << Reminder{QStringLiteral("Low stock items"), detail, QString::fromLatin1(ScreenIds::kItems)};
        }
        items << Reminder{QStringLiteral("GST filing due"), QStringLiteral("GSTR-1 for ") + lastMonth,
                          QString::fromLatin1(ScreenIds::kCaReportsLastMonthGstr1)};
    }
    for (const Reminder& r : items) {
        auto* row = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* t = clamped(r.title, 10.5, true, 1);
        t->setObjectName(QStringLiteral("reminderTitle"));
        texts->addWidget(t);
        auto* d = clamped(r.detail, 9, false, 2, true);
        d->setObjectName(QStringLiteral("reminderDetail"));
        texts->addWidget(d);
        row->addLayout(texts, 1);
        auto* go = DashboardCard::screenAction(QStringLiteral("→"), r.target, true);
        row->addWidget(go);
        card->column()->addLayout(row);
    }
    return card;
}

// Creates the question panel and stores busyRow_, answerLabel_ and input_ for ask() and
// updateCopilot(). It must run before either of those, which is why the constructor calls it.
QWidget* ExecutiveDashboardScreen::buildCopilot() {
    auto* card = new DashboardCard(nullptr, 16);
    card->setObjectName(QStringLiteral("copilotCard"));
    auto* beta = new StatusPill(QStringLiteral("Beta"), PillTone::Primary);
    card->column()->addLayout(header(say("aiCopilot", QStringLiteral("AI Copilot")), say("askAnything", QStringLiteral("Ask anything about your business")), beta));
    const QList<QPair<QString, QString>> prompts = {
        {QStringLiteral("📊 How was my sales today?"), QStringLiteral("How was my sales today?")},
        {QStringLiteral("📦 Which items are low in stock?"), QStringLiteral("Which items are low in stock?")},
        {QStringLiteral("💳 Show pending payments"), QStringLiteral("Show pending payments")},
        {QStringLiteral("📄 Generate GST report"), QStringLiteral("Generate GST report")},
    };
    for (const auto& p : prompts) {
        auto* chip = new QPushButton(p.first);
        chip->setObjectName(QStringLiteral("promptChip"));
        chip->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 10px;"));
        // Sends the plain question without the chip's symbol. The text is copied into the lambda
        // because p ends with the loop.
        connect(chip, &QPushButton::clicked, this, [this, q = p.second] { ask(q); });
        card->column()->addWidget(chip);
    }
    busyRow_ = new QWidget;
    auto* bh = new QHBoxLayout(busyRow_);
    bh->setContentsMargins(0, 0, 0, 0);
    bh->addWidget(new SpinnerRing(nullptr, 16));
    bh->addWidget(dashboardLabel(QStringLiteral("Analyzing store data..."), 9.5), 1);
    busyRow_->setObjectName(QStringLiteral("copilotBusy"));
    card->column()->addWidget(busyRow_);
    answerLabel_ = new QLabel;
    answerLabel_->setObjectName(QStringLiteral("copilotAnswer"));
    // Answers are rendered as Markdown, so formatting in them appears as such and not as raw
    // characters.
    answerLabel_->setTextFormat(Qt::MarkdownText);
    answerLabel_->setWordWrap(true);
    answerLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    answerLabel_->setFont(AppTheme::uiFont(9.5));
    answerLabel_->setStyleSheet(QStringLiteral("QLabel#copilotAnswer { border: 1px solid palette(mid); border-radius: 10px; padding: 8px; }"));
    card->column()->addWidget(answerLabel_);
    auto* inputRow = new QHBoxLayout;
    input_ = new QLineEdit;
    input_->setPlaceholderText(say("typeQuestion", QStringLiteral("Type your question...")));
    input_->setObjectName(QStringLiteral("copilotInput"));
    auto* send = new QPushButton(say("send", QStringLiteral("Send")));
    send->setObjectName(QStringLiteral("copilotSend"));
    connect(input_, &QLineEdit::returnPressed, this, [this] { ask(input_->text()); });
    connect(send, &QPushButton::clicked, this, [this] { ask(input_->text()); });
    inputRow->addWidget(input_, 1);
    inputRow->addWidget(send);
    card->column()->addLayout(inputRow);
    return card;
}

// Brings the panel in line with pending_ and answer_. Having no answer hides its box, which would
// otherwise stand there as an empty frame.
void ExecutiveDashboardScreen::updateCopilot() {
    busyRow_->setVisible(pending_ > 0);
    answerLabel_->setText(answer_);
    answerLabel_->setVisible(!answer_.isEmpty());
}

// Builds the facts sent along with a question: a focus sentence chosen by keywords, followed by an
// overall summary. Amounts come from figures_ directly and not from headlineAmounts(), which would
// swap in the sample amounts for an empty shop.
QString ExecutiveDashboardScreen::copilotContext(const QString& question) const {
    const QString q = question.toLower();
    // Tests for parts of words in the lowercased question, so the words listed must be lowercase
    // too, and "lower" also matches "low".
    const auto has = [&q](std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (q.contains(QLatin1String(w))) return true;
        return false;
    };
    QString focus;
    // The first matching group wins, so the order matters: "sales report" is answered with sales,
    // while "Generate GST report" falls through to the last group.
    if (has({"sales", "aaj"})) {
        // Uses period 0, today, whatever period the chart currently shows.
        const auto today = DashboardFigures::salesSeries(ctx_.state, 0, Platform::clock().now().date());
        focus = QStringLiteral("Aaj ki sales: %1 (%2 sale entries). Total sales ab tak: %3.")
                    .arg(money::inr(today.total)).arg(today.orders).arg(money::inr(figures_.sales));
    } else if (has({"stock", "low"})) {
        const QList<Item> low = ctx_.state.lowStockItems();
        if (low.isEmpty()) {
            focus = QStringLiteral("Koi item low stock me nahi hai.");
        } else {
            QStringList lines;
            for (const Item& i : low) lines << i.name + QStringLiteral(": ") + qty(i.stock) + QStringLiteral(" ") + i.unit + QStringLiteral(" baaki");
            focus = QStringLiteral("Low stock items (%1): ").arg(low.size()) + lines.join(QStringLiteral("; ")) + QStringLiteral(".");
        }
    } else if (has({"payment", "pending", "udhaar"})) {
        QStringList lines;
        for (const Customer& c : ctx_.state.customers())
            if (const double owed = parties::amountOwed(c.balance); owed > 0)
                lines << c.name + QStringLiteral(": ") + money::inr(owed);
        // Total and customer count cover the whole shop, while the names stop at the first five
        // debtors in the order of the customer list. mid() copes with fewer than five.
        focus = QStringLiteral("Kul pending udhaar %1, %2 customers").arg(money::inr(figures_.dues)).arg(figures_.debtors) +
                (lines.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + lines.mid(0, 5).join(QStringLiteral("; ")) + QStringLiteral("."));
    } else if (has({"gst", "report", "tax"})) {
        focus = QStringLiteral("Net Sales: %1; Net Tax Liability (GST): %2.").arg(money::inr(figures_.sales), money::inr(figures_.gst));
    }
    // The five amounts are filled in by one call, and the two single calls then take the lowest
    // markers left, %6 and %7. Reordering the calls would put the counts in the wrong places.
    const QString summary = QStringLiteral("Total Sales: %1, Total Expenses: %2, Net Profit: %3, GST Payable: %4, "
                                           "Pending Udhaar: %5 (%6 customers), Low stock items: %7.")
                                .arg(money::inr(figures_.sales), money::inr(figures_.expenses), money::inr(figures_.profit),
                                     money::inr(figures_.gst), money::inr(figures_.dues))
                                .arg(figures_.debtors)
                                .arg(ctx_.state.lowStockItems().size());
    // A question without a known keyword still gets the general summary, so the context is not
    // empty.
    return focus.isEmpty() ? summary : focus + QStringLiteral("\n• ") + summary;
}

// Entry point for the chips, the Send button and the return key. It shows the question as asked,
// clears the last answer, starts the request and updates the panel once more when the answer
// comes.
void ExecutiveDashboardScreen::ask(const QString& question) {
    const QString q = question.trimmed();
    if (q.isEmpty()) return;
    input_->setText(q);
    // A counter instead of a flag, because a second question can be asked while the first is
    // running. It is raised before the request, so a callback that arrives at once still finds it
    // counted.
    ++pending_;
    answer_.clear();
    updateCopilot();
    // The answer can come after this widget was destroyed. The guarded pointer turns null then,
    // whereas a captured this would dangle.
    QPointer<ExecutiveDashboardScreen> self(this);
    ctx_.state.aiService().askBusiness(q, copilotContext(q), [self](const QString& answer) {
        if (!self) return;  // the dashboard is gone: drop the answer
        // The count drops just here, so the spinner depends on one callback per question, failures
        // included. With two questions running, the first answer appears while the spinner stays,
        // and the later one replaces it. The callback touches widgets and therefore has to run on
        // the GUI thread.
        self->pending_ = std::max(0, self->pending_ - 1);
        self->answer_ = answer;
        self->updateCopilot();
        // Emitted last, so that listeners find the answer already on display.
        Q_EMIT self->answerReady();
    });
}

}  // namespace tijorix::ui
