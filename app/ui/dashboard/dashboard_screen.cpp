/*
 * Shows the shop's dashboard as one of two pages in a stacked layout: an executive page that lives
 * as long as the screen, and a compact page that is replaced each time it is rebuilt. Changes of
 * state, language, theme or palette queue one rebuild, which takes fresh figures, builds the page
 * in use and marks the other stale. chooseLayout picks the page by width and builds a stale one
 * just before showing it. The compact builders read figures_, so it must be filled first, and
 * their screen buttons stay disabled until they are wired with opener_.
 */
#include "dashboard/dashboard_screen.h"

#include "app/app_context.h"
#include "cloud/cloud_sync.h"
#include "foundation/money.h"
#include "records/notices.h"
#include "services/app_services.h"
#include "components/clamped_label.h"
#include "components/empty_state.h"
#include "components/auto_fit_text.h"
#include "components/page_body.h"
#include "components/spinner_ring.h"
#include "components/status_pill.h"
#include "l10n/l10n.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "dashboard/dashboard_card.h"
#include "shell/screen_ids.h"
#include "dashboard/executive_dashboard_screen.h"
#include "parties/amount_owed.h"
#include "state/app_state.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "theme/app_layout.h"
#include "theme/app_theme.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedBarSeries>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

ClampedLabel* clamped(const QString& s, qreal pt, bool bold, int lines) {
    auto* l = new ClampedLabel(s);
    QFont f = AppTheme::uiFont(pt);
    f.setBold(bold);
    l->setFont(f);
    l->setMaxLines(lines);
    return l;
}

// The view takes ownership of the chart, so callers only have to place the view. Chart and view
// each paint a background of their own, and both must be turned off for the card beneath to show
// through.
QChartView* transparentChartView(QChart* chart, int height) {
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setBackgroundRoundness(0);
    auto* view = new QChartView(chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(height);
    view->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    view->setBackgroundBrush(Qt::NoBrush);
    return view;
}

QString entryIcon(EntryType t) {
    switch (t) {
    case EntryType::sale: return QStringLiteral("🧾");
    case EntryType::expense: return QStringLiteral("💸");
    case EntryType::purchase: return QStringLiteral("🛒");
    case EntryType::inventoryAdd: return QStringLiteral("📦");
    case EntryType::stockUpdate: return QStringLiteral("🔄");
    case EntryType::paymentReceived: return QStringLiteral("💰");
    }
    return {};
}

}  // namespace

DashboardScreen::DashboardScreen(AppContext& ctx, bool embedded, QWidget* parent)
    : QWidget(parent), ctx_(ctx), embedded_(embedded), stack_(new QStackedLayout(this)),
      executive_(new ExecutiveDashboardScreen(ctx, this)) {
    setObjectName(QStringLiteral("dashboardScreen"));
    stack_->addWidget(executive_);
    connect(executive_, &ExecutiveDashboardScreen::refreshRequested, this, [this] { ctx_.state.refresh(); });
    // Several signals in one turn of the event loop collapse into one rebuild: the first sets the
    // flag and the rest return early. The timer is bound to this screen, so a pending call is
    // dropped if the screen is destroyed first.
    auto queue = [this] {
        if (rebuildQueued_) return;
        rebuildQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            // The flag is cleared before building, so a change that arrives during the rebuild can
            // queue another pass and isn't lost.
            rebuildQueued_ = false;
            rebuild();
        });
    };
    connect(&ctx_.state, &AppState::changed, this, queue);
    connect(&ctx_.locale, &LocaleProvider::changed, this, queue);
    connect(&ctx_.theme, &ThemeProvider::changed, this, queue);
    // The first build runs at once, so the stack has a page before the screen is shown. No opener
    // has been set yet, so the screen buttons start out disabled.
    rebuild();
}

DashboardScreen::~DashboardScreen() = default;

// Both widths matter: a wide window may still leave this screen a narrow space beside other
// content, and then the compact page is used.
bool DashboardScreen::useExecutive(int windowWidth, int availableWidth) {
    return AppLayout::isWide(windowWidth) && availableWidth >= AppLayout::kSplit;
}

// Gives the first word that isn't in the honorifics list, compared in lower case. Several in a row
// are skipped, so "M/s Shree Sharma" gives "Sharma". A name made only of such words falls back to
// its first word, and a blank name gives an empty string.
QString DashboardScreen::firstWord(const QString& businessName) {
    const QStringList words =
        businessName.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Shop names often open with a blessing or a firm's prefix ("Shree
    // Ganesh Kirana", "M/s Sharma Traders"); that word is nobody's name.
    static const QStringList honorifics = {
        QStringLiteral("shree"), QStringLiteral("shri"), QStringLiteral("sri"), QStringLiteral("shreeji"),
        QStringLiteral("m/s"),   QStringLiteral("m/s."), QStringLiteral("messrs"), QStringLiteral("the"),
        QStringLiteral("श्री"),
    };
    for (const QString& w : words)
        if (!honorifics.contains(w.toLower())) return w;
    return words.isEmpty() ? QString() : words.first();
}

// Texts are looked up when a widget is built and then stored in it, which is why a language change
// has to rebuild the page.
QString DashboardScreen::tr_(const char* key) const { return L10n::tr(&ctx_.locale, QString::fromLatin1(key)); }

void DashboardScreen::rebuild() {
    // Figures come first, because whichever page is built below is filled from this one copy.
    figures_ = DashboardFigures::from(ctx_.state);
    // Only the layout on screen is built now; the other one when it is
    // next shown (a change rebuilds half the widgets).
    const bool executive = isVisible() ? useExecutive(windowWidthNow(), width()) : executiveShown_;
    // A hidden screen may not have its final size yet, so the last choice of chooseLayout is used
    // in that case.
    if (executive) {
        rebuildExecutive();
        compactStale_ = true;
        // At the first executive build there is no compact page yet, so one is made to make sure
        // compact_ can be shown. The order matters: rebuildCompact clears the stale flag set just
        // above, because the new page is up to date.
        if (!compact_) rebuildCompact();
    } else {
        rebuildCompact();
        executiveStale_ = true;
    }
    // The width can ask for a different page than the one just built, for example when the choice
    // was made while hidden. That page is marked stale by now, so chooseLayout builds it before
    // showing it.
    chooseLayout();
}

// Without a parent the screen is itself the window, so its own width is the window's width.
int DashboardScreen::windowWidthNow() const { return window() == this ? width() : AppLayout::windowWidth(this); }

void DashboardScreen::rebuildExecutive() {
    executive_->rebuild(figures_);
    executiveStale_ = false;
}

void DashboardScreen::rebuildCompact() {
    QWidget* next = buildCompact();
    // The new page enters the stack before the old one leaves, so the stack isn't left without a
    // compact page in between.
    stack_->addWidget(next);
    if (compact_) {
        stack_->removeWidget(compact_);
        // Taking a widget out of a layout neither hides it nor changes its parent. Without this
        // call the old page could stay visible until it is deleted.
        compact_->hide();
        // Deletion has to wait for the event loop. The close button of the insight card and the
        // period pills call rebuild from their own click, so deleting the page here would destroy
        // the button while it is still emitting.
        compact_->deleteLater();
    }
    compact_ = next;
    compactStale_ = false;
    // The new page has new buttons, all created disabled, so each compact rebuild must end with
    // wiring.
    DashboardCard::wireActions(compact_, opener_);
}

// The opener is kept as well as applied, because compact pages built later need it too.
void DashboardScreen::setScreenOpener(DashboardCard::Opener opener) {
    opener_ = std::move(opener);
    executive_->setScreenOpener(opener_);
    rewireActions();
}

// Asks the host again which targets it can open and applies the answer to the existing pages
// without building them anew. wireActions returns early on a null root, so this may run before a
// compact page exists.
void DashboardScreen::rewireActions() {
    DashboardCard::wireActions(compact_, opener_);
    executive_->rewireActions();
}

// Runs after each rebuild, resize and show. The stale flags keep it cheap while a window is being
// dragged: a page is built only when it is about to be shown and a change has passed it by.
void DashboardScreen::chooseLayout() {
    executiveShown_ = useExecutive(windowWidthNow(), width());
    if (executiveShown_ && executiveStale_) rebuildExecutive();
    if (!executiveShown_ && compactStale_) rebuildCompact();
    // The two pointers have different types, and the cast gives the conditional expression one
    // common type.
    stack_->setCurrentWidget(executiveShown_ ? static_cast<QWidget*>(executive_) : compact_.data());
}

void DashboardScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    chooseLayout();
}

// The width is checked again here, because a rebuild made while the screen was hidden relied on
// the earlier choice.
void DashboardScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    chooseLayout();
}

// Colours are written into style sheets as text while the widgets are built, so a new palette
// doesn't reach them and the page has to be built again. The flag is shared with the signal queue,
// so a theme switch that raises both a signal and a palette change costs one rebuild.
void DashboardScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !rebuildQueued_) {
        rebuildQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            rebuildQueued_ = false;
            rebuild();
        });
    }
}

// Sections that don't apply are left out of the column, not hidden. Nothing needs updating in
// place, since any change of figures or flags leads to a new page. The result has no parent until
// rebuildCompact adds it to the stack.
QWidget* DashboardScreen::buildCompact() {
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(14);
    v->addWidget(buildGreeting());
    v->addWidget(buildSyncBar());
    v->addWidget(buildMetricGrid());
    v->addWidget(buildQuickActions());
    if (showInsight_) v->addWidget(buildInsight());
    v->addWidget(buildOverview());
    if (figures_.debtors > 0) v->addWidget(buildDues());
    v->addWidget(buildRecentEntries());
    auto* body = new PageBody(column, embedded_);
    body->setObjectName(QStringLiteral("compactDashboard"));
    return body;
}

QWidget* DashboardScreen::buildGreeting() {
    const ThemeColors& c = AppTheme::colors(this);
    auto* card = new DashboardCard;
    card->setObjectName(QStringLiteral("greetingCard"));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    card->column()->addLayout(row);

    auto* icon = dashboardLabel(QStringLiteral("🏪"), 20);
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    row->addLayout(texts, 1);
    texts->addWidget(dashboardLabel(tr_("goodMorning"), 10.5, false, c.textMuted));
    const auto& b = ctx_.state.business();
    const QString who = b ? firstWord(b->name) : DashboardCard::noBusinessName();
    auto* hello = clamped(tr_("namaste") + QStringLiteral(", ") + who + QStringLiteral(" 👋"), 15, true, 2);
    hello->setObjectName(QStringLiteral("greetingName"));
    texts->addWidget(hello);
    // The day comes from the platform clock and is read while the card is built, so after midnight
    // the shown date moves on with the next rebuild.
    const QDate today = Platform::clock().now().date();
    texts->addWidget(dashboardLabel(QLocale(QLocale::English).toString(today, QStringLiteral("dddd, d MMMM")), 10, false,
                          c.textMuted));
    texts->addWidget(dashboardLabel(tr_("chhotiUdaan"), 10, false, c.brand));

    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    row->addLayout(side);
    auto* tile = dashboardLabel(QStringLiteral("Grow\nTrack\nSimplify\nTogether 📈"), 9, true, c.brand);
    // The line breaks in the text are the intended ones, so wrapping is turned off to stop a
    // narrow column from adding more.
    tile->setWordWrap(false);
    // This replaces the style sheet that dashboardLabel has already set, so the text colour must
    // be given again.
    tile->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 6px 8px;")
                            .arg(c.brand.name(), c.brandSoft.name()));
    side->addWidget(tile);
    auto* refresh = new QToolButton;
    refresh->setObjectName(QStringLiteral("refreshButton"));
    refresh->setText(QStringLiteral("⟳"));
    refresh->setToolTip(QStringLiteral("Refresh"));
    connect(refresh, &QToolButton::clicked, this, [this] { ctx_.state.refresh(); });
    side->addWidget(refresh, 0, Qt::AlignRight);
    return card;
}

// The right end of the bar holds either the running sync or the button that starts one, chosen at
// build time. A second sync can't be started from here while the state reports one in progress.
QWidget* DashboardScreen::buildSyncBar() {
    const ThemeColors& c = AppTheme::colors(this);
    auto* card = new DashboardCard(nullptr, 8);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    card->column()->addLayout(row);
    row->addWidget(dashboardLabel(QStringLiteral("●"), 9, false, c.success));
    // Two lines each where the row is narrow: the texts are never cut.
    auto* offline = clamped(tr_("offlineSqlite"), 9.5, false, 2);
    row->addWidget(offline, 1);
    row->addWidget(dashboardLabel(QStringLiteral("|"), 9.5, false, c.textMuted));
    row->addWidget(dashboardLabel(QStringLiteral("☁"), 10, false, c.info));
    row->addWidget(clamped(tr_("cloudSync"), 9.5, false, 2), 1);
    if (ctx_.state.syncing()) {
        const auto [sent, total] = ctx_.state.syncProgress();
        // A total of 0 means there is no count to show, so the spinner stands alone instead of
        // beside "0 / 0".
        if (total > 0) {
            auto* progress = dashboardLabel(money::grouped(sent, 0) + QStringLiteral(" / ") + money::grouped(total, 0),
                                            9, false, c.textMuted);
            progress->setObjectName(QStringLiteral("syncProgress"));
            row->addWidget(progress);
        }
        auto* spin = new SpinnerRing(nullptr, 18);
        spin->setObjectName(QStringLiteral("syncSpinner"));
        row->addWidget(spin);
    } else {
        auto* sync = new QPushButton(tr_("syncNow"));
        sync->setObjectName(QStringLiteral("syncButton"));
        // The cloud setup is checked at the click and not while building, so connecting a project
        // afterwards needs no rebuild for the button to work.
        connect(sync, &QPushButton::clicked, this, [this] {
            // Without a cloud project there is nothing to back up to: say how
            // to connect instead of failing with a server's message.
            if (!ctx_.services.cloud().isConfigured()) {
                AppAlert a;
                a.title = cloudNotConnectedTitle();
                a.message = cloudNotConnectedText();
                a.icon = AlertIcon::sync;
                a.color = alertcolors::orange();
                ctx_.state.triggerAlert(a);
                return;
            }
            ctx_.state.syncWithCloud();
        });
        row->addWidget(sync);
    }
    return card;
}

// Fills four cards from one table, in a grid of two columns. The position in the table decides the
// place on screen, and the number given to captionFor has to match the card it stands on.
QWidget* DashboardScreen::buildMetricGrid() {
    const ThemeColors& c = AppTheme::colors(this);
    const bool privacy = ctx_.state.privacyMode();
    // name only forms the object name, label and link are translation keys, and target is the
    // screen that the button at the bottom opens.
    struct Metric {
        const char* name;
        const char* label;
        double amount;
        QString trend;  // empty: no trend to show
        bool trendGood;
        QString icon;
        QString caption;
        const char* link;
        const char* target;
    };
    const DashboardFigures& f = figures_;
    // The trends compare this month with last month, while the amount on the card is the all-time
    // total. The chip and the number can therefore tell different stories, such as a large total
    // with a falling month.
    const QString salesTrend = DashboardFigures::trendText(f.month.sales, f.lastMonth.sales);
    const QString expenseTrend = DashboardFigures::trendText(f.month.expenses, f.lastMonth.expenses);
    // trendGood sets the chip's colour, not its sign. With 500 this month against 400 last month,
    // sales get the success tone and expenses the danger tone, though both read "+25.0%". Equal
    // months count as good for both. Profit and GST have no trend text, so their flag isn't used.
    const Metric metrics[] = {
        {"sales", "sales", f.sales, salesTrend, f.month.sales >= f.lastMonth.sales, QStringLiteral("📈"),
         captionFor(0), "createSale", ScreenIds::kInvoices},
        // More spent than last month reads red.
        {"expense", "expense", f.expenses, expenseTrend, f.month.expenses <= f.lastMonth.expenses,
         QStringLiteral("📉"), captionFor(1), "addExpense", ScreenIds::kInvoices},
        // A loss is shown as the loss it is; only the chart's bar stays flat.
        {"profit", "profit", f.profit, {}, true, QStringLiteral("💹"), captionFor(2), "viewReports",
         ScreenIds::kReports},
        {"gst", "gstPayable", f.gst, {}, true, QStringLiteral("🏛"), captionFor(3), "viewGstSection",
         ScreenIds::kCaReports},
    };
    auto* grid = new QWidget;
    auto* g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(10);
    int i = 0;
    for (const Metric& m : metrics) {
        auto* card = new DashboardCard(nullptr, 12);
        card->setObjectName(QStringLiteral("metric_") + QString::fromLatin1(m.name));
        auto* top = new QHBoxLayout;
        top->addWidget(dashboardLabel(m.icon, 13));
        auto* label = clamped(tr_(m.label).toUpper(), 8.5, true, 2);  // two lines rather than cut
        label->setColorRole(ClampedLabel::ColorRole::Secondary);
        top->addWidget(label, 1);
        // An empty trend means there is nothing to compare with, and an info mark takes the chip's
        // place in the row.
        if (!m.trend.isEmpty()) {
            auto* pill = new StatusPill(m.trend, m.trendGood ? PillTone::Success : PillTone::Danger);
            pill->setObjectName(QStringLiteral("trendChip"));
            pill->setToolTip(trendTip());
            top->addWidget(pill);
        } else {
            auto* info = dashboardLabel(QStringLiteral("ⓘ"), 10, false, c.textMuted);
            top->addWidget(info);
        }
        card->column()->addLayout(top);
        auto* amount = new AutoFitText(DashboardFigures::formatAmount(m.amount, privacy), AppTheme::money(17),
                                       Qt::AlignLeft | Qt::AlignVCenter);
        amount->setObjectName(QStringLiteral("amount"));
        card->column()->addWidget(amount);
        auto* caption = clamped(m.caption, 9, false, 2);
        caption->setObjectName(QStringLiteral("caption"));
        caption->setColorRole(ClampedLabel::ColorRole::Secondary);
        card->column()->addWidget(caption);
        // The button is created disabled and starts working when rebuildCompact wires the finished
        // page.
        card->column()->addWidget(
            DashboardCard::screenAction(tr_(m.link) + QStringLiteral(" →"), QString::fromLatin1(m.target), true), 0,
            Qt::AlignLeft);
        // Cards run left to right and then down: the card with index 2 lands in row 1, column 0.
        g->addWidget(card, i / 2, i % 2);
        ++i;
    }
    // Equal stretch shares the spare width evenly, so a long caption in one column doesn't take
    // all of it from the other.
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    return grid;
}

QString DashboardScreen::trendTip() { return QStringLiteral("This month so far against the same days of last month"); }

// card is the index in the metrics table: 0 sales, 1 expenses, 2 profit, 3 GST. Another index
// gives an empty caption. Amounts inside captions go through formatAmount with the privacy flag,
// so they are masked together with the large figures.
QString DashboardScreen::captionFor(int card) const {
    const DashboardFigures& f = figures_;
    const bool privacy = ctx_.state.privacyMode();
    const auto today = [&](double amount) -> QString {
        return tr_("today") + QStringLiteral(": ") + DashboardFigures::formatAmount(amount, privacy);
    };
    switch (card) {
    case 0: return f.today.sales > 0 ? today(f.today.sales) : tr_("noSalesToday");
    // The day's amount appears as soon as there has been an expense at any time. A shop with past
    // expenses but none today reads ₹0 for today, and the "none yet" text is kept for shops
    // without a single one.
    case 1: return f.expenses > 0 || f.today.expenses > 0 ? today(f.today.expenses) : tr_("noExpensesYet");
    case 2:
        // Missing sales are tested before the sign of the profit, so a shop that has only spent
        // money gets the prompt to start selling and not the loss text.
        if (f.sales <= 0) return tr_("startSellingProfit");
        return f.profit < 0 ? tr_("lossSoFar") : tr_("profitSoFar");
    case 3: return f.gst > 0 ? tr_("gstOnInvoices") : tr_("noGstData");
    }
    return {};
}

QWidget* DashboardScreen::buildQuickActions() {
    const ThemeColors& c = AppTheme::colors(this);
    auto* card = new DashboardCard;
    card->setObjectName(QStringLiteral("quickActions"));
    auto* head = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(clamped(tr_("quickActions"), 12, true, 2));
    auto* sub = clamped(tr_("everythingOneTap"), 9, false, 2);
    sub->setColorRole(ClampedLabel::ColorRole::Secondary);
    titles->addWidget(sub);
    head->addLayout(titles, 1);
    auto* seeAll = new QPushButton(tr_("seeAll"));
    seeAll->setObjectName(QStringLiteral("seeAll"));
    seeAll->setFlat(true);
    // This button has no targetScreen property, so wireActions leaves it enabled and keeps this
    // connection. The screen only emits the signal, and opening the drawer is up to whoever
    // listens.
    connect(seeAll, &QPushButton::clicked, this, &DashboardScreen::drawerRequested);
    head->addWidget(seeAll, 0, Qt::AlignTop);
    card->column()->addLayout(head);

    // title serves twice, as the translation key and as the end of the object name. wireActions
    // recognises a tile by the "quick_" prefix, and without it the tile's tooltip would no longer
    // follow its button.
    struct Tile {
        QString icon;
        const char* title;
        const char* sub;
        const char* target;
    };
    const Tile tiles[] = {
        {QStringLiteral("▦"), "counterQr", "counterQrSub", ScreenIds::kUpiQrDialog},
        {QStringLiteral("🧾"), "invoice", "gstInvoicingSub", ScreenIds::kInvoices},
        {QStringLiteral("🎙"), "voice", "voiceBillingSub", ScreenIds::kVoice},
        {QStringLiteral("👥"), "customers", "customerKhataSub", ScreenIds::kCustomers},
    };
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (const Tile& t : tiles) {
        auto* tile = new QWidget;
        tile->setObjectName(QStringLiteral("quick_") + QString::fromLatin1(t.title));
        // The selector names this one tile, so the background and the rounded corners don't spread
        // to the button and labels inside it.
        tile->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border-radius: 12px; }")
                                .arg(tile->objectName(), c.surfaceAlt.name()));
        // Tells Qt to paint the style sheet's background on this plain widget.
        tile->setAttribute(Qt::WA_StyledBackground);
        auto* tv = new QVBoxLayout(tile);
        tv->setContentsMargins(6, 8, 6, 8);
        tv->setSpacing(4);
        auto* button = DashboardCard::screenAction(t.icon, QString::fromLatin1(t.target));
        button->setFont(AppTheme::uiFont(14));
        tv->addWidget(button, 0, Qt::AlignHCenter);
        auto* title = clamped(tr_(t.title), 9.5, true, 2);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        tv->addWidget(title);
        auto* subtitle = clamped(tr_(t.sub), 8, false, 2);
        subtitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        subtitle->setColorRole(ClampedLabel::ColorRole::Secondary);
        tv->addWidget(subtitle);
        tv->addStretch(1);
        // The tile starts with the same tooltip as its disabled button, and wiring later replaces
        // both together.
        tile->setToolTip(DashboardCard::notAvailableTip());
        row->addWidget(tile, 1);
    }
    card->column()->addLayout(row);
    return card;
}

QWidget* DashboardScreen::buildInsight() {
    auto* card = new DashboardCard;
    card->setObjectName(QStringLiteral("insightCard"));
    auto* head = new QHBoxLayout;
    head->addWidget(dashboardLabel(QStringLiteral("🤖"), 16));
    head->addWidget(clamped(tr_("aiSahayakInsight"), 11, true, 2), 1);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("closeInsight"));
    close->setText(QStringLiteral("✕"));
    close->setToolTip(QStringLiteral("Close"));
    // Rebuilds directly instead of queueing, so the card is gone at once. The button being clicked
    // belongs to the old page and outlives this handler only because that page is deleted later.
    connect(close, &QToolButton::clicked, this, [this] {
        showInsight_ = false;
        rebuild();
    });
    head->addWidget(close, 0, Qt::AlignTop);
    card->column()->addLayout(head);
    auto* body = clamped(tr_("aiInsightEmpty"), 9.5, false, 0);
    body->setColorRole(ClampedLabel::ColorRole::Secondary);
    card->column()->addWidget(body);
    card->column()->addWidget(DashboardCard::screenAction(tr_("createSale"), QString::fromLatin1(ScreenIds::kInvoices)), 0,
                              Qt::AlignLeft);
    return card;
}

QWidget* DashboardScreen::buildOverview() {
    const ThemeColors& c = AppTheme::colors(this);
    auto* card = new DashboardCard;
    card->setObjectName(QStringLiteral("financialOverview"));
    auto* head = new QHBoxLayout;
    head->addWidget(clamped(tr_("financialOverview") + QStringLiteral(" (₹)"), 11.5, true, 2), 1);
    const char* pills[] = {"today", "days7", "days30"};
    for (int i = 0; i < 3; ++i) {
        auto* pill = new QPushButton(tr_(pills[i]));
        pill->setObjectName(QStringLiteral("overviewPill%1").arg(i));
        pill->setCheckable(true);
        // The pills need no button group: a click stores its index and rebuilds, and the new set
        // has just the one that matches overviewPeriod_ checked.
        pill->setChecked(i == overviewPeriod_);
        pill->setStyleSheet(ExecutiveDashboardScreen::periodChipStyle(c));
        // i is captured by value, since the loop variable no longer exists when the click comes.
        connect(pill, &QPushButton::clicked, this, [this, i] {
            overviewPeriod_ = i;
            rebuild();
        });
        head->addWidget(pill);
    }
    card->column()->addLayout(head);

    auto* chart = new QChart;
    auto* series = new QStackedBarSeries;
    const QStringList names = {tr_("sales"), tr_("expense"), tr_("profit")};
    const double values[] = {figures_.sales, figures_.expenses, figures_.shownProfit()};
    const QColor colors[] = {c.success, c.danger, QColor(QStringLiteral("#4F46E5"))};
    // Each bar needs its own colour, but a bar set has a single colour across all categories. So
    // there is one set per bar, with zeros elsewhere, and stacking leaves one visible bar in each
    // category. Sales 900, expenses 400 and profit 500 become (900, 0, 0), (0, 400, 0) and (0, 0,
    // 500).
    for (int i = 0; i < 3; ++i) {
        auto* set = new QBarSet(names[i]);
        for (int j = 0; j < 3; ++j) *set << (i == j ? values[i] : 0.0);
        set->setColor(colors[i]);
        set->setBorderColor(colors[i]);
        series->append(set);
    }
    series->setBarWidth(0.45);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(names);
    x->setGridLineVisible(false);
    x->setLabelsBrush(c.textMuted);
    x->setLinePen(QPen(c.border));
    auto* y = new QCategoryAxis;
    y->setRange(0, figures_.chartMax());
    // Labels have to be appended in rising order, because the axis ignores an end value that isn't
    // above the last one. The OnValue position then puts each text at its value and not in the
    // middle of the band below it.
    y->append(QStringLiteral("0"), 0);
    y->append(QStringLiteral("500"), 500);
    y->append(QStringLiteral("1k"), 1000);
    y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    y->setLabelsBrush(c.textMuted);
    QPen grid(c.border);
    grid.setDashPattern({4, 4});
    y->setGridLinePen(grid);
    y->setLineVisible(false);
    QFont axisFont = AppTheme::uiFont(8);
    x->setLabelsFont(axisFont);
    y->setLabelsFont(axisFont);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // A series can only be attached to an axis once both belong to the same chart, so addSeries
    // and addAxis have to come before these calls.
    series->attachAxis(x);
    series->attachAxis(y);
    auto* view = transparentChartView(chart, 120);
    view->setObjectName(QStringLiteral("overviewChart"));

    auto* row = new QHBoxLayout;
    row->addWidget(view, 3);
    auto* day = new QWidget;
    day->setObjectName(QStringLiteral("greatDayTile"));
    day->setAttribute(Qt::WA_StyledBackground);
    day->setStyleSheet(QStringLiteral("QWidget#greatDayTile { background: %1; border-radius: 12px; }")
                           .arg(c.brandSoft.name()));
    auto* dv = new QVBoxLayout(day);
    dv->addWidget(dashboardLabel(QStringLiteral("📊"), 16), 0, Qt::AlignHCenter);
    auto* great = clamped(tr_("greatDay"), 9, true, 4);
    great->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    dv->addWidget(great);
    // The chart takes three parts of the width and the tile one, but the tile stops growing at 150
    // px and the chart gets the rest.
    day->setMaximumWidth(150);
    row->addWidget(day, 1);
    card->column()->addLayout(row);
    return card;
}

// Lists a few customers who owe money, in the order the state holds them and not by amount.
// buildCompact calls it only when there is at least one debtor, so the card has no empty form.
QWidget* DashboardScreen::buildDues() {
    const ThemeColors& c = AppTheme::colors(this);
    const bool privacy = ctx_.state.privacyMode();
    auto* card = new DashboardCard;
    card->setObjectName(QStringLiteral("duesCard"));
    auto* head = new QHBoxLayout;
    head->addWidget(dashboardLabel(QStringLiteral("⚠"), 12, false, c.danger));
    head->addWidget(clamped(QStringLiteral("Udhaar Vasooli Alerts"), 11.5, true, 2), 1);
    // The count covers all debtors, not just the rows below: with five of them the header says 5
    // Parties above three rows.
    auto* count = dashboardLabel(QString::number(figures_.debtors) + QStringLiteral(" Parties"), 9.5, true, c.danger);
    count->setObjectName(QStringLiteral("duesCount"));
    count->setWordWrap(false);
    head->addWidget(count);
    card->column()->addLayout(head);
    int shown = 0;
    for (const Customer& cu : ctx_.state.customers()) {
        const double owed = parties::amountOwed(cu.balance);
        if (owed <= 0) continue;
        // The counter is compared before it is raised, so three rows pass and the fourth debtor
        // ends the loop. Customers who owe nothing are skipped earlier and use up no place.
        if (shown++ == 3) break;
        auto* row = new QHBoxLayout;
        const QString name = cu.name.trimmed();
        // A blank name has no first letter, so "C" fills the badge.
        const QString initial = name.isEmpty() ? QStringLiteral("C") : name.left(1).toUpper();
        auto* badge = dashboardLabel(initial, 10, true, c.danger);
        // A square of 30 px with a corner radius of 15 px is drawn as a circle, so the two numbers
        // must change together.
        badge->setFixedSize(30, 30);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 15px;")
                                 .arg(c.danger.name(), AppTheme::toneColors(PillTone::Danger, c.dark).background.name()));
        row->addWidget(badge);
        row->addWidget(clamped(cu.name, 10.5, false, 1), 1);
        auto* amount = dashboardLabel(DashboardFigures::formatAmount(owed, privacy), 10.5, true, c.danger);
        amount->setObjectName(QStringLiteral("dueAmount"));
        amount->setWordWrap(false);
        row->addWidget(amount);
        card->column()->addLayout(row);
    }
    return card;
}

// Shows up to five entries in the order the state keeps them. With no entries the card holds a
// hint on how to make the first one and returns before the list is built.
QWidget* DashboardScreen::buildRecentEntries() {
    const ThemeColors& c = AppTheme::colors(this);
    const bool privacy = ctx_.state.privacyMode();
    auto* card = new DashboardCard;
    card->setObjectName(QStringLiteral("recentEntries"));
    card->column()->addWidget(clamped(tr_("recentEntries"), 11.5, true, 2));
    const auto& entries = ctx_.state.recentEntries();
    if (entries.isEmpty()) {
        card->column()->addWidget(new EmptyState(
            QStringLiteral("🧾"), QStringLiteral("Koi transaction nahi hai"),
            QStringLiteral("Niche \"Voice POS\" tap karke bolkar apni pehli entry karein."), nullptr, true));
        return card;
    }
    const QLocale en(QLocale::English);
    for (int i = 0; i < entries.size() && i < 5; ++i) {
        const LedgerEntry& e = entries[i];
        // One flag drives the icon's tint, the sign and the text colour, so they can't disagree.
        // Everything other than a sale or a received payment counts as out, including stock
        // adjustments.
        const bool in = DashboardFigures::isMoneyIn(e.type);
        auto* tile = new QWidget;
        tile->setObjectName(QStringLiteral("entryTile"));
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(0, 4, 0, 4);
        auto* icon = dashboardLabel(entryIcon(e.type), 13);
        icon->setFixedSize(34, 34);
        icon->setAlignment(Qt::AlignCenter);
        icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;")
                                .arg(AppTheme::toneColors(in ? PillTone::Success : PillTone::Danger, c.dark)
                                         .background.name()));
        row->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        // A missing description and one of only spaces both fall back to the name of the entry
        // type, so no tile has a blank title.
        const QString title = e.description && !e.description->trimmed().isEmpty() ? *e.description
                                                                                    : entryTypeName(e.type);
        auto* t = clamped(title, 10.5, true, 1);
        t->setObjectName(QStringLiteral("entryTitle"));
        texts->addWidget(t);
        auto* sub = clamped(DashboardFigures::entryTag(e.type) + QStringLiteral(" · ") + e.paymentMode +
                                QStringLiteral(" · ") +
                                en.toString(e.createdAt.toDateTime(), QStringLiteral("dd MMM, hh:mm AP")),
                            8.5, false, 1);
        sub->setColorRole(ClampedLabel::ColorRole::Secondary);
        texts->addWidget(sub);
        row->addLayout(texts, 1);
        // The sign comes from the entry type and the number from the absolute amount, so a stored
        // minus can't produce two signs: an expense of 500 reads "-₹500" however it was stored. In
        // privacy mode the mask replaces the sign as well as the digits.
        const QString amountText =
            privacy ? DashboardFigures::masked()
                    : (in ? QStringLiteral("+") : QStringLiteral("-")) +
                          DashboardFigures::formatAmount(std::abs(e.amount), false);
        auto* amount = dashboardLabel(amountText, 10.5, true, in ? c.success : c.danger);
        amount->setObjectName(QStringLiteral("entryAmount"));
        amount->setWordWrap(false);
        row->addWidget(amount);
        card->column()->addWidget(tile);
    }
    return card;
}

}  // namespace tijorix::ui
