/*
 * Shows the supplier ledger page: total figures, a search field, and the matching suppliers as a
 * table in a wide window or as cards in a narrow one. One SuppliersModel feeds a search filter,
 * and both views share that filter, so they hold the same rows in the same order. State changes go
 * through refreshFigures(), which ends in refreshList(); searches, filter signals and a change of
 * layout go to refreshList() directly. Button clicks from either delegate meet in onAction(),
 * which maps the filter row back to a supplier before calling or opening the payment dialog.
 */
#include "parties/suppliers_screen.h"

#include "app/app_context.h"
#include "components/adaptive_grid.h"
#include "components/auto_fit_text.h"
#include "components/clamped_label.h"
#include "components/empty_state.h"
#include "components/feature_app_bar.h"
#include "components/page_body.h"
#include "components/search_filter_model.h"
#include "components/section_card.h"
#include "components/stat_tile.h"
#include "foundation/money.h"
#include "parties/amount_owed.h"
#include "parties/supplier_add_dialog.h"
#include "parties/supplier_delegate.h"
#include "parties/supplier_payment_dialog.h"
#include "parties/suppliers_model.h"
#include "parties/whatsapp_service.h"
#include "services/app_services.h"
#include "state/app_state.h"
#include "theme/app_layout.h"
#include "theme/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// Column widths of the ledger table: fixed pixels, or a stretch share (< 0).
constexpr int kColumns[] = {34, -3, -2, -2, 190, 104, 92};

// A view that shows all its rows: the page scrolls, not the list.
template <typename View>
void growToRows(View* view, int rows, int rowHeight, int header) {
    // Ten table rows of 52 under a header of 34, with a frame of 1, give 34 + 520 + 2 = 556
    // pixels.
    view->setFixedHeight(header + rows * rowHeight + 2 * view->frameWidth());
}

}  // namespace

// ---- figures ------------------------------------------------------------------------------

SuppliersScreen::Totals SuppliersScreen::totalsOf(const QList<Supplier>& suppliers) {
    // Each supplier is either owed or settled, so an advance never lowers the payable sum.
    // Balances of 1500, -200 and 0 give a payable of 1500, a count of 3 and 2 settled.
    Totals t;
    t.count = static_cast<int>(suppliers.size());
    for (const Supplier& s : suppliers) {
        if (SuppliersModel::owes(s.balance)) t.payable += parties::amountOwed(s.balance);
        else ++t.settled;
    }
    return t;
}

// ---- construction -------------------------------------------------------------------------

SuppliersScreen::SuppliersScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("SuppliersScreen"));
    model_ = new SuppliersModel(&ctx_.state, this);
    // The row passed to the predicate is one of the source model, which is why it can go straight
    // to at(). The model has to exist before the filter gets its source.
    filter_ = new SearchFilterModel(
        [this](int row, const QString& query) { return SuppliersModel::matches(model_->at(row), query); }, true, this);
    filter_->setSourceModel(model_);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    titleAdd_ = addButton(QStringLiteral("Add Supplier"), "titleAddSupplier", "primary");
    appBar_ = new FeatureAppBar(QStringLiteral("Suppliers & Vendors"), QString(), {titleAdd_});
    connect(appBar_, &FeatureAppBar::backRequested, this, &SuppliersScreen::backRequested);
    root->addWidget(appBar_);

    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(14);

    auto* emptyAdd = addButton(QStringLiteral("Add Supplier / Vendor"), "emptyAddSupplier", "primary");
    // Replaces the text from addButton(), which put a "+ " in front; the accessible name stays the
    // same.
    emptyAdd->setText(QStringLiteral("Add Supplier / Vendor"));
    empty_ = new EmptyState(QStringLiteral("🚚"), QStringLiteral("Koi Supplier add nahi hai"),
                            QStringLiteral("Wholesale vendor ya supplier ka hisab rakhne ke liye add karein"), emptyAdd);
    v->addWidget(empty_);

    content_ = new QWidget;
    auto* cv = new QVBoxLayout(content_);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(14);
    cv->addWidget(buildTiles());

    auto* searchRow = new QWidget;
    auto* sh = new QHBoxLayout(searchRow);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->setSpacing(8);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("supplierSearch"));
    search_->setPlaceholderText(QStringLiteral("Search by vendor name, phone, GSTIN..."));
    search_->setClearButtonEnabled(true);
    search_->setMinimumHeight(38);
    addVendor_ = addButton(QStringLiteral("Add Vendor"), "addVendor", "tonal");
    addVendor_->setMinimumHeight(38);
    sh->addWidget(search_, 1);
    sh->addWidget(addVendor_);
    cv->addWidget(searchRow);
    // The list is refreshed here as well as on the filter's signals, because the view's height,
    // the count in the title and the "no match" label all depend on how many rows are left.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        query_ = text.trimmed();
        filter_->setQuery(query_);
        refreshList();
    });

    noMatch_ = new QLabel(QStringLiteral("Koi vendor match nahi hua"));
    noMatch_->setObjectName(QStringLiteral("noVendorMatch"));
    noMatch_->setAlignment(Qt::AlignCenter);
    noMatch_->setMinimumHeight(120);
    noMatch_->setForegroundRole(QPalette::PlaceholderText);
    noMatch_->setVisible(false);
    cv->addWidget(noMatch_);
    cv->addWidget(buildTable());
    cv->addWidget(buildCards());
    v->addWidget(content_);
    v->addStretch(1);

    root->addWidget(new PageBody(column, false), 1);

    // The model has taken the change in before these run (it connected first).
    connect(&ctx_.state, &AppState::changed, this, [this](Changes what) {
        if (what & (Change::Suppliers | Change::Business)) refreshFigures();
    });
    // These two signals have the same signature and can share a loop; reset and layout change
    // differ in type and are connected separately. Together they catch changes of the shown rows
    // that come from the filter, so the fixed view heights keep up.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(filter_, signal, this, &SuppliersScreen::refreshList);
    connect(filter_, &QAbstractItemModel::modelReset, this, &SuppliersScreen::refreshList);
    connect(filter_, &QAbstractItemModel::layoutChanged, this, &SuppliersScreen::refreshList);
    // Comes last: it uses the tiles, the outstanding label, the empty state and both views, so all
    // of them must have been built.
    refreshFigures();
}

SuppliersScreen::~SuppliersScreen() = default;

// The three add buttons of the page come from here and open the same dialog. The accessible name
// leaves out the "+ ", which is only decoration.
QPushButton* SuppliersScreen::addButton(const QString& text, const char* name, const char* variant) {
    auto* b = new QPushButton(QStringLiteral("+ ") + text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(text);
    b->setProperty("tjxVariant", QString::fromLatin1(variant));
    b->setCursor(Qt::PointingHandCursor);
    connect(b, &QPushButton::clicked, this, [this] { openAddDialog(); });
    return b;
}

void SuppliersScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

// Goes by the width of the window, not of this widget, so a side panel taking up room does not by
// itself switch the layout.
bool SuppliersScreen::wantsTable() const { return AppLayout::isWide(AppLayout::windowWidth(this)); }

void SuppliersScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // table_ holds the layout last applied, so the list is laid out again only when the threshold
    // is crossed. Ordinary width changes of the table are handled in eventFilter().
    if (wantsTable() != table_) refreshList();
}

void SuppliersScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The widget may have been placed in its window after the constructor chose a layout, so the
    // choice is checked again on showing.
    if (wantsTable() != table_) refreshList();
}

bool SuppliersScreen::eventFilter(QObject* watched, QEvent* event) {
    // Follows the viewport, since that is the width the columns have to fill. The event is passed
    // on afterwards, so the view still handles its own resize.
    if (tableView_ && watched == tableView_->viewport() && event->type() == QEvent::Resize) fitColumns();
    return QWidget::eventFilter(watched, event);
}

// ---- contents -----------------------------------------------------------------------------

QList<Supplier> SuppliersScreen::shownSuppliers() const {
    QList<Supplier> out;
    // Walks the filter's rows in display order. Each one is mapped back first, because at() counts
    // rows of the unfiltered model.
    for (int r = 0; r < filter_->rowCount(); ++r) out << model_->at(filter_->mapToSource(filter_->index(r, 0)).row());
    return out;
}

// Goes through the search field, so that its textChanged handler updates the query, the filter and
// the list just as typing does.
void SuppliersScreen::setQuery(const QString& text) { search_->setText(text); }

// Counts all records of the model, not the filtered ones: a search leaves the totals alone.
void SuppliersScreen::refreshFigures() {
    const QList<Supplier>& all = model_->records();
    const Totals t = totalsOf(all);
    // Stored before the label is repainted, as the label's colour function reads payable_.
    payable_ = t.payable;
    // In the order in which buildTiles() adds the tiles: payables, vendors, settled accounts. A
    // tile added there needs a value here, or the loop below reads past the end of the array.
    const QString values[] = {money::inr(t.payable, 0), QString::number(t.count), QString::number(t.settled)};
    for (int i = 0; i < tiles_.size(); ++i)
        if (tiles_.at(i)->value() != values[i]) tiles_.at(i)->setValue(values[i]);
    const ThemeColors& c = AppTheme::colors(this);
    tiles_.at(0)->valueText()->setColor(t.payable > 0 ? c.danger : c.success);
    outstanding_->setText(QStringLiteral("Outstanding: ") + money::inr(t.payable, 0));
    outstanding_->update();
    // Exactly one of the two is visible. A search without a match keeps the content up, so the
    // search field stays within reach.
    empty_->setVisible(all.isEmpty());
    content_->setVisible(!all.isEmpty());
    refreshList();
}

QWidget* SuppliersScreen::buildTiles() {
    const ThemeColors& c = AppTheme::colors(this);
    struct Tile {
        QString label, caption, icon;
        QColor accent;
    };
    const Tile tiles[] = {
        {QStringLiteral("Total Payables (Dena Hai)"), QStringLiteral("Supplier dues"), QStringLiteral("💸"), c.danger},
        {QStringLiteral("Active Vendors"), QStringLiteral("Supplier Directory"), QStringLiteral("🚚"), c.brand},
        {QStringLiteral("Settled Accounts"), QStringLiteral("Zero balance"), QStringLiteral("✅"), c.success},
    };
    QList<QWidget*> widgets;
    for (const Tile& s : tiles) {
        auto* tile = new StatTile(s.label, QString(), {}, StatTile::DeltaDirection::Up, s.icon, s.accent);
        tile->setObjectName(QStringLiteral("supplierTile"));
        // The caption goes under the value, in place of a change figure.
        auto* caption = new ClampedLabel(s.caption);
        caption->setObjectName(QStringLiteral("tileCaption"));
        caption->setFont(AppTheme::uiFont(9.5));
        caption->setColorRole(ClampedLabel::ColorRole::Secondary);
        caption->setMaxLines(1);
        // The position is looked up from the value's own place in the tile, and the caption goes
        // in right after it. This relies on the tile having a vertical layout.
        if (auto* col = qobject_cast<QVBoxLayout*>(tile->layout()))
            col->insertWidget(col->indexOf(tile->valueText()) + 1, caption);
        tiles_ << tile;
        captions_ << caption;
        widgets << tile;
    }
    return new AdaptiveGrid(widgets, 180, 10);
}

QWidget* SuppliersScreen::buildTable() {
    tableView_ = new QTableView;
    tableView_->setObjectName(QStringLiteral("supplierTable"));
    tableView_->setModel(filter_);
    tableDelegate_ = new SupplierDelegate(SupplierDelegate::Mode::Table, tableView_);
    tableView_->setItemDelegate(tableDelegate_);
    tableView_->verticalHeader()->hide();
    tableView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Must be the same height that refreshList() passes to growToRows(), or the table would end up
    // with a gap or with rows cut off.
    tableView_->verticalHeader()->setDefaultSectionSize(SupplierDelegate::kTableRowHeight);
    QHeaderView* head = tableView_->horizontalHeader();
    head->setSectionResizeMode(QHeaderView::Fixed);
    head->setHighlightSections(false);
    head->setFont(AppTheme::eyebrow());
    head->setFixedHeight(34);
    tableView_->setShowGrid(false);
    makePaintedRowView(tableView_);
    tableView_->setWordWrap(false);
    // Sends the viewport's events through eventFilter(), which fits the columns again whenever its
    // width changes.
    tableView_->viewport()->installEventFilter(this);
    connect(tableDelegate_, &SupplierDelegate::actionClicked, this,
            [this](const QModelIndex& index, SupplierDelegate::Action a) { onAction(index, static_cast<int>(a)); });

    outstanding_ = new ClampedLabel(QString());
    outstanding_->setObjectName(QStringLiteral("outstanding"));
    outstanding_->setFont(AppTheme::money(11.5));
    outstanding_->setMaxLines(1);
    // A function instead of a fixed colour, so theme and payable_ are read when the label asks for
    // its colour.
    outstanding_->setColorFunction([this] {
        const ThemeColors& c = AppTheme::colors(this);
        return payable_ > 0 ? c.danger : c.success;
    });
    tableCard_ = new SectionCard(QStringLiteral("SUPPLIER LEDGER (0)"), QString(), outstanding_, tableView_,
                                 QMargins(12, 14, 12, 12));
    // Stays hidden until refreshList() has chosen between table and cards.
    tableCard_->setVisible(false);
    return tableCard_;
}

QWidget* SuppliersScreen::buildCards() {
    cardView_ = new QListView;
    cardView_->setObjectName(QStringLiteral("supplierCards"));
    cardView_->setModel(filter_);
    cardDelegate_ = new SupplierDelegate(SupplierDelegate::Mode::Card, cardView_);
    cardView_->setItemDelegate(cardDelegate_);
    // Every card has the same size, so the view need not measure each row; this matches the single
    // card height used in refreshList().
    cardView_->setUniformItemSizes(true);
    makePaintedRowView(cardView_);
    connect(cardDelegate_, &SupplierDelegate::actionClicked, this,
            [this](const QModelIndex& index, SupplierDelegate::Action a) { onAction(index, static_cast<int>(a)); });
    cardView_->setVisible(false);
    return cardView_;
}

void SuppliersScreen::fitColumns() {
    // The qualifier is needed: inside the class, the plain name finds this member, which hides the
    // free function. The widths 34, 190, 104 and 92 are fixed and take 420 pixels; of 700
    // remaining, the shares 3, 2 and 2 stand for 300, 200 and 200.
    ui::fitColumns(tableView_, kColumns);
}

void SuppliersScreen::refreshList() {
    // Remembered so that resizeEvent() and showEvent() can tell whether the layout has to switch.
    table_ = wantsTable();
    const int shown = filter_->rowCount();
    const bool any = !model_->records().isEmpty();
    // Separates a search without a match from having no suppliers at all. Only the first shows the
    // label here; the second is covered by the empty state in refreshFigures().
    const bool none = any && shown == 0;
    noMatch_->setVisible(none);
    tableCard_->setVisible(any && !none && table_);
    cardView_->setVisible(any && !none && !table_);
    // With nothing to list both views are hidden, so their heights and the title can wait until
    // rows appear again.
    if (!any || none) return;
    if (table_) {
        // Counts the rows that pass the search: with 12 suppliers of which 3 match, the title
        // reads "SUPPLIER LEDGER (3)".
        tableCard_->titleLabel()->setText(QStringLiteral("SUPPLIER LEDGER (") + QString::number(shown) +
                                          QLatin1Char(')'));
        growToRows(tableView_, shown, SupplierDelegate::kTableRowHeight, tableView_->horizontalHeader()->height());
        fitColumns();
    } else {
        growToRows(cardView_, shown, SupplierDelegate::kCardRowHeight, 0);
    }
}

void SuppliersScreen::onAction(const QModelIndex& index, int action) {
    // The click carries an index of the filter, whose row numbers differ from the model's as soon
    // as a search hides rows.
    const QModelIndex source = filter_->mapToSource(index);
    if (!source.isValid()) return;
    // Copied, not referenced, so the supplier stays intact if the model's records are replaced
    // while the action runs.
    const Supplier s = model_->at(source.row());
    switch (static_cast<SupplierDelegate::Action>(action)) {
    case SupplierDelegate::Action::Call: callSupplier(s); break;
    case SupplierDelegate::Action::Pay: openPaymentDialog(s); break;
    }
}

// ---- actions ------------------------------------------------------------------------------

SupplierAddDialog* SuppliersScreen::openAddDialog() {
    auto* dialog = new SupplierAddDialog(ctx_.state, this);
    // The dialog deletes itself once closed, so the returned pointer must not be used after that.
    // open() returns at once and leaves the dialog modal to its window.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

SupplierPaymentDialog* SuppliersScreen::openPaymentDialog(const Supplier& supplier) {
    // Gets the supplier as the row showed it; the dialog looks up the current record itself when
    // the payment is confirmed.
    auto* dialog = new SupplierPaymentDialog(ctx_.state, supplier, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

void SuppliersScreen::callSupplier(const Supplier& supplier) {
    // Without a phone an empty string is passed; the rows draw no call button in that case.
    ctx_.services.whatsApp().makePhoneCall(supplier.phone.value_or(QString()));
}

}  // namespace tijorix::ui
