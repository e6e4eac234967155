/*
 * Shows customer balances as tiles and as one of two lists, and starts the dialogs, calls and
 * reminders that act on a customer. The constructor puts one filter over the customer model and
 * gives that filter to both the table and the card view, so a search narrows both. State changes
 * reach refreshFigures, which ends in refreshList; search text and row changes in the filter go to
 * refreshList directly. refreshList picks the visible card and sets the height of its view. Button
 * clicks from the row delegates come back through onAction, which turns a filter row into a model
 * row before acting.
 */
#include "parties/customers_screen.h"

#include "app/app_context.h"
#include "services/app_services.h"
#include "components/adaptive_grid.h"
#include "components/clamped_label.h"
#include "components/empty_state.h"
#include "components/feature_app_bar.h"
#include "components/auto_fit_text.h"
#include "components/icon_badge.h"
#include "components/inline_alert.h"
#include "components/page_body.h"
#include "components/search_filter_model.h"
#include "components/section_card.h"
#include "components/stat_tile.h"
#include "parties/customer_add_dialog.h"
#include "parties/customer_delegate.h"
#include "parties/customer_payment_dialog.h"
#include "parties/customers_model.h"
#include "parties/whatsapp_service.h"
#include "parties/amount_owed.h"
#include "state/app_state.h"
#include "theme/app_layout.h"
#include "theme/app_theme.h"
#include "foundation/money.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// Column widths of the ledger table: fixed pixels, or a stretch share (< 0).
constexpr int kColumns[] = {34, -3, -2, -2, 112, 112, 92};

// A view that shows all its rows: the page scrolls, not the list.
template <typename View>
void growToRows(View* view, int rows, int rowHeight, int header) {
    // The frame is counted twice, for top and bottom. For example, a 34 px header, three rows of
    // 50 px and a 1 px frame give 34 + 150 + 2 = 186 px. A smaller height would make the view
    // scroll inside the page.
    view->setFixedHeight(header + rows * rowHeight + 2 * view->frameWidth());
}

}  // namespace

// ---- figures ------------------------------------------------------------------------------

CustomersScreen::Totals CustomersScreen::totalsOf(const QList<Customer>& customers) {
    // Classes each balance through CustomersModel::signOf rather than by its raw sign. A settled
    // customer adds to count but to neither sum: one customer who owes, one at -200 classed as
    // advance and one settled give dueCount 1, advance 200 and count 3.
    Totals t;
    t.count = static_cast<int>(customers.size());
    for (const Customer& c : customers) {
        switch (CustomersModel::signOf(c.balance)) {
        case CustomersModel::Sign::owes:
            t.due += parties::amountOwed(c.balance);
            ++t.dueCount;
            break;
        case CustomersModel::Sign::advance: t.advance += -c.balance; break;
        case CustomersModel::Sign::settled: break;
        }
    }
    return t;
}

// Forwards to the rule that the filter's predicate in the constructor also uses, so both give the
// same answer for a customer.
bool CustomersScreen::matches(const Customer& c, const QString& query) { return CustomersModel::matches(c, query); }

QString CustomersScreen::balanceText(double balance) { return CustomersModel::balanceText(balance); }

// ---- construction -------------------------------------------------------------------------

CustomersScreen::CustomersScreen(AppContext& ctx, bool embedded, QWidget* parent)
    : QWidget(parent), ctx_(ctx), embedded_(embedded), noticeTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("CustomersScreen"));
    // Has to exist before the AppState connection further down. Qt runs slots in the order they
    // were connected, and refreshFigures reads this model's records.
    model_ = new CustomersModel(&ctx_.state, this);
    // The predicate receives a row of the source model, so it reads model_ directly without
    // mapping. It looks up model_ through this at each call, so model_ must be set before the
    // filter gets rows to test.
    filter_ = new SearchFilterModel(
        [this](int row, const QString& query) { return CustomersModel::matches(model_->at(row), query); }, true, this);
    filter_->setSourceModel(model_);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // When embedded, appBar_ and titleAdd_ both stay null. refreshFigures tests appBar_ before it
    // touches either of them, so the two must be created together.
    if (!embedded_) {
        titleAdd_ = addButton(QStringLiteral("Add Customer"), "titleAddCustomer");
        appBar_ = new FeatureAppBar(QStringLiteral("Customer & Udhaar Khata"), QString(), {titleAdd_});
        connect(appBar_, &FeatureAppBar::backRequested, this, &CustomersScreen::backRequested);
        root->addWidget(appBar_);
    }

    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(14);

    notice_ = new InlineAlert(QString(), PillTone::Success, QStringLiteral("⚠"));
    notice_->setVisible(false);
    v->addWidget(notice_);
    // Single shot, so a notice is hidden once and the timer then rests until showNotice starts it
    // again.
    noticeTimer_->setSingleShot(true);
    noticeTimer_->setInterval(kNoticeMs);
    connect(noticeTimer_, &QTimer::timeout, notice_, &QWidget::hide);

    // The empty state and content_ are alternatives in the same column: refreshFigures shows one
    // and hides the other, depending on whether there are any customers.
    emptyHolder_ = new QWidget;
    emptyLayout_ = new QVBoxLayout(emptyHolder_);
    emptyLayout_->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(QStringLiteral("Add Customer"));
    button->setObjectName(QStringLiteral("emptyAddCustomer"));
    button->setProperty("tjxVariant", QStringLiteral("primary"));
    connect(button, &QPushButton::clicked, this, [this] { openAddDialog(); });
    emptyLayout_->addWidget(new EmptyState(QStringLiteral("👥"), QStringLiteral("Koi customer add nahi hai"),
                                           QStringLiteral("Pehla party add karein — udhaar khata tab shuru hota hai."),
                                           button));
    v->addWidget(emptyHolder_);

    content_ = new QWidget;
    auto* cv = new QVBoxLayout(content_);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(14);
    cv->addWidget(buildTiles());

    auto* searchRow = new QWidget;
    auto* sh = new QHBoxLayout(searchRow);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->setSpacing(6);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("customerSearch"));
    search_->setPlaceholderText(QStringLiteral("Search customer by name, phone number, or GSTIN..."));
    // The line edit's own clear button stays off because clear_ beside it does that job.
    search_->setClearButtonEnabled(false);
    search_->setMinimumHeight(38);
    clear_ = new QToolButton;
    clear_->setObjectName(QStringLiteral("clearSearch"));
    clear_->setText(QStringLiteral("✕"));
    clear_->setToolTip(QStringLiteral("Clear"));
    clear_->setAccessibleName(QStringLiteral("Clear"));
    clear_->setVisible(false);
    sh->addWidget(new QLabel(QStringLiteral("🔍")));
    sh->addWidget(search_, 1);
    sh->addWidget(clear_);
    cv->addWidget(searchRow);
    // query_ is set before the filter, since row signals from setQuery can run refreshList at once
    // and its message quotes query_. The last call to refreshList is still needed: going from "xy"
    // to "xyz" with no match either time moves no rows, yet the message must quote the new text.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        query_ = text;
        clear_->setVisible(!query_.isEmpty());
        filter_->setQuery(query_);
        refreshList();
    });
    // Clearing the field emits textChanged, so query_, the filter and the list are reset by the
    // same path as typing.
    connect(clear_, &QToolButton::clicked, this, [this] { search_->clear(); });

    auto* listHolder = new QWidget;
    listLayout_ = new QVBoxLayout(listHolder);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    // Both cards share this layout and start hidden; refreshList reveals at most one of them.
    listLayout_->addWidget(buildTable());
    listLayout_->addWidget(buildCards());
    cv->addWidget(listHolder);

    if (embedded_) {
        auto* add = addButton(QStringLiteral("Add Party / नया ग्राहक"), "embeddedAddParty");
        add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        add->setMinimumHeight(42);
        cv->addWidget(add);
    }
    v->addWidget(content_);
    v->addStretch(1);

    root->addWidget(new PageBody(column, embedded_), 1);

    // The model has taken the change in before these run (it connected first).
    connect(&ctx_.state, &AppState::changed, this, [this](Changes what) {
        if (what & (Change::Customers | Change::Business)) refreshFigures();
    });
    // View heights and the counts in the titles depend on the number of rows, so they are redone
    // when rows come or go. dataChanged is not connected, because a new balance in an existing row
    // leaves the height as it was.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(filter_, signal, this, &CustomersScreen::refreshList);
    connect(filter_, &QAbstractItemModel::modelReset, this, &CustomersScreen::refreshList);
    connect(filter_, &QAbstractItemModel::layoutChanged, this, &CustomersScreen::refreshList);
    // First fill. Until this runs the tiles have no values, both list cards are hidden and the
    // table title holds a zero count.
    refreshFigures();
}

CustomersScreen::~CustomersScreen() = default;

// Shows the text with a leading "+ " but gives assistive tools the plain text, so "+ Add Customer"
// is announced as "Add Customer". The button has no parent yet; the caller has to place it in the
// app bar or a layout.
QPushButton* CustomersScreen::addButton(const QString& text, const char* name) {
    auto* b = new QPushButton(QStringLiteral("+ ") + text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(text);
    b->setProperty("tjxVariant", QStringLiteral("primary"));
    b->setCursor(Qt::PointingHandCursor);
    connect(b, &QPushButton::clicked, this, [this] { openAddDialog(); });
    return b;
}

// Looks the background up at each paint, so the screen keeps no colour of its own that could go
// stale.
void CustomersScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

// Measures the window rather than this widget, so an embedded screen chooses the same layout as a
// full one in a window of the same width.
bool CustomersScreen::wantsTable() const { return AppLayout::isWide(AppLayout::windowWidth(this)); }

// table_ remembers the layout last applied. The list is redone here only when the width crosses
// the limit; resizing within the table layout is handled by eventFilter.
void CustomersScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (wantsTable() != table_) refreshList();
}

// The constructor chose a layout before the screen was shown, when the window width could still
// differ, so the choice is checked again here.
void CustomersScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (wantsTable() != table_) refreshList();
}

// Watches the table's viewport, because the columns have to fit the room inside it. The event is
// passed on to the base class, so the view still handles its own resize.
bool CustomersScreen::eventFilter(QObject* watched, QEvent* event) {
    if (tableView_ && watched == tableView_->viewport() && event->type() == QEvent::Resize) fitColumns();
    return QWidget::eventFilter(watched, event);
}

// ---- contents -----------------------------------------------------------------------------

QList<Customer> CustomersScreen::shownCustomers() const {
    // Copies the customers in the order shown. Filter rows and model rows differ during a search:
    // if model row 4 is the only match, it is filter row 0, and mapToSource leads back to 4.
    QList<Customer> out;
    for (int r = 0; r < filter_->rowCount(); ++r) out << model_->at(filter_->mapToSource(filter_->index(r, 0)).row());
    return out;
}

// Goes through the line edit so that its textChanged handler does the work. Setting the text it
// already holds emits nothing and so changes nothing.
void CustomersScreen::setQuery(const QString& text) { search_->setText(text); }

// Totals come from all records of the model, not from the filtered rows, so a search leaves the
// tiles as they are.
void CustomersScreen::refreshFigures() {
    const QList<Customer>& all = model_->records();
    const Totals t = totalsOf(all);
    if (appBar_) {
        appBar_->setSubtitle(all.isEmpty() ? QStringLiteral("Parties, balance aur reminders")
                                           : QString::number(t.dueCount) + QStringLiteral(" parties ka udhaar baki"));
        // With no customers the empty state offers its own add button, so the one in the title bar
        // is hidden.
        titleAdd_->setVisible(!all.isEmpty());
    }
    // The order must match the tiles array in buildTiles (due, advance, count), since the loop
    // below pairs them by index. A new tile there needs a new entry here, or the loop reads past
    // the end. Values that have not changed are not set again.
    const QString values[] = {money::inr(t.due, 0), money::inr(t.advance, 0),
                              QString::number(t.count)};
    for (int i = 0; i < tiles_.size(); ++i)
        if (tiles_.at(i)->value() != values[i]) tiles_.at(i)->setValue(values[i]);
    // Only the first caption depends on the data; the other two keep the text given in buildTiles.
    const QString dueCaption =
        t.dueCount > 0 ? QString::number(t.dueCount) + QStringLiteral(" parties baki") : QStringLiteral("Sab clear");
    if (captions_.at(0)->text() != dueCaption) captions_.at(0)->setText(dueCaption);
    emptyHolder_->setVisible(all.isEmpty());
    content_->setVisible(!all.isEmpty());
    refreshList();
}

// Fills tiles_ and captions_ side by side, so the same index means the same tile in both.
// refreshFigures relies on that order.
QWidget* CustomersScreen::buildTiles() {
    const ThemeColors& c = AppTheme::colors(this);
    struct Tile {
        QString label, caption, icon;
        QColor accent;
    };
    const Tile tiles[] = {
        {QStringLiteral("Total Udhaar (Dena Baki)"), QStringLiteral("Sab clear"), QStringLiteral("⏳"), c.danger},
        {QStringLiteral("Advance Mila Hua"), QStringLiteral("In advance credit"), QStringLiteral("💰"), c.success},
        {QStringLiteral("Total Khata Parties"), QStringLiteral("Active Directory"), QStringLiteral("👥"), c.brand},
    };
    QList<QWidget*> widgets;
    for (const Tile& s : tiles) {
        auto* tile = new StatTile(s.label, QString(), {}, StatTile::DeltaDirection::Up, s.icon, s.accent);
        tile->setObjectName(QStringLiteral("customerTile"));
        // The caption goes under the value, in place of a change figure.
        auto* caption = new ClampedLabel(s.caption);
        caption->setObjectName(QStringLiteral("tileCaption"));
        caption->setFont(AppTheme::uiFont(9.5));
        caption->setColorRole(ClampedLabel::ColorRole::Secondary);
        caption->setMaxLines(1);
        if (auto* col = qobject_cast<QVBoxLayout*>(tile->layout()))
            col->insertWidget(col->indexOf(tile->valueText()) + 1, caption);
        tiles_ << tile;
        captions_ << caption;
        widgets << tile;
    }
    // The grid takes its own list of plain widgets, while tiles_ keeps the typed pointers for
    // later updates.
    return new AdaptiveGrid(widgets, 180, 10);
}

// Builds the table over the shared filter. Row heights and column widths are taken out of the
// user's hands, because the view's height is calculated from them and not measured.
QWidget* CustomersScreen::buildTable() {
    tableView_ = new QTableView;
    tableView_->setObjectName(QStringLiteral("customerTable"));
    tableView_->setModel(filter_);
    tableDelegate_ = new CustomerDelegate(CustomerDelegate::Mode::Table, tableView_);
    tableView_->setItemDelegate(tableDelegate_);
    tableView_->verticalHeader()->hide();
    tableView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Must be the same constant that refreshList multiplies by the row count; otherwise the last
    // row is cut off or a gap appears below it.
    tableView_->verticalHeader()->setDefaultSectionSize(CustomerDelegate::kTableRowHeight);
    QHeaderView* head = tableView_->horizontalHeader();
    // Fixed sections leave the widths to fitColumns, which spreads them according to kColumns.
    head->setSectionResizeMode(QHeaderView::Fixed);
    head->setHighlightSections(false);
    head->setFont(AppTheme::eyebrow());
    head->setFixedHeight(34);
    tableView_->setShowGrid(false);
    makePaintedRowView(tableView_);
    tableView_->setWordWrap(false);
    // Without this, eventFilter never sees the viewport's resizes and the columns keep their old
    // widths.
    tableView_->viewport()->installEventFilter(this);
    // The action travels as an int because the header only forward-declares CustomerDelegate and
    // so cannot name its nested enum. onAction casts it back.
    connect(tableDelegate_, &CustomerDelegate::actionClicked, this,
            [this](const QModelIndex& index, CustomerDelegate::Action a, const QPoint& at) {
                onAction(index, static_cast<int>(a), at);
            });

    auto* add = new QPushButton(QStringLiteral("+ Add Customer"));
    add->setObjectName(QStringLiteral("tableAddCustomer"));
    add->setAccessibleName(QStringLiteral("Add Customer"));
    add->setProperty("tjxVariant", QStringLiteral("tonal"));
    connect(add, &QPushButton::clicked, this, [this] { openAddDialog(); });
    // The zero in the title is a starting value; refreshList writes the number of rows shown.
    tableCard_ = new SectionCard(QStringLiteral("Customer Ledger (0 parties)"), QString(), add, tableView_,
                                 QMargins(12, 14, 12, 12));
    tableCard_->setVisible(false);
    return tableCard_;
}

// Builds the narrow layout over the same filter. Its action signal ends in onAction just as the
// table's does, so both layouts behave alike.
QWidget* CustomersScreen::buildCards() {
    cardView_ = new QListView;
    cardView_->setObjectName(QStringLiteral("customerCards"));
    cardView_->setModel(filter_);
    cardDelegate_ = new CustomerDelegate(CustomerDelegate::Mode::Card, cardView_);
    cardView_->setItemDelegate(cardDelegate_);
    // Lets the view measure one item for all. This holds because refreshList counts the same
    // kCardRowHeight for each card.
    cardView_->setUniformItemSizes(true);
    makePaintedRowView(cardView_);
    connect(cardDelegate_, &CustomerDelegate::actionClicked, this,
            [this](const QModelIndex& index, CustomerDelegate::Action a, const QPoint& at) {
                onAction(index, static_cast<int>(a), at);
            });

    // Stays null when embedded, as the constructor then puts an add button under the list instead.
    QPushButton* add = nullptr;
    if (!embedded_) {
        add = new QPushButton(QStringLiteral("+ Add Party"));
        add->setObjectName(QStringLiteral("cardsAddParty"));
        add->setAccessibleName(QStringLiteral("Add Party"));
        add->setProperty("tjxVariant", QStringLiteral("tonal"));
        connect(add, &QPushButton::clicked, this, [this] { openAddDialog(); });
    }
    cardsCard_ = new SectionCard(QStringLiteral("Udhaar Khata"),
                                 QStringLiteral("Balance, reminder aur settlement — sab ek jagah"), add, cardView_,
                                 QMargins(14, 14, 10, 8));
    cardsCard_->setVisible(false);
    return cardsCard_;
}

void CustomersScreen::fitColumns() {
    // The ui:: prefix is needed: inside the class the plain name finds this member, which hides
    // the free function of the same name.
    ui::fitColumns(tableView_, kColumns);
}

// Brings the list area into one of three states: no customers at all (both cards hidden),
// customers but no match (only the message), or rows shown in one card. With 12 customers and a
// search that finds none, any and none are both true. table_ is recorded here so that resizeEvent
// and showEvent can compare against it.
void CustomersScreen::refreshList() {
    table_ = wantsTable();
    const int shown = filter_->rowCount();
    const bool any = !model_->records().isEmpty();
    const bool none = any && shown == 0;
    if (none) {
        const QString message =
            QLatin1Char('"') + query_ + QStringLiteral("\" se koi party nahi mili. Spelling badal kar dekhein.");
        // The message widget is made on the first empty search and replaced only when its text
        // changes. Deleting a widget also takes it out of its layout, so old messages do not pile
        // up in listLayout_.
        if (!noMatch_ || noMatch_->message() != message) {
            delete noMatch_;
            noMatch_ = new EmptyState(QStringLiteral("🔍"), QStringLiteral("Koi match nahi mila"), message, nullptr, true);
            noMatch_->setObjectName(QStringLiteral("noMatch"));
            listLayout_->addWidget(noMatch_);
        }
        noMatch_->show();
    } else if (noMatch_) {
        noMatch_->hide();
    }
    tableCard_->setVisible(any && !none && table_);
    cardsCard_->setVisible(any && !none && !table_);
    // Nothing is listed, so titles and heights are left alone. They are set again on the next call
    // that has rows.
    if (!any || none) return;
    if (table_) {
        tableCard_->titleLabel()->setText(QStringLiteral("Customer Ledger (") + QString::number(shown) +
                                          QStringLiteral(" parties)"));
        // Only the visible view is sized. The other one catches up when the layout switches,
        // because that runs this method too.
        growToRows(tableView_, shown, CustomerDelegate::kTableRowHeight, tableView_->horizontalHeader()->height());
        fitColumns();
    } else {
        // A search text of blanks alone counts as no search, so the normal title and subtitle
        // stay.
        const bool searching = !query_.trimmed().isEmpty();
        cardsCard_->titleLabel()->setText(searching ? QStringLiteral("Search results (") + QString::number(shown) +
                                                          QLatin1Char(')')
                                                    : QStringLiteral("Udhaar Khata"));
        cardsCard_->subtitleLabel()->setText(
            searching ? QString() : QStringLiteral("Balance, reminder aur settlement — sab ek jagah"));
        cardsCard_->subtitleLabel()->setVisible(!searching);
        growToRows(cardView_, shown, CustomerDelegate::kCardRowHeight, 0);
    }
}

// The index belongs to the filter, and an invalid one is ignored. The customer is copied out of
// the model, so later changes to the rows do not affect what the dialog or menu was opened for.
void CustomersScreen::onAction(const QModelIndex& index, int action, const QPoint& globalPos) {
    const QModelIndex source = filter_->mapToSource(index);
    if (!source.isValid()) return;
    const Customer c = model_->at(source.row());
    switch (static_cast<CustomerDelegate::Action>(action)) {
    case CustomerDelegate::Action::Remind: sendReminder(c); break;
    case CustomerDelegate::Action::Payment: openPaymentDialog(c); break;
    case CustomerDelegate::Action::Menu: {
        QMenu* menu = actionsMenu(c);
        // popup returns at once, so the menu outlives this call. It deletes itself when closed, as
        // set in actionsMenu.
        menu->popup(globalPos);
        break;
    }
    }
}

// Builds a new menu for one customer without showing it. The handlers hold their own copy of the
// customer, because they run after the caller's reference may be gone. Without a phone number, or
// with a blank one, the call entry is left out while the reminder entry stays but is disabled.
QMenu* CustomersScreen::actionsMenu(const Customer& c) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("customerActions"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setToolTip(QStringLiteral("Actions / कार्य"));
    if (c.phone && !c.phone->trimmed().isEmpty())
        connect(menu->addAction(QStringLiteral("Call customer")), &QAction::triggered, this,
                [this, c] { callCustomer(c); });
    QAction* remind = menu->addAction(QStringLiteral("WhatsApp reminder"));
    // Only something owed can be reminded of, and only over a phone number.
    remind->setEnabled(money::roundRupee(c.balance) > 0 && c.phone && !c.phone->trimmed().isEmpty());
    connect(remind, &QAction::triggered, this, [this, c] { sendReminder(c); });
    connect(menu->addAction(QStringLiteral("Record payment / Udhaar")), &QAction::triggered, this,
            [this, c] { openPaymentDialog(c); });
    return menu;
}

// ---- actions ------------------------------------------------------------------------------

CustomerAddDialog* CustomersScreen::openAddDialog() {
    auto* dialog = new CustomerAddDialog(ctx_.state, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

CustomerPaymentDialog* CustomersScreen::openPaymentDialog(const Customer& customer) {
    auto* dialog = new CustomerPaymentDialog(ctx_.state, customer, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Reading the dialog here is possible because delete-on-close is deferred to the event loop,
    // after accepted has been emitted. If no amount was recorded, no notice appears.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (const auto amount = dialog->recordedAmount())
            showNotice(CustomerPaymentDialog::recordedNotice(*amount), false);
    });
    dialog->open();
    return dialog;
}

// Does nothing while no business is loaded. A notice appears only if sending fails and gives a
// reason; success and a failure without text both stay silent.
void CustomersScreen::sendReminder(const Customer& customer) {
    const auto& business = ctx_.state.business();
    if (!business) return;
    QString error;
    if (!ctx_.services.whatsApp().sendPaymentReminder(*business, customer, &error) && !error.isEmpty())
        showNotice(error, true);
}

void CustomersScreen::callCustomer(const Customer& customer) {
    // A customer without a phone is passed on as an empty string. The menu does not offer that
    // case, but this method is public and can be called directly.
    ctx_.services.whatsApp().makePhoneCall(customer.phone.value_or(QString()));
}

// Replaces whatever notice is showing. Starting a running QTimer restarts it, so a second notice
// that comes 3 s after the first still stays for the full 4 s.
void CustomersScreen::showNotice(const QString& text, bool error) {
    noticeError_ = error;
    notice_->setText(text);
    notice_->setTone(error ? PillTone::Danger : PillTone::Success);
    // A success text carries its own check mark.
    notice_->iconBadge()->setGlyph(QStringLiteral("⚠"));
    notice_->iconBadge()->setVisible(error);
    notice_->setVisible(true);
    noticeTimer_->start();
}

// isVisibleTo asks whether the notice itself is hidden within this screen, so the answer holds
// even while the screen is not on display.
QString CustomersScreen::noticeText() const { return notice_->isVisibleTo(this) ? notice_->text() : QString(); }

// Keeps the value of the last notice after it has been hidden, so it means something only while
// noticeText is not empty.
bool CustomersScreen::noticeIsError() const { return noticeError_; }

}  // namespace tijorix::ui
