/*
 * Shows the shop's invoices as a searchable register with three figures above it. Invoices flow
 * from the application state into model_, through filter_, and on to a table view and a card list
 * that share that one filtered model. refreshRegister() decides which of the two is visible, or
 * puts an empty state in their place, from the filtered row count and the window width.
 * refreshFigures() fills the tiles and then calls refreshRegister(), so a change in the state ends
 * in the same place as typing in the search box. Clicks on a row come back through onAction(),
 * which maps the shown row to its invoice and hands that to the callbacks given to the
 * constructor.
 */
#include "billing/invoice_register_tab.h"

#include "app/app_context.h"
#include "billing/invoice_delegate.h"
#include "billing/invoices_model.h"
#include "components/search_filter_model.h"
#include "state/change_set.h"
#include "components/adaptive_grid.h"
#include "components/clamped_label.h"
#include "components/empty_state.h"
#include "components/page_body.h"
#include "components/section_card.h"
#include "components/stat_tile.h"
#include "components/status_pill.h"
#include "dashboard/dashboard_card.h"
#include "state/app_state.h"
#include "theme/app_layout.h"
#include "theme/app_theme.h"
#include "foundation/money.h"

#include <QAction>
#include <cmath>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QListView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// The label is made without a parent; the widget whose layout it ends up in takes ownership.
QLabel* text(const QString& s, qreal pt, bool bold = false) {
    auto* l = new QLabel(s);
    QFont f = AppTheme::uiFont(pt);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

}  // namespace

QString InvoiceRegisterTab::taxKind(const Invoice& invoice) { return InvoicesModel::taxKind(invoice); }

bool InvoiceRegisterTab::matches(const Invoice& invoice, const QString& query) {
    return InvoicesModel::matches(invoice, query);
}

// The query is quoted inside the title, so each different query gives a different title.
// refreshRegister() relies on that to tell whether the empty state on screen is still current.
QString InvoiceRegisterTab::emptyTitle(const QString& query) {
    return query.isEmpty() ? QStringLiteral("Abhi koi invoice nahi bana")
                           : QStringLiteral("Koi bill \"") + query + QStringLiteral("\" se match nahi hua");
}

QString InvoiceRegisterTab::emptyMessage(const QString& query) {
    return query.isEmpty() ? QStringLiteral("\"New GST Bill\" tab kholiye aur pehla invoice banaiye.")
                           : QStringLiteral("Dusra bill number ya customer name try karein.");
}

QString InvoiceRegisterTab::dateText(const Invoice& invoice) { return InvoicesModel::dateText(invoice); }

// The order here matters: model_ and filter_ come first because both views are attached to
// filter_, and the views must exist before the signals are connected and refreshFigures() runs,
// since refreshRegister() uses their pointers unchecked.
InvoiceRegisterTab::InvoiceRegisterTab(AppContext& ctx, bool embedded, Actions actions, QWidget* parent)
    : QWidget(parent), ctx_(ctx), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("invoiceRegisterTab"));
    model_ = new InvoicesModel(&ctx_.state, this);
    // The filter passes a row of the source model, so the invoice is read from model_ directly
    // with no index mapping.
    filter_ = new SearchFilterModel(
        [this](int row, const QString& query) { return InvoicesModel::matches(model_->at(row), query); }, true, this);
    filter_->setSourceModel(model_);

    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(14);

    const ThemeColors& c = AppTheme::colors(this);
    // The month-on-month change is filled in from the shop's own months.
    auto* revenueTile = new StatTile(QStringLiteral("Billed Revenue"), QString(), QString(),
                                     StatTile::DeltaDirection::Up, QStringLiteral("💰"), c.brand);
    revenueTile->setObjectName(QStringLiteral("statRevenue"));
    auto* countTile = new StatTile(QStringLiteral("Total Invoices"), QString(), QStringLiteral("Active Counter"),
                                   StatTile::DeltaDirection::Up, QStringLiteral("🧾"), c.info);
    countTile->setObjectName(QStringLiteral("statCount"));
    auto* gstTile = new StatTile(QStringLiteral("GST Collected"), QString(), QStringLiteral("Due 20th"),
                                 StatTile::DeltaDirection::Up, QStringLiteral("🏛"), c.accent);
    gstTile->setObjectName(QStringLiteral("statGst"));
    // refreshFigures() fills the tiles by position: revenue, count, GST. A tile added or moved
    // here needs the same change in its list of values, and the revenue tile has to stay first
    // because the trend is written to tile 0.
    tiles_ = {revenueTile, countTile, gstTile};
    auto* stats = new AdaptiveGrid({revenueTile, countTile, gstTile}, 190, 12);
    stats->setObjectName(QStringLiteral("registerStats"));
    v->addWidget(stats);

    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("invoiceSearch"));
    search_->setPlaceholderText(searchHint());
    search_->setMinimumHeight(38);
    clear_ = new QToolButton;
    clear_->setObjectName(QStringLiteral("clearSearch"));
    clear_->setText(QStringLiteral("✕"));
    clear_->setToolTip(QStringLiteral("Clear"));
    clear_->setAccessibleName(QStringLiteral("Clear"));
    clear_->setCursor(Qt::PointingHandCursor);
    clear_->setVisible(false);
    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(6);
    auto* glass = text(QStringLiteral("🔍"), 11);
    searchRow->addWidget(glass);
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(clear_);
    v->addLayout(searchRow);

    // Both views stay in this layout for the life of the tab and are only shown or hidden; the
    // empty state is appended when it is first needed.
    registerHolder_ = new QVBoxLayout;
    registerHolder_->setContentsMargins(0, 0, 0, 0);
    registerHolder_->addWidget(buildTable());
    registerHolder_->addWidget(buildCards());
    v->addLayout(registerHolder_);
    v->addStretch(1);

    auto* body = new PageBody(column, embedded);
    body->setObjectName(QStringLiteral("registerBody"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(body);

    // query_ is set before the filter runs, because rows leaving or entering the filter call
    // refreshRegister(), which reads query_ for the empty title. The direct call at the end covers
    // a query that moves no rows: going from "zz" to "zzz" with no match for either still has to
    // change the quoted text.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) {
        query_ = t.trimmed();
        clear_->setVisible(!query_.isEmpty());
        filter_->setQuery(query_);
        refreshRegister();
    });
    // Clearing the field emits textChanged, so the query, the filter and this button's visibility
    // are reset by the handler above.
    connect(clear_, &QToolButton::clicked, this, [this] { search_->clear(); });

    // model_ connected to this signal in its own constructor, and Qt runs slots in the order they
    // were connected. For a change of invoices or business the rows are therefore already pulled
    // when refreshFigures() counts them.
    connect(&ctx_.state, &AppState::changed, this, [this](Changes what) {
        if (what & (Change::Invoices | Change::Figures | Change::Business)) refreshFigures();
    });
    // These two signals have the same signature, so one loop can hold both; the reset and layout
    // signals differ and are connected separately. The slot takes no arguments and ignores theirs.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(filter_, signal, this, &InvoiceRegisterTab::refreshRegister);
    connect(filter_, &QAbstractItemModel::modelReset, this, &InvoiceRegisterTab::refreshRegister);
    connect(filter_, &QAbstractItemModel::layoutChanged, this, &InvoiceRegisterTab::refreshRegister);
    // The model pulled its first rows before the connections above existed, so the first fill has
    // to be asked for here.
    refreshFigures();
}

// Walks the rows in filtered order and maps each back to model_, returning copies that stay valid
// when the model changes later.
QList<Invoice> InvoiceRegisterTab::shownInvoices() const {
    QList<Invoice> out;
    for (int r = 0; r < filter_->rowCount(); ++r) out << model_->at(filter_->mapToSource(filter_->index(r, 0)).row());
    return out;
}

bool InvoiceRegisterTab::wideNow() const { return AppLayout::isWide(AppLayout::windowWidth(this)); }

void InvoiceRegisterTab::rebuild() {
    model_->pull();  // nothing when the model already follows the change
    refreshFigures();
}

// The sign is written by hand and the number is made absolute, so a fall of 3 percent reads
// "-3.0%" and not "--3.0%". No change at all counts as a rise and gets a plus. When there is
// nothing to compare with, `up` is left as the caller set it.
QString InvoiceRegisterTab::revenueTrend(const PeriodFigures& f, bool* up) {
    const auto change = PeriodFigures::changePercent(f.invoicesMonth.billed, f.invoicesLastMonth.billed);
    if (!change) return {};
    if (up) *up = *change >= 0;
    return (*change >= 0 ? QStringLiteral("+") : QStringLiteral("-")) + money::grouped(std::abs(*change), 1) +
           QStringLiteral("% vs last mo");
}

void InvoiceRegisterTab::refreshFigures() {
    // Counted and summed over every invoice in the file, not the newest
    // ones the register holds.
    const PeriodFigures& f = ctx_.state.periodFigures();
    // One value per tile, in the order of tiles_. The loop is bounded by the number of tiles, so
    // this array must never be the shorter one.
    const QString values[] = {money::inr(f.invoicesAll.billed, 0), money::grouped(static_cast<double>(f.invoicesAll.count), 0),
                              money::inr(f.invoicesAll.tax, 0)};
    for (int i = 0; i < tiles_.size(); ++i)
        if (tiles_.at(i)->value() != values[i]) tiles_.at(i)->setValue(values[i]);
    // Starts as true because revenueTrend() leaves it alone when it returns an empty trend; the
    // tile then keeps the upward direction it was built with.
    bool up = true;
    const QString trend = revenueTrend(f, &up);
    StatTile* revenue = tiles_.value(0);
    // Text and direction are compared together, so the tile is touched only when one of them
    // differs. The tooltip follows the trend and is removed when there is no trend to explain.
    if (revenue && (revenue->delta() != trend ||
                    revenue->deltaDirection() != (up ? StatTile::DeltaDirection::Up : StatTile::DeltaDirection::Down))) {
        revenue->setDelta(trend, up ? StatTile::DeltaDirection::Up : StatTile::DeltaDirection::Down);
        revenue->setToolTip(trend.isEmpty() ? QString()
                                            : QStringLiteral("Billed this month so far against the same days of last month"));
    }
    refreshRegister();
}

void InvoiceRegisterTab::refreshRegister() {
    const int shown = filter_->rowCount();
    // No rows wins over the width: an empty register shows the empty state on wide and narrow
    // windows alike.
    const Showing next = shown == 0 ? Showing::Empty : wideNow() ? Showing::Table : Showing::Cards;
    if (next == Showing::Empty) {
        const QString title = emptyTitle(query_);
        // Rebuilt only when the title differs. The message depends just on whether there is a
        // query, which the title also reflects, so comparing titles is enough. Deleting the old
        // widget also takes it out of the layout.
        if (!empty_ || empty_->title() != title) {
            delete empty_;
            empty_ = new EmptyState(QStringLiteral("🧾"), title, emptyMessage(query_));
            empty_->setObjectName(QStringLiteral("registerEmpty"));
            registerHolder_->addWidget(empty_);
        }
    }
    if (empty_) empty_->setVisible(next == Showing::Empty);
    tableBox_->setVisible(next == Showing::Table);
    cards_->setVisible(next == Showing::Cards);
    showing_ = next;
    if (next == Showing::Table) {
        tableTitle_->setText(QStringLiteral("GST Invoice Register (") + QString::number(shown) + QLatin1Char(')'));
        // The table is made tall enough for its header and every shown row, so it needs no
        // vertical scrolling of its own. Room for the horizontal scroll bar is reserved whether or
        // not it is visible; otherwise its appearance would cover part of the last row.
        table_->setFixedHeight(table_->horizontalHeader()->height() + InvoiceDelegate::kTableRowHeight * shown +
                               2 * table_->frameWidth() + table_->horizontalScrollBar()->sizeHint().height() + 2);
    } else if (next == Showing::Cards) {
        // Same idea for the list, which has no header: ten invoices take ten card heights plus the
        // frame at top and bottom.
        cardView_->setFixedHeight(InvoiceDelegate::kCardRowHeight * shown + 2 * cardView_->frameWidth());
    }
}

void InvoiceRegisterTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Acts only when the width has crossed the limit between table and cards, not on each pixel of
    // a resize. The empty state looks the same at both widths and is skipped.
    if (showing_ != Showing::Empty && (wideNow() != (showing_ == Showing::Table))) refreshRegister();
}

void InvoiceRegisterTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The choice made in the constructor may have used another width than the window the tab
    // finally sits in, so it is checked again on showing.
    if (showing_ != Showing::Empty && (wideNow() != (showing_ == Showing::Table))) refreshRegister();
}

// `action` travels as an int because the header only forward-declares InvoiceDelegate and cannot
// name its nested enum; it is cast back here. The index belongs to filter_, and one that no longer
// maps to a source row is ignored.
void InvoiceRegisterTab::onAction(const QModelIndex& index, int action, const QPoint& globalPos) {
    const QModelIndex source = filter_->mapToSource(index);
    if (!source.isValid()) return;
    // A copy, not a reference, so the invoice stays intact even if a callback leads to a change of
    // the model's rows.
    const Invoice inv = model_->at(source.row());
    switch (static_cast<InvoiceDelegate::Action>(action)) {
    case InvoiceDelegate::Action::Print:
        if (actions_.print) actions_.print(inv);
        break;
    case InvoiceDelegate::Action::WhatsApp:
        if (actions_.whatsApp) actions_.whatsApp(inv);
        break;
    // popup() returns at once while the menu is still open, so the menu has to outlive this call.
    case InvoiceDelegate::Action::Menu: actionsMenu(inv)->popup(globalPos); break;
    }
}

// Builds a new menu on each call, and it deletes itself when closed, so callers must not keep the
// pointer. Both actions capture their own copy of the invoice and do nothing when the matching
// callback was not given, as calling an empty std::function would throw.
QMenu* InvoiceRegisterTab::actionsMenu(const Invoice& inv) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("invoiceActions"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* print = menu->addAction(QStringLiteral("Print on POS printer"));
    print->setObjectName(QStringLiteral("printAction"));
    QAction* wa = menu->addAction(QStringLiteral("Send on WhatsApp"));
    wa->setObjectName(QStringLiteral("whatsappAction"));
    connect(print, &QAction::triggered, this, [this, inv] {
        if (actions_.print) actions_.print(inv);
    });
    connect(wa, &QAction::triggered, this, [this, inv] {
        if (actions_.whatsApp) actions_.whatsApp(inv);
    });
    return menu;
}

QWidget* InvoiceRegisterTab::buildTable() {
    auto* header = new QWidget;
    auto* hv = new QVBoxLayout(header);
    hv->setContentsMargins(0, 0, 0, 0);
    hv->setSpacing(2);
    tableTitle_ = text(QStringLiteral("GST Invoice Register (0)"), 12.5, true);
    tableTitle_->setObjectName(QStringLiteral("registerTitle"));
    hv->addWidget(tableTitle_);
    auto* note = text(QStringLiteral("Showing latest tax invoices"), 9.5);
    note->setForegroundRole(QPalette::PlaceholderText);
    hv->addWidget(note);

    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("registerTable"));
    table_->setModel(filter_);
    tableDelegate_ = new InvoiceDelegate(InvoiceDelegate::Mode::Table, table_);
    table_->setItemDelegate(tableDelegate_);
    table_->verticalHeader()->hide();
    // Row height is fixed to the constant refreshRegister() multiplies by the row count; rows that
    // sized themselves would make the computed table height wrong.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(InvoiceDelegate::kTableRowHeight);
    table_->setShowGrid(false);
    table_->setWordWrap(false);
    makePaintedRowView(table_, false);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One width per column in the order of the InvoicesModel columns; a new column needs an entry
    // here, since the loop runs to ColumnCount.
    const int widths[] = {44, 112, 108, 200, 100, 104, 96, 108, 92};  // ~964: scrolls sideways when narrower
    for (int i = 0; i < InvoicesModel::ColumnCount; ++i) table_->setColumnWidth(i, widths[i]);
    // The customer column takes what the others leave, so its 200 above gives way: the other eight
    // need 764, and a viewport 1000 wide leaves it 236.
    table_->horizontalHeader()->setSectionResizeMode(InvoicesModel::CustomerColumn, QHeaderView::Stretch);
    table_->horizontalHeader()->setMinimumSectionSize(40);
    table_->horizontalHeader()->setHighlightSections(false);
    connect(tableDelegate_, &InvoiceDelegate::actionClicked, this,
            [this](const QModelIndex& index, InvoiceDelegate::Action a, const QPoint& at) {
                onAction(index, static_cast<int>(a), at);
            });

    auto* card = new DashboardCard(nullptr, 16);
    card->setObjectName(QStringLiteral("registerTableBox"));
    card->column()->setSpacing(10);
    card->column()->addWidget(header);
    card->column()->addWidget(table_);
    // Hidden until refreshRegister() has rows to show and a window wide enough.
    card->setVisible(false);
    tableBox_ = card;
    return card;
}

// A second view on the same filter_, so searching updates table and cards together and a card's
// index can go through the same onAction().
QWidget* InvoiceRegisterTab::buildCards() {
    cardView_ = new QListView;
    cardView_->setObjectName(QStringLiteral("registerCardList"));
    cardView_->setModel(filter_);
    cardDelegate_ = new InvoiceDelegate(InvoiceDelegate::Mode::Card, cardView_);
    cardView_->setItemDelegate(cardDelegate_);
    // Lets the list measure one item and reuse its size, which holds because the cards share the
    // fixed height that refreshRegister() also counts with.
    cardView_->setUniformItemSizes(true);
    makePaintedRowView(cardView_);
    connect(cardDelegate_, &InvoiceDelegate::actionClicked, this,
            [this](const QModelIndex& index, InvoiceDelegate::Action a, const QPoint& at) {
                onAction(index, static_cast<int>(a), at);
            });
    auto* card = new SectionCard(QStringLiteral("Invoice Register"), QStringLiteral("Tap ⋮ se print, WhatsApp ya PDF share"),
                                 nullptr, cardView_);
    card->setObjectName(QStringLiteral("registerCards"));
    card->setVisible(false);
    cards_ = card;
    return card;
}

}  // namespace tijorix::ui
