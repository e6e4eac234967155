/*
 * Shows the item list with its totals, search and low-stock filter, and starts the add, edit,
 * delete and stock-step actions. Both views, table and cards, sit on one filter model over the
 * item model, and only one of them is visible at a time. State changes lead to refreshFigures(),
 * which recomputes the tiles and then calls refreshList() to choose and size the view. Typing, the
 * chip and window width changes go to refreshList() directly. Row clicks come back through
 * onAction(), which maps the filtered row to its item before acting.
 */
#include "inventory/items_screen.h"

#include "app/app_context.h"
#include "components/adaptive_grid.h"
#include "components/auto_fit_text.h"
#include "components/clamped_label.h"
#include "components/empty_state.h"
#include "components/feature_app_bar.h"
#include "components/inline_alert.h"
#include "components/page_body.h"
#include "components/search_filter_model.h"
#include "components/section_card.h"
#include "components/stat_tile.h"
#include "foundation/money.h"
#include "foundation/owner_message.h"
#include "inventory/item_delegate.h"
#include "inventory/item_delete_dialog.h"
#include "inventory/item_sheet.h"
#include "inventory/items_model.h"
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
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// Column widths of the items table: fixed pixels, or a stretch share (< 0).
constexpr int kColumns[] = {34, -4, -2, -2, -2, 176, 104, 70};

// Makes the view exactly as tall as its rows, so it has nothing to scroll by itself. For example,
// three rows of 50 px under a 34 px header with a 1 px frame give 34 + 150 + 2 = 186 px.
template <typename View>
void growToRows(View* view, int rows, int rowHeight, int header) {
    view->setFixedHeight(header + rows * rowHeight + 2 * view->frameWidth());
}

}  // namespace

ItemsScreen::Stats ItemsScreen::statsOf(const QList<Item>& items) {
    Stats s;
    s.count = static_cast<int>(items.size());
    for (const Item& i : items) {
        if (i.isLowStock()) ++s.low;
        // Valued at the selling rate, not the purchase rate: 4 units at a rate of 50 add 200.
        s.value += i.rate * i.stock;
    }
    return s;
}

ItemsScreen::ItemsScreen(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), noticeTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("ItemsScreen"));
    model_ = new ItemsModel(&ctx_.state, this);
    // The filter calls this for source rows. It reads lowOnly_ at call time, so a change of that
    // flag shows only after refilter(), while the query is handed in by the filter.
    filter_ = new SearchFilterModel(
        [this](int row, const QString& query) {
            const Item& i = model_->at(row);
            return (!lowOnly_ || i.isLowStock()) && ItemsModel::matches(i, query);
        },
        true, this);
    filter_->setSourceModel(model_);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    titleAdd_ = new QToolButton;
    titleAdd_->setObjectName(QStringLiteral("titleAddItem"));
    titleAdd_->setText(QStringLiteral("+"));
    titleAdd_->setToolTip(QStringLiteral("Add New Item"));
    titleAdd_->setAccessibleName(QStringLiteral("Add New Item"));
    titleAdd_->setCursor(Qt::PointingHandCursor);
    QFont af = AppTheme::uiFont(16);
    af.setBold(true);
    titleAdd_->setFont(af);
    connect(titleAdd_, &QToolButton::clicked, this, [this] { openAddSheet(); });
    appBar_ = new FeatureAppBar(QStringLiteral("Items & Stock"), QString(), {titleAdd_});
    connect(appBar_, &FeatureAppBar::backRequested, this, &ItemsScreen::backRequested);
    root->addWidget(appBar_);

    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(14);

    notice_ = new InlineAlert(QString(), PillTone::Danger, QStringLiteral("⚠"));
    notice_->setObjectName(QStringLiteral("itemsNotice"));
    notice_->setVisible(false);
    v->addWidget(notice_);
    // Single shot: a notice hides once after kNoticeMs, and showNotice() starts the timer anew.
    noticeTimer_->setSingleShot(true);
    noticeTimer_->setInterval(kNoticeMs);
    connect(noticeTimer_, &QTimer::timeout, notice_, &QWidget::hide);

    emptyHolder_ = new QWidget;
    auto* el = new QVBoxLayout(emptyHolder_);
    el->setContentsMargins(0, 0, 0, 0);
    auto* emptyAdd = new QPushButton(QStringLiteral("Naya Item Add Karein"));
    emptyAdd->setObjectName(QStringLiteral("emptyAddItem"));
    emptyAdd->setProperty("tjxVariant", QStringLiteral("primary"));
    connect(emptyAdd, &QPushButton::clicked, this, [this] { openAddSheet(); });
    el->addWidget(new EmptyState(QStringLiteral("📦"), QStringLiteral("Koi Item Add Nahi Hai"),
                                 QStringLiteral("Dukaan ke sabhi products aur items ka stock track karne ke liye add "
                                                "karein."),
                                 emptyAdd));
    v->addWidget(emptyHolder_);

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
    search_->setObjectName(QStringLiteral("itemSearch"));
    search_->setPlaceholderText(QStringLiteral("Search items by name, barcode, or HSN..."));
    search_->setClearButtonEnabled(true);
    search_->setMinimumHeight(38);
    chip_ = new QToolButton;
    chip_->setObjectName(QStringLiteral("lowStockChip"));
    chip_->setCheckable(true);
    chip_->setCursor(Qt::PointingHandCursor);
    chip_->setMinimumHeight(34);
    chip_->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid palette(mid); border-radius: 16px; "
                                        "padding: 4px 12px; font-weight: 600; }"
                                        "QToolButton:checked { border-color: palette(highlight); }"));
    sh->addWidget(search_, 1);
    sh->addWidget(chip_);
    cv->addWidget(searchRow);
    // The trimmed text is kept in query_ as well as given to the filter, so query() never carries
    // outer spaces.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        query_ = text.trimmed();
        filter_->setQuery(query_);
        refreshList();
    });
    connect(chip_, &QToolButton::toggled, this, [this](bool on) {
        // Nothing to do when the flag already has this value, which saves a pass over the rows.
        if (on == lowOnly_) return;
        lowOnly_ = on;
        filter_->refilter();
        refreshList();
    });

    auto* listHolder = new QWidget;
    listLayout_ = new QVBoxLayout(listHolder);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->addWidget(buildTable());
    listLayout_->addWidget(buildCards());
    cv->addWidget(listHolder);
    v->addWidget(content_);
    v->addStretch(1);
    root->addWidget(new PageBody(column, false), 1);

    // The model has taken the change in before these run (it connected first).
    connect(&ctx_.state, &AppState::changed, this, [this](Changes what) {
        // A business change matters here too, because it can replace the whole list.
        if (what & (Change::Items | Change::Business)) {
            // A stepped item may have left (or joined) the low-stock filter.
            if (lowOnly_) filter_->refilter();
            // Runs even if no row came or went, since a changed rate or stock alters the totals.
            // It ends in refreshList(), so the list needs no call of its own here.
            refreshFigures();
        }
    });
    // These two signals share a signature and can be looped over; the reset and layout signals
    // differ and are connected one by one. The view's fixed height depends on the row count, so it
    // must be recomputed after each of them.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(filter_, signal, this, &ItemsScreen::refreshList);
    connect(filter_, &QAbstractItemModel::modelReset, this, &ItemsScreen::refreshList);
    connect(filter_, &QAbstractItemModel::layoutChanged, this, &ItemsScreen::refreshList);
    // The model filled itself in its constructor, before the connections above existed, so the
    // first display has to be asked for.
    refreshFigures();
}

ItemsScreen::~ItemsScreen() = default;

// The colour is looked up at each paint, so a repaint after a theme change picks up the new
// background.
void ItemsScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

// Measured on the window, not on this widget, so the choice does not depend on how much room the
// screen gets within it.
bool ItemsScreen::wantsTable() const { return AppLayout::isWide(AppLayout::windowWidth(this)); }

void ItemsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only a switch between table and cards needs work here; refreshList() then stores the new
    // choice in table_. Column widths within the table are handled by eventFilter().
    if (wantsTable() != table_) refreshList();
}

void ItemsScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window width may have changed while the screen was hidden, so the choice is checked
    // again on showing.
    if (wantsTable() != table_) refreshList();
}

bool ItemsScreen::eventFilter(QObject* watched, QEvent* event) {
    // The viewport's own width counts for the columns. The event is only observed: the base class
    // result lets it go on to the viewport.
    if (tableView_ && watched == tableView_->viewport() && event->type() == QEvent::Resize) fitColumns();
    return QWidget::eventFilter(watched, event);
}

// ---- contents -------------------------------------------------------------------------------

QList<Item> ItemsScreen::shownItems() const {
    QList<Item> out;
    // Row numbers of the filter and the model differ once something is filtered out, so each shown
    // row is mapped back. If only model rows 2 and 5 match, filter rows 0 and 1 yield those two
    // items.
    for (int r = 0; r < filter_->rowCount(); ++r) out << model_->at(filter_->mapToSource(filter_->index(r, 0)).row());
    return out;
}

// Goes through the line edit, so its textChanged handler updates query_, the filter and the list
// together. Setting the same text again emits nothing.
void ItemsScreen::setQuery(const QString& text) { search_->setText(text); }

// The chip's toggled handler does the work, and it runs only if the checked state really changes.
void ItemsScreen::setLowOnly(bool on) { chip_->setChecked(on); }

// value() gives a null pointer when the list is too short, so asking before the tiles exist
// returns an empty string.
QString ItemsScreen::lowCaption() const { return captions_.value(1) ? captions_.at(1)->text() : QString(); }

// Figures cover the full list, whatever the search or the chip hides, so the tiles hold still
// while the user types.
void ItemsScreen::refreshFigures() {
    const QList<Item>& all = model_->records();
    const Stats s = statsOf(all);
    // The order must match the tiles made in buildTiles(), because the loop below pairs them by
    // index. A further tile needs a further value here.
    const QString values[] = {QString::number(s.count), QString::number(s.low), money::inr(s.value, 0)};
    for (int i = 0; i < tiles_.size(); ++i)
        if (tiles_.at(i)->value() != values[i]) tiles_.at(i)->setValue(values[i]);
    const ThemeColors& c = AppTheme::colors(this);
    // Index 1 is the low-stock tile, again by the order in buildTiles().
    ClampedLabel* lowCaption = captions_.at(1);
    lowCaption->setText(s.low == 0 ? QStringLiteral("Optimal level") : QStringLiteral("Reorder needed"));
    lowCaption->setColor(s.low == 0 ? c.success : c.danger);
    chip_->setText(QStringLiteral("Low Stock (") + QString::number(s.low) + QLatin1Char(')'));
    // With no items at all the empty state replaces the tiles, the search and the list. A search
    // without a match is another case, handled in refreshList().
    emptyHolder_->setVisible(all.isEmpty());
    content_->setVisible(!all.isEmpty());
    refreshList();
}

// Builds the tiles with empty values; refreshFigures() fills them in. tiles_ and captions_ grow
// side by side, so one index names a tile and its caption in both.
QWidget* ItemsScreen::buildTiles() {
    const ThemeColors& c = AppTheme::colors(this);
    struct Tile {
        QString label, caption, icon;
        QColor accent;
    };
    const Tile tiles[] = {
        {QStringLiteral("Total Active SKUs"), QStringLiteral("Catalog Master"), QStringLiteral("📦"), c.brand},
        {QStringLiteral("Low Stock Alerts"), QStringLiteral("Optimal level"), QStringLiteral("⚠"), c.danger},
        {QStringLiteral("Stock Value"), QStringLiteral("At current selling rate"), QStringLiteral("₹"), c.success},
    };
    QList<QWidget*> widgets;
    for (const Tile& s : tiles) {
        auto* tile = new StatTile(s.label, QString(), {}, StatTile::DeltaDirection::Up, s.icon, s.accent);
        tile->setObjectName(QStringLiteral("itemTile"));
        auto* caption = new ClampedLabel(s.caption);
        caption->setObjectName(QStringLiteral("tileCaption"));
        caption->setFont(AppTheme::uiFont(9.5));
        caption->setColorRole(ClampedLabel::ColorRole::Secondary);
        caption->setMaxLines(2);
        // Places the caption directly below the value inside the tile's own vertical layout.
        if (auto* col = qobject_cast<QVBoxLayout*>(tile->layout()))
            col->insertWidget(col->indexOf(tile->valueText()) + 1, caption);
        tiles_ << tile;
        captions_ << caption;
        widgets << tile;
    }
    return new AdaptiveGrid(widgets, 180, 10);
}

QWidget* ItemsScreen::buildTable() {
    tableView_ = new QTableView;
    tableView_->setObjectName(QStringLiteral("itemTable"));
    tableView_->setModel(filter_);
    tableDelegate_ = new ItemDelegate(ItemDelegate::Mode::Table, tableView_);
    tableView_->setItemDelegate(tableDelegate_);
    tableView_->verticalHeader()->hide();
    tableView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tableView_->verticalHeader()->setDefaultSectionSize(ItemDelegate::kTableRowHeight);
    QHeaderView* head = tableView_->horizontalHeader();
    // The user cannot drag the columns; their widths come from fitColumns() alone.
    head->setSectionResizeMode(QHeaderView::Fixed);
    head->setHighlightSections(false);
    head->setFont(AppTheme::eyebrow());
    head->setFixedHeight(34);
    tableView_->setShowGrid(false);
    makePaintedRowView(tableView_);
    tableView_->setWordWrap(false);
    // Lets eventFilter() see the viewport's resizes and refit the columns.
    tableView_->viewport()->installEventFilter(this);
    // The action travels as an int because the header only forward-declares ItemDelegate and so
    // cannot name its nested enum. onAction() casts it back.
    connect(tableDelegate_, &ItemDelegate::actionClicked, this,
            [this](const QModelIndex& index, ItemDelegate::Action a) { onAction(index, static_cast<int>(a)); });

    tableAdd_ = new QPushButton(QStringLiteral("New Product (F2)"));
    tableAdd_->setObjectName(QStringLiteral("tableAddItem"));
    tableAdd_->setProperty("tjxVariant", QStringLiteral("tonal"));
    connect(tableAdd_, &QPushButton::clicked, this, [this] { openAddSheet(); });
    tableCard_ = new SectionCard(QStringLiteral("Inventory Products Master (0 SKUs)"), QString(), tableAdd_, tableView_,
                                 QMargins(12, 14, 12, 12));
    // Hidden until refreshList() decides between table, cards and the no-match note; the cards
    // start the same way.
    tableCard_->setVisible(false);
    return tableCard_;
}

QWidget* ItemsScreen::buildCards() {
    cardView_ = new QListView;
    cardView_->setObjectName(QStringLiteral("itemCards"));
    cardView_->setModel(filter_);
    cardDelegate_ = new ItemDelegate(ItemDelegate::Mode::Card, cardView_);
    cardView_->setItemDelegate(cardDelegate_);
    cardView_->setUniformItemSizes(true);
    makePaintedRowView(cardView_);
    connect(cardDelegate_, &ItemDelegate::actionClicked, this,
            [this](const QModelIndex& index, ItemDelegate::Action a) { onAction(index, static_cast<int>(a)); });
    cards_ = cardView_;
    cards_->setVisible(false);
    return cards_;
}

void ItemsScreen::fitColumns() {
    // The ui:: prefix is needed: inside the class the plain name finds this member, which hides
    // the free function. The fixed entries of kColumns add up to 34 + 176 + 104 + 70 = 384 px, and
    // of the ten stretch shares the item name has four.
    ui::fitColumns(tableView_, kColumns);
}

// Shows the table, the cards or the no-match note, or nothing when there are no items, and sizes
// the view it shows. It is cheap to repeat and may run more than once for a single change, from
// the filter's signals and from the handlers.
void ItemsScreen::refreshList() {
    table_ = wantsTable();
    const int shown = filter_->rowCount();
    const bool any = !model_->records().isEmpty();
    // Items exist but the filter lets none through; an empty shop leaves this false.
    const bool none = any && shown == 0;
    if (none) {
        // Made on first need and then reused, so repeated failed searches do not add further notes
        // to the layout.
        if (!noMatch_) {
            noMatch_ = new EmptyState(QStringLiteral("🔍"), QStringLiteral("Koi item match nahi hua"),
                                      QStringLiteral("Doosra naam, barcode ya HSN try kariye."), nullptr, true);
            noMatch_->setObjectName(QStringLiteral("noMatch"));
            listLayout_->addWidget(noMatch_);
        }
        noMatch_->show();
    } else if (noMatch_) {
        noMatch_->hide();
    }
    tableCard_->setVisible(any && !none && table_);
    cards_->setVisible(any && !none && !table_);
    // With neither view visible there is nothing to size.
    if (!any || none) return;
    if (table_) {
        // Counts the rows shown, so with a filter on it can be lower than the SKU tile, which
        // counts the full list.
        tableCard_->titleLabel()->setText(QStringLiteral("Inventory Products Master (") + QString::number(shown) +
                                          QStringLiteral(" SKUs)"));
        growToRows(tableView_, shown, ItemDelegate::kTableRowHeight, tableView_->horizontalHeader()->height());
        // Switching from cards to table need not resize the viewport, so the columns are fitted
        // here as well.
        fitColumns();
    } else {
        growToRows(cardView_, shown, ItemDelegate::kCardRowHeight, 0);
    }
}

void ItemsScreen::onAction(const QModelIndex& index, int action) {
    // The delegates report indexes of the filter model, while at() expects rows of the item model.
    const QModelIndex source = filter_->mapToSource(index);
    if (!source.isValid()) return;
    // A copy, not a reference: the action can change the model's records while the item is still
    // in use.
    const Item item = model_->at(source.row());
    const auto a = static_cast<ItemDelegate::Action>(action);
    switch (a) {
    case ItemDelegate::Action::Edit: openEditSheet(item); break;
    case ItemDelegate::Action::Delete: openDeleteDialog(item); break;
    // Every action other than edit and delete is a stock step, whose signed amount comes from the
    // delegate. A new kind of action needs its own case, or it would land here.
    default: step(item, ItemDelegate::deltaOf(a)); break;
    }
}

// ---- actions --------------------------------------------------------------------------------

ItemSheet* ItemsScreen::openAddSheet() {
    // No item to edit makes this the add form. open() returns at once, and the sheet deletes
    // itself on closing, so the returned pointer is good only until then.
    auto* sheet = new ItemSheet(ctx_.state, std::nullopt, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

ItemSheet* ItemsScreen::openEditSheet(const Item& item) {
    auto* sheet = new ItemSheet(ctx_.state, item, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

ItemDeleteDialog* ItemsScreen::openDeleteDialog(const Item& item) {
    auto* dialog = new ItemDeleteDialog(ctx_.state, item, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

// Neither the model nor the tiles are touched here; they follow the state's changed signal. On
// failure the exception ends here and becomes a notice.
void ItemsScreen::step(const Item& item, double delta) {
    try {
        ctx_.state.stepItemStock(item.id, delta);
    } catch (const std::exception& e) {
        showNotice(ownerMessage(QStringLiteral("Stock update nahi ho paya"), e));
    }
}

void ItemsScreen::showNotice(const QString& text) {
    notice_->setText(text);
    notice_->setVisible(true);
    // start() restarts a running timer, so a second notice gets its full 4000 ms and is not cut
    // short by the first.
    noticeTimer_->start();
}

// isVisibleTo() ignores whether the screen itself is on show, so the notice can be read even while
// the screen is hidden.
QString ItemsScreen::noticeText() const { return notice_->isVisibleTo(this) ? notice_->text() : QString(); }

}  // namespace tijorix::ui
